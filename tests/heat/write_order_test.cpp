// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which each handler writes to the window.  The order is part
// of the behaviour: a reader of the window (a screen reader, a repaint in
// between) sees the controls change in this order, and the frozen and the
// ordinary branch of the tick write in different orders on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "heat/MemoryView.h"
#include "heat/RunControl.h"

namespace {

using heat::Caption;
using heat::Clock;
using heat::MemoryView;
using heat::RunControl;
using heat::Shape;
using heat::Slider;
using heat::Switch;

const char *name(Caption caption)
{
    static const char *const names[] = {"lblHT", "lblt1", "lblDT", "lblt2", "Label8", "lblNazev1", "lblNazev2", "Button2"};
    return names[static_cast<int>(caption)];
}

const char *name(Shape shape)
{
    static const char *const names[] = {"Shape1", "Shape2", "Teplo1", "Teplo2"};
    return names[static_cast<int>(shape)];
}

const char *name(Switch control)
{
    static const char *const names[] = {"Timer1", "Button2", "trcS2"};
    return names[static_cast<int>(control)];
}

std::string number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// The in-memory window, logging every write as "control.Property = value"
// once it watches the clock.  The clock is not part of the window, so a change
// of SimTime or SimStep is logged where the view first notices it: at the
// next write, or at the end of the action.
class RecordingView : public MemoryView {
public:
    using MemoryView::MemoryView;

    void watch(const Clock &clock)
    {
        m_clock = &clock;
        m_seen = clock;
    }
    // Logs a clock change that no write followed.
    void finish() { noticeClock(); }

    void setCaption(Caption control, std::string_view text) override
    {
        log(std::string(name(control)) + ".Caption = " + std::string(text));
        MemoryView::setCaption(control, text);
    }
    void setWidth(Shape shape, int pixels) override
    {
        log(std::string(name(shape)) + ".Width = " + std::to_string(pixels));
        MemoryView::setWidth(shape, pixels);
    }
    void setEnabled(Switch control, bool on) override
    {
        log(std::string(name(control)) + ".Enabled = " + (on ? "true" : "false"));
        MemoryView::setEnabled(control, on);
    }
    void setDoubleBuffered(bool on) override
    {
        log(std::string("DoubleBuffered = ") + (on ? "true" : "false"));
        MemoryView::setDoubleBuffered(on);
    }
    void setColor(std::uint32_t bgr) override
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%06X", bgr);
        log(std::string("Color = ") + text);
        MemoryView::setColor(bgr);
    }

    std::vector<std::string> writes;

private:
    void log(std::string write)
    {
        if (m_clock == nullptr)
            return;
        noticeClock();
        writes.push_back(std::move(write));
    }
    void noticeClock()
    {
        if (m_clock == nullptr)
            return;
        if (m_clock->SimTime != m_seen.SimTime)
            writes.push_back("SimTime = " + number(m_clock->SimTime));
        if (m_clock->SimStep != m_seen.SimStep)
            writes.push_back("SimStep = " + number(m_clock->SimStep));
        m_seen = *m_clock;
    }

    const Clock *m_clock = nullptr;
    Clock m_seen;
};

// The window with its run control; `act` plays one action as the user (or
// the timer) would make it.
struct Window {
    RecordingView view{","};
    RunControl control{view};

    void act(const std::string &action)
    {
        std::istringstream words(action);
        std::string verb;
        int n = 1;
        words >> verb >> n;
        if (verb == "create")
            control.FormCreate();
        else if (verb == "start")
            control.Button1Click();
        else if (verb == "pause")
            control.Button2Click();
        else if (verb == "reset")
            control.Button3Click();
        else if (verb == "tick")
            for (int i = 0; i < n; ++i)
                control.Timer1Timer();
        else if (verb == "length" && view.moveSlider(Slider::trcS2, n))
            control.trcS2Change();
        else if (verb == "speed" && view.moveSlider(Slider::TrackBar1, n))
            control.TrackBar1Change();
        else if (verb != "length" && verb != "speed")
            FAIL() << "unknown action " << verb;
    }
};

struct WriteOrderCase {
    const char *name;
    std::vector<std::string> before;  // actions that bring the window to the state, not recorded
    const char *action;               // the action whose writes are recorded
    std::vector<std::string> writes;
};

void PrintTo(const WriteOrderCase &c, std::ostream *out)
{
    *out << c.name;
}

class WriteOrder : public testing::TestWithParam<WriteOrderCase> {};

TEST_P(WriteOrder, WritesInTheHandlersOrder)
{
    const WriteOrderCase &c = GetParam();
    Window window;
    for (const std::string &action : c.before)
        window.act(action);
    window.view.watch(window.control.clock());
    window.act(c.action);
    window.view.finish();
    EXPECT_EQ(window.view.writes, c.writes);
}

