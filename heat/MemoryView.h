// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's state held in memory, for driving runs without a window.
//
// It starts as the window does after its controls are created and before
// FormCreate runs, and moves its sliders the way the window's sliders move.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "View.h"

namespace heat {

class MemoryView : public View {
public:
    explicit MemoryView(std::string decimalSeparator = ".");

    void setCaption(Caption control, std::string_view text) override;
    int width(Shape shape) const override;
    void setWidth(Shape shape, int pixels) override;
    bool enabled(Switch control) const override;
    void setEnabled(Switch control, bool on) override;
    int position(Slider slider) const override;
    void setDoubleBuffered(bool on) override;
    void setColor(std::uint32_t bgr) override;
    std::string decimalSeparator() const override;

    const std::string &caption(Caption control) const;
    bool doubleBuffered() const { return m_doubleBuffered; }
    std::uint32_t color() const { return m_color; }
    void setDecimalSeparator(std::string separator) { m_separator = std::move(separator); }

    // Moves a slider as the user would: a disabled slider does not move, the
    // position is held within the slider's range.  Returns whether the
    // position changed, that is whether the slider reports a change.
    bool moveSlider(Slider slider, int requested);

    static int minimum(Slider slider);
    static int maximum(Slider slider);

private:
    std::array<std::string, 8> m_captions;
    std::array<int, 4> m_widths;
    std::array<bool, 3> m_enabled;
    std::array<int, 2> m_positions;
    bool m_doubleBuffered = false;
    std::uint32_t m_color = 0;
    std::string m_separator;
};

} // namespace heat
