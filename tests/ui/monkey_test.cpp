// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A few thousand random clicks, key presses on the sliders and ticks on the
// real window, checked after each against a small model of what a teacher
// expects: which state the run is in and so which controls are enabled and
// what the Pause button says, where the simulated clock stands, how long the
// lower rod is drawn, when each rod arrives and what the commentary was asked.
#include <QRandomGenerator>
#include <QSlider>

#include "support/Form.h"
#include "ui/HeatBar.h"

namespace {

// Drawn width of the lower rod at a few slider positions (tenths of a
// centimetre), as the design gives them: 593 pixels for the full 100 cm.
struct RodWidth {
    int position;
    int pixels;
};
constexpr RodWidth kRodWidths[] = {
    {200, 118}, {201, 119}, {250, 148}, {500, 296}, {637, 377}, {750, 444}, {999, 592}, {1000, 593},
};

// What the window should show, from what was done to it.
class Expected {
public:
    enum class State { Idle, Running, Paused, Finished };

    State state = State::Idle;
    double hundredths = 0;  // the simulated clock
    int length = 1000;      // the slider's position
    int speed = 1;
    bool barsAtZero = true;
    std::vector<std::string> commentary;

    void start()
    {
        state = State::Running;
        hundredths = 0;
    }
    void pauseOrContinue()
    {
        if (state == State::Running)
            state = State::Paused;
        else if (state == State::Paused)
            state = State::Running;
    }
    void reset()
    {
        state = State::Idle;
        hundredths = 0;
        barsAtZero = false;  // one pixel: the frames' marks at the hot ends
    }
    bool lengthCanChange() const { return state == State::Idle || state == State::Finished; }
    void lengthChanged(int position)
    {
        length = position;
        barsAtZero = true;
    }
    void tick()
    {
        barsAtZero = false;
        const double steps[] = {0.5, 1.0, 10.0};
        hundredths += steps[speed];
        // A rod of L cm reaches 100 °C after L * 0.2 s; the lower rod is the later one.
        if (hundredths >= 2.0 * length)
            state = State::Finished;
    }
    bool upperArrived() const { return hundredths >= 400; }
};

const char *name(Expected::State state)
{
    switch (state) {
    case Expected::State::Idle:
        return "idle";
    case Expected::State::Running:
        return "running";
    case Expected::State::Paused:
        return "paused";
    case Expected::State::Finished:
        return "finished";
    }
    return "?";
}

class Monkey : public FormTest {
protected:
    void SetUp() override { createForm(); }

