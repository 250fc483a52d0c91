// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the heating model and the run control read and write of the main window.
//
// The window offers exactly these properties of its named controls; the
// headless driver and the tests offer them from memory.  Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace heat {

// Controls whose caption the run control writes.
enum class Caption { lblHT, lblt1, lblDT, lblt2, Label8, lblNazev1, lblNazev2, Button2 };

// Rectangles whose width the run control reads or writes: the rods and their heat bars.
enum class Shape { Shape1, Shape2, Teplo1, Teplo2 };

// Things the run control switches on and off.
enum class Switch { Timer1, Button2, trcS2 };

// The two sliders: the lower rod's length and the animation speed.
enum class Slider { trcS2, TrackBar1 };

class View {
public:
    virtual ~View() = default;

    virtual void setCaption(Caption control, std::string_view text) = 0;

    virtual int width(Shape shape) const = 0;
    virtual void setWidth(Shape shape, int pixels) = 0;

    virtual bool enabled(Switch control) const = 0;
    virtual void setEnabled(Switch control, bool on) = 0;

    virtual int position(Slider slider) const = 0;

    // The window itself: flicker-free painting and its background colour,
    // given as 0x00BBGGRR (red in the low byte).
    virtual void setDoubleBuffered(bool on) = 0;
    virtual void setColor(std::uint32_t bgr) = 0;

    // The decimal separator of the user's locale, as the window last read it.
    virtual std::string decimalSeparator() const = 0;
};

} // namespace heat
