// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window without a window: its controls held in memory, the run
// control bound to them, and the user's actions as the real window allows
// them (a disabled button cannot be clicked, a slider moves within its range,
// the timer expires only while it is enabled).
#pragma once

#include <string>

#include "MemoryView.h"
#include "RunControl.h"

namespace heat {

class HeadlessWindow {
public:
    // The window as it is after creation: its controls' initial contents,
    // then FormCreate.
    explicit HeadlessWindow(std::string decimalSeparator = ".")
        : m_view(std::move(decimalSeparator))
        , m_control(m_view)
    {
        m_control.FormCreate();
    }

    void clickStart() { m_control.Button1Click(); }
    void clickPause()
    {
        if (m_view.enabled(Switch::Button2))
            m_control.Button2Click();
    }
    void clickReset() { m_control.Button3Click(); }
    void moveLength(int position)
    {
        if (m_view.moveSlider(Slider::trcS2, position))
            m_control.trcS2Change();
    }
    void moveSpeed(int position)
    {
        if (m_view.moveSlider(Slider::TrackBar1, position))
            m_control.TrackBar1Change();
    }
    // The model menu: ignored while a run is under way (the length slider
    // is then disabled, and so is the choice).
    void chooseModel(const Material *material)
    {
        if (m_view.enabled(Switch::trcS2))
            m_control.chooseModel(material);
    }
    // One expiry of the 10 ms timer; returns false when the timer is off.
    bool tick()
    {
        if (!m_view.enabled(Switch::Timer1))
            return false;
        m_control.Timer1Timer();
        return true;
    }

    // One tick of a paused run; nothing otherwise.
    bool step() { return m_control.stepPaused(); }

    const MemoryView &view() const { return m_view; }
    MemoryView &view() { return m_view; }
    const Clock &clock() const { return m_control.clock(); }
    const RunControl &control() const { return m_control; }

private:
    MemoryView m_view;
    RunControl m_control;
};

} // namespace heat