const WriteOrderCase kWriteOrders[] = {
    {
        .name = "form_create",
        .before = {},
        .action = "create",
        .writes = {"DoubleBuffered = true", "Color = 0xEFF7F7", "lblNazev1.Caption = 20,00", "Label8.Caption = 100,00 cm", "Shape2.Width = 593",
                   "lblNazev2.Caption = 100,00", "Teplo1.Width = 0", "Teplo2.Width = 0", "SimStep = 1"},
    },
    {
        .name = "tick_ordinary",
        .before = {"create", "start", "tick 299"},
        .action = "tick",
        .writes = {"SimTime = 300", "lblHT.Caption = 75 °C", "Teplo1.Width = 89", "lblt1.Caption = 3,00 s",
                   "lblDT.Caption = 15 °C", "Teplo2.Width = 88", "lblt2.Caption = 3,00 s"},
    },
    {
        // Exactly 100 °C is not past it: the ordinary branch, with the full bar.
        .name = "tick_upper_at_exactly_100",
        .before = {"create", "start", "tick 399"},
        .action = "tick",
        .writes = {"SimTime = 400", "lblHT.Caption = 100 °C", "Teplo1.Width = 119", "lblt1.Caption = 4,00 s",
                   "lblDT.Caption = 20 °C", "Teplo2.Width = 118", "lblt2.Caption = 4,00 s"},
    },
    {
        .name = "tick_upper_frozen",
        .before = {"create", "start", "tick 400"},
        .action = "tick",
        .writes = {"SimTime = 401", "lblHT.Caption = 100 °C", "lblt1.Caption = 4,00 s", "Teplo1.Width = 119",
                   "lblDT.Caption = 20 °C", "Teplo2.Width = 118", "lblt2.Caption = 4,01 s"},
    },
    {
        // Ten-fold speed, 63.7 cm: the lower rod jumps past 100 °C, both rods
        // are frozen, and the run completes on that tick.
        .name = "tick_both_frozen_completes",
        .before = {"create", "speed 2", "length 637", "start", "tick 127"},
        .action = "tick",
        .writes = {"SimTime = 1280", "lblHT.Caption = 100 °C", "lblt1.Caption = 4,00 s", "Teplo1.Width = 119",
                   "lblDT.Caption = 100 °C", "lblt2.Caption = 12,74 s", "Teplo2.Width = 377",
                   "Timer1.Enabled = false", "Button2.Enabled = false", "trcS2.Enabled = true"},
    },
    {
        // Half speed, 20 cm: both rods reach exactly 100 °C through the
        // ordinary branch, and the run completes.
        .name = "tick_both_ordinary_completes",
        .before = {"create", "speed 0", "length 200", "start", "tick 799"},
        .action = "tick",
        .writes = {"SimTime = 400", "lblHT.Caption = 100 °C", "Teplo1.Width = 119", "lblt1.Caption = 4,00 s",
                   "lblDT.Caption = 100 °C", "Teplo2.Width = 118", "lblt2.Caption = 4,00 s",
                   "Timer1.Enabled = false", "Button2.Enabled = false", "trcS2.Enabled = true"},
    },
    {
        .name = "start_while_paused",
        .before = {"create", "start", "tick 300", "pause"},
        .action = "start",
        .writes = {"Timer1.Enabled = true", "Button2.Enabled = true", "Button2.Caption = Pauza", "SimTime = 0",
                   "Shape2.Width = 593", "lblNazev2.Caption = 100,00", "trcS2.Enabled = false"},
    },
    {
        .name = "pause",
        .before = {"create", "start", "tick 300"},
        .action = "pause",
        .writes = {"Timer1.Enabled = false", "Button2.Caption = Pokračovat"},
    },
    {
        .name = "continue",
        .before = {"create", "start", "tick 300", "pause"},
        .action = "pause",
        .writes = {"Timer1.Enabled = true", "Button2.Caption = Pauza"},
    },
    {
        .name = "reset_while_running",
        .before = {"create", "start", "tick 300"},
        .action = "reset",
        .writes = {"Timer1.Enabled = false", "Button2.Caption = Pauza", "Button2.Enabled = false",
                   "Teplo1.Width = 1", "Teplo2.Width = 1", "SimTime = 0", "lblHT.Caption = 0 °C",
                   "lblt1.Caption = 0 s", "lblDT.Caption = 0 °C", "lblt2.Caption = 0 s", "trcS2.Enabled = true"},
    },
    {
        .name = "length_change",
        .before = {"create"},
        .action = "length 500",
        .writes = {"Label8.Caption = 50,00 cm", "Shape2.Width = 296", "lblNazev2.Caption = 50,00",
                   "Teplo1.Width = 0", "Teplo2.Width = 0"},
    },
    {
        // The speed is the clock's step alone: nothing on the window changes.
        .name = "speed_change_mid_run",
        .before = {"create", "start", "tick 100"},
        .action = "speed 2",
        .writes = {"SimStep = 10"},
    },
};

INSTANTIATE_TEST_SUITE_P(Handlers, WriteOrder, testing::ValuesIn(kWriteOrders),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
