// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as its form description creates it, before any test fixture
// changes it: the numbers the run control and the in-memory window rely on
// (heat/Form.h) are the window's, the in-memory window starts as the window
// does, and the design's other binding values hold.
#include <QSlider>
#include <QTimer>

#include "heat/Form.h"
#include "heat/HeadlessWindow.h"
#include "support/Form.h"
#include "ui/HeatBar.h"

namespace {

using heat::Caption;
using heat::Shape;
using heat::Switch;
namespace form = heat::form;

class FreshWindow : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        window = std::make_unique<TForm1>(nullptr);
    }
    void TearDown() override
    {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        return findControl<T>(*window, name);
    }

    std::unique_ptr<TForm1> window;
};

TEST_F(FreshWindow, HasTheNumbersTheRunControlUses)
{
    EXPECT_EQ(control("Shape1")->width(), form::kUpperRodPixels);
    EXPECT_EQ(control("Shape2")->width(), form::kFullRodPixels);

    const QSlider *length = control<QSlider>("trcS2");
    EXPECT_EQ(length->minimum(), form::kLengthMinimum);
    EXPECT_EQ(length->maximum(), form::kLengthMaximum);
    EXPECT_EQ(length->value(), form::kLengthAtStart);

    const QSlider *speed = control<QSlider>("TrackBar1");
    EXPECT_EQ(speed->minimum(), form::kSpeedMinimum);
    EXPECT_EQ(speed->maximum(), form::kSpeedMaximum);
    EXPECT_EQ(speed->value(), form::kSpeedAtStart);
    EXPECT_EQ(speed->pageStep(), 1);

    EXPECT_EQ(window->Timer1().interval(), form::kTickMilliseconds);
    EXPECT_EQ(window->Timer1().timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(window->Timer1().isActive());
}

// heat-trace and the heat tests drive the in-memory window; it must show
// what the real window shows after creation.
TEST_F(FreshWindow, ShowsWhatTheInMemoryWindowShows)
{
    const heat::HeadlessWindow headless(",");
    const heat::MemoryView &memory = headless.view();

    const struct {
        Caption caption;
        const char *control;
    } captions[] = {
        {Caption::lblHT, "lblHT"}, {Caption::lblt1, "lblt1"},   {Caption::lblDT, "lblDT"},
        {Caption::lblt2, "lblt2"}, {Caption::Label8, "Label8"}, {Caption::lblNazev1, "lblNazev1"}, {Caption::lblNazev2, "lblNazev2"},
    };
    for (const auto &c : captions)
        EXPECT_EQ(control<TextLabel>(c.control)->text().toStdString(), memory.caption(c.caption)) << c.control;
    EXPECT_EQ(control<QAbstractButton>("Button2")->text().toStdString(), memory.caption(Caption::Button2));

    // A rod's width is its control's; a heat bar covers its whole rod and
    // paints the hot part, `barWidth` pixels.
    EXPECT_EQ(control("Shape1")->width(), memory.width(Shape::Shape1));
    EXPECT_EQ(control("Shape2")->width(), memory.width(Shape::Shape2));
    EXPECT_EQ(control<HeatBar>("Teplo1")->barWidth(), memory.width(Shape::Teplo1));
    EXPECT_EQ(control<HeatBar>("Teplo2")->barWidth(), memory.width(Shape::Teplo2));

    EXPECT_EQ(window->Timer1().isActive(), memory.enabled(Switch::Timer1));
    EXPECT_EQ(control("Button2")->isEnabled(), memory.enabled(Switch::Button2));
    EXPECT_EQ(control("trcS2")->isEnabled(), memory.enabled(Switch::trcS2));
    EXPECT_EQ(control<QSlider>("trcS2")->value(), memory.position(heat::Slider::trcS2));
    EXPECT_EQ(control<QSlider>("TrackBar1")->value(), memory.position(heat::Slider::TrackBar1));
    EXPECT_EQ(window->clock().SimStep, headless.clock().SimStep);
    EXPECT_EQ(window->clock().SimTime, headless.clock().SimTime);
}

struct LabelLook {
    const char *name;
    bool opaque;  // fills its rectangle with the window's colour; a transparent one lets it show through
    bool keepsWidth = false;
    bool alignRight = false;
};

void PrintTo(const LabelLook &look, std::ostream *out)
{
    *out << look.name;
}

class Label : public FreshWindow, public testing::WithParamInterface<LabelLook> {};

TEST_P(Label, LooksAsDesigned)
{
    const LabelLook &look = GetParam();
    const TextLabel *label = control<TextLabel>(look.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->autoFillBackground(), look.opaque);
    EXPECT_EQ(label->autoSize(), !look.keepsWidth);
    EXPECT_EQ(label->alignRight(), look.alignRight);
}

const LabelLook kLabels[] = {
    {.name = "lblHT", .opaque = true},
    {.name = "lblt1", .opaque = true},
    {.name = "lblDT", .opaque = false},
    {.name = "lblt2", .opaque = false},
    {.name = "Label5", .opaque = true},
    {.name = "Label6", .opaque = false},
    {.name = "lblNazev1", .opaque = true, .keepsWidth = true, .alignRight = true},
    {.name = "Label1", .opaque = true},
    {.name = "lblNazev2", .opaque = false, .keepsWidth = true, .alignRight = true},
    {.name = "Label3", .opaque = false},
    {.name = "Label2", .opaque = true},
    {.name = "Label7", .opaque = true},
    {.name = "Label8", .opaque = true},
};

INSTANTIATE_TEST_SUITE_P(Labels, Label, testing::ValuesIn(kLabels),
                         [](const auto &info) { return std::string(info.param.name); });

// The labels add their characters' advances up instead of shaping every
// text; the sum must be the shaped width to the pixel, for the texts a run
// writes in either separator and for texts with characters outside the sum.
TEST_F(FreshWindow, TextsAreAsWideAsTheirShapedTexts)
{
    QStringList texts;
    for (int degrees = 0; degrees <= 100; ++degrees)
        texts << QStringLiteral("%1 °C").arg(degrees);
    for (int hundredths = 0; hundredths <= 20000; hundredths += 37) {
        const QString whole = QString::number(hundredths / 100);
        const QString fraction = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
        texts << whole + u',' + fraction + QStringLiteral(" s") << whole + u'.' + fraction + QStringLiteral(" s")
              << whole + u',' + fraction + QStringLiteral(" cm");
    }
    texts << QStringLiteral("-0,5 °C") << QStringLiteral("\u22125 °C") << QStringLiteral("1\u066B25 s")
          << QStringLiteral("Vf 7 AV") << QStringLiteral("NAN") << QStringLiteral("-INF") << QString();
    for (const char *name : {"lblHT", "lblt2", "Label8", "lblNazev2"}) {
        TextLabel *label = control<TextLabel>(name);
        ASSERT_NE(label, nullptr);
        const int height = label->height();
        for (const QString &text : std::as_const(texts)) {
            label->setText(text);
            const int shaped = label->fontMetrics().horizontalAdvance(text);
            if (label->autoSize()) {
                ASSERT_EQ(label->width(), shaped) << name << " " << text.toStdString();
                ASSERT_EQ(label->height(), height) << name << " " << text.toStdString();
            }
            ASSERT_EQ(label->sizeHint().width(), shaped) << name << " " << text.toStdString();
        }
    }
}

TEST_F(FreshWindow, SlidersStepAndMarkAsDesigned)
{
    const struct {
        const char *name;
        int singleStep;
        int pageStep;
        int tickInterval;
    } sliders[] = {
        {.name = "trcS2", .singleStep = 1, .pageStep = 2, .tickInterval = 100},
        {.name = "TrackBar1", .singleStep = 1, .pageStep = 1, .tickInterval = 1},
    };
    for (const auto &s : sliders) {
        const QSlider *slider = control<QSlider>(s.name);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->orientation(), Qt::Horizontal) << s.name;
        EXPECT_EQ(slider->singleStep(), s.singleStep) << s.name;
        EXPECT_EQ(slider->pageStep(), s.pageStep) << s.name;
        EXPECT_EQ(slider->tickInterval(), s.tickInterval) << s.name;
        EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow) << s.name;
    }
}

} // namespace
