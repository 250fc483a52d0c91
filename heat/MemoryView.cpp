// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls as plain values, with the window's initial contents.
#include "MemoryView.h"

#include <algorithm>

#include "Form.h"

namespace heat {

namespace {

// Turns an enumerator into an array subscript, so the enumerators' order must match the order of
// the constructor's initialiser lists.
template <typename Enum>
constexpr std::size_t index(Enum e)
{
    return static_cast<std::size_t>(e);
}

} // namespace

// The lists are positional: reordering an enum without its list would give a control another
// control's starting value.
MemoryView::MemoryView(std::string decimalSeparator)
    : m_captions{"0 °C", "0 s", "0 °C", "0 s", "Label8", "20,00", "100,00", "Pauza"}
    , m_widths{form::kUpperRodPixels, form::kFullRodPixels, 1, 1}
    , m_enabled{false, false, true}
    , m_positions{form::kLengthAtStart, form::kSpeedAtStart}
    , m_separator(std::move(decimalSeparator))
{
}

void MemoryView::setCaption(Caption control, std::string_view text)
{
    m_captions[index(control)] = text;
}

const std::string &MemoryView::caption(Caption control) const
{
    return m_captions[index(control)];
}

int MemoryView::width(Shape shape) const
{
    return m_widths[index(shape)];
}

void MemoryView::setWidth(Shape shape, int pixels)
{
    m_widths[index(shape)] = pixels;
}

bool MemoryView::enabled(Switch control) const
{
    return m_enabled[index(control)];
}

// Only records the flag; HeadlessWindow reads it before it passes on a pause click, a model choice
// or a timer tick.
void MemoryView::setEnabled(Switch control, bool on)
{
    m_enabled[index(control)] = on;
}

int MemoryView::position(Slider slider) const
{
    return m_positions[index(slider)];
}

void MemoryView::setDoubleBuffered(bool on)
{
    m_doubleBuffered = on;
}

void MemoryView::setColor(std::uint32_t bgr)
{
    m_color = bgr;
}

std::string MemoryView::decimalSeparator() const
{
    return m_separator;
}

// Every slider but trcS2 gets the speed range here and in maximum, so a further slider would need
// its own case in both.
int MemoryView::minimum(Slider slider)
{
    return slider == Slider::trcS2 ? form::kLengthMinimum : form::kSpeedMinimum;
}

int MemoryView::maximum(Slider slider)
{
    return slider == Slider::trcS2 ? form::kLengthMaximum : form::kSpeedMaximum;
}

// Returns true only when the stored position changes, which is HeadlessWindow's cue to call the
// change handler. With trcS2 enabled at 1000, a request for 50 stores 200 and returns true;
// repeating it returns false.
bool MemoryView::moveSlider(Slider slider, int requested)
{
    if (slider == Slider::trcS2 && !enabled(Switch::trcS2))
        return false;
    const int clamped = std::clamp(requested, minimum(slider), maximum(slider));
    int &current = m_positions[index(slider)];
    if (clamped == current)
        return false;
    current = clamped;
    return true;
}

} // namespace heat