    testing::AssertionResult agrees(const Expected &expected)
    {
        using State = Expected::State;
        const bool running = expected.state == State::Running;
        const bool paused = expected.state == State::Paused;
        const struct {
            const char *what;
            bool actual;
            bool wanted;
        } flags[] = {
            {"timer running", form->Timer1().isActive(), running},
            {"Pause button enabled", control("Button2")->isEnabled(), running || paused},
            {"length slider enabled", control("trcS2")->isEnabled(), !running && !paused},
            {"Start enabled", control("Button1")->isEnabled(), true},
        };
        for (const auto &flag : flags)
            if (flag.actual != flag.wanted)
                return testing::AssertionFailure() << name(expected.state) << ": " << flag.what << " is "
                                                   << flag.actual;
        const QString caption = control<QAbstractButton>("Button2")->text();
        if (caption != (paused ? "Pokračovat" : "Pauza"))
            return testing::AssertionFailure() << name(expected.state) << ": Pause button says "
                                               << caption.toStdString();
        if (form->clock().SimTime != float(expected.hundredths))
            return testing::AssertionFailure() << "clock at " << form->clock().SimTime << ", expected "
                                               << expected.hundredths;
        if (control<QSlider>("trcS2")->value() != expected.length)
            return testing::AssertionFailure() << "length slider moved to " << control<QSlider>("trcS2")->value();

        // The lower rod, against the design's widths where there is one and
        // between its neighbours elsewhere.
        const int rod = control("Shape2")->width();
        for (std::size_t i = 0; i < std::size(kRodWidths); ++i) {
            const RodWidth &at = kRodWidths[i];
            const bool exact = at.position == expected.length;
            const bool between = i + 1 < std::size(kRodWidths) && at.position < expected.length
                                 && expected.length < kRodWidths[i + 1].position;
            if ((exact && rod != at.pixels)
                || (between && (rod < at.pixels || rod > kRodWidths[i + 1].pixels)))
                return testing::AssertionFailure() << "lower rod " << rod << " pixels at " << expected.length;
        }

        const int upperBar = control<HeatBar>("Teplo1")->barWidth();
        const int lowerBar = control<HeatBar>("Teplo2")->barWidth();
        if (upperBar > 119 || lowerBar > rod)
            return testing::AssertionFailure() << "a heat bar sticks out of its rod";
        if (expected.barsAtZero && (upperBar != 0 || lowerBar != 0))
            return testing::AssertionFailure() << "bars at " << upperBar << " and " << lowerBar << ", not empty";
        if (expected.state == State::Idle && !expected.barsAtZero && (upperBar != 1 || lowerBar != 1))
            return testing::AssertionFailure() << "after a reset the bars are " << upperBar << " and " << lowerBar;
        if (expected.state != State::Idle && expected.upperArrived() && !expected.barsAtZero) {
            if (upperBar != 119 || text("lblHT") != "100 °C" || text("lblt1") != "4,00 s")
                return testing::AssertionFailure() << "the upper rod has arrived but shows " << upperBar << ", "
                                                   << text("lblHT").toStdString() << ", "
                                                   << text("lblt1").toStdString();
        }
        if (expected.state == State::Finished && !expected.barsAtZero) {
            // The lower rod's arrival time, L * 0.2 s, in whole hundredths.
            const int arrival = 2 * expected.length;
            const QString seconds = QStringLiteral("%1,%2 s").arg(arrival / 100).arg(arrival % 100, 2, 10, QChar('0'));
            if (lowerBar != rod || text("lblDT") != "100 °C" || text("lblt2") != seconds)
                return testing::AssertionFailure() << "finished but the lower rod shows " << lowerBar << ", "
                                                   << text("lblDT").toStdString() << ", "
                                                   << text("lblt2").toStdString() << ", expected " << seconds.toStdString();
        }
        if (commentary.calls != expected.commentary)
            return testing::AssertionFailure() << commentary.calls.size() << " commentary calls, expected "
                                               << expected.commentary.size();
        return testing::AssertionSuccess();
    }
};

TEST_F(Monkey, RandomUseKeepsTheWindowWhereTheModelExpectsIt)
{
    const quint32 seed = 20261215;
    QRandomGenerator random(seed);
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    Expected expected;
    ASSERT_TRUE(agrees(expected));

    for (int step = 0; step < 3000; ++step) {
        const int action = random.bounded(12);
        std::string what;
        if (action < 4) {
            const char *buttons[] = {"Button1", "Button2", "Button3", "Image21", "Image22"};
            what = buttons[random.bounded(5)];
            const bool pauseEnabled = control("Button2")->isEnabled();
            click(what.c_str());
            if (what == "Button1")
                expected.start();
            else if (what == "Button2" && pauseEnabled)
                expected.pauseOrContinue();
            else if (what == "Button3")
                expected.reset();
            else if (what == "Image21")
                expected.commentary.push_back("play");
            else if (what == "Image22")
                expected.commentary.push_back("stop");
        } else if (action < 7) {
            // Keys or a click on a slider's groove, as a pupil might.
            const bool length = random.bounded(2) == 0;
            auto *slider = control<QSlider>(length ? "trcS2" : "TrackBar1");
            const int before = slider->value();
            if (action < 6) {
                const Qt::Key key = keys[random.bounded(6)];
                slider->setFocus();
                QTest::keyClick(slider, key);
                what = slider->objectName().toStdString() + " key " + std::to_string(key);
            } else {
                QTest::mouseClick(slider, Qt::LeftButton, {},
                                  QPoint(random.bounded(slider->width()), slider->height() / 2));
                what = slider->objectName().toStdString() + " clicked";
            }
            if (!length)
                expected.speed = slider->value();
            else if (expected.lengthCanChange() && slider->value() != before)
                expected.lengthChanged(slider->value());
        } else if (action < 8) {
            // The length slider dragged to one of the lengths the design
            // gives, which a pupil can do only while it is enabled.
            auto *slider = control<QSlider>("trcS2");
            const int position = kRodWidths[random.bounded(int(std::size(kRodWidths)))].position;
            what = "trcS2 dragged to " + std::to_string(position);
            if (slider->isEnabled()) {
                const int before = slider->value();
                slider->setSliderPosition(position);
                if (position != before)
                    expected.lengthChanged(position);
            }
        } else {
            const int count = 1 + random.bounded(300);
            for (int i = 0; i < count; ++i) {
                const bool ticked = tick();
                ASSERT_EQ(ticked, expected.state == Expected::State::Running) << "tick " << i << " of step " << step;
                if (!ticked)
                    break;
                expected.tick();
            }
            what = std::to_string(count) + " ticks";
        }
        ASSERT_TRUE(agrees(expected)) << "after step " << step << " (" << what << "), seed " << seed;
    }
}

} // namespace
