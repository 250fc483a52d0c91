// A few thousand random clicks, key presses on the sliders and ticks on the
// real window: after each, the controls must agree with one of the run's
// states, the bars must lie within their rods, and nothing may crash.
#include <QRandomGenerator>
#include <QSlider>

#include "support/Form.h"

namespace {

class Monkey : public FormTest {
protected:
    void SetUp() override { createForm(); }

    // Idle or finished, running, or paused, as the buttons and timer tell it.
    ::testing::AssertionResult inSomeState()
    {
        const bool timer = form->Timer1().isActive();
        const bool pause = control("Button2")->isEnabled();
        const QString caption = control<QAbstractButton>("Button2")->text();
        const bool length = control("trcS2")->isEnabled();
        const bool idleOrFinished = !timer && !pause && caption == "Pauza" && length;
        const bool running = timer && pause && caption == "Pauza" && !length;
        const bool paused = !timer && pause && caption == "Pokračovat" && !length;
        if (!(idleOrFinished || running || paused))
            return ::testing::AssertionFailure() << "timer " << timer << ", pause button " << pause << " \""
                                                 << caption.toStdString() << "\", length slider " << length;
        const int lowerRod = control("Shape2")->width();
        if (lowerRod != control<QSlider>("trcS2")->value() * 593 / 1000 && length)
            return ::testing::AssertionFailure() << "lower rod " << lowerRod << " pixels";
        if (control("Teplo1")->width() > 119 || control("Teplo2")->width() > lowerRod)
            return ::testing::AssertionFailure() << "a heat bar sticks out of its rod";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Monkey, RandomUseKeepsTheWindowInOneOfItsStates)
{
    const quint32 seed = 20261215;
    QRandomGenerator random(seed);
    const char *buttons[] = {"Button1", "Button2", "Button3", "Image21", "Image22"};
    const char *sliders[] = {"trcS2", "TrackBar1"};
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};

    for (int step = 0; step < 3000; ++step) {
        const int action = random.bounded(10);
        std::string what;
        if (action < 3) {
            what = buttons[random.bounded(5)];
            click(what.c_str());
        } else if (action < 5) {
            what = sliders[random.bounded(2)];
            QWidget *slider = control(what.c_str());
            const Qt::Key key = keys[random.bounded(6)];
            QTest::keyClick(slider, key);
            what += " key " + std::to_string(key);
        } else if (action < 6) {
            // A click on the slider's groove, as a pupil might.
            what = sliders[random.bounded(2)];
            QWidget *slider = control(what.c_str());
            QTest::mouseClick(slider, Qt::LeftButton, {},
                              QPoint(random.bounded(slider->width()), slider->height() / 2));
            what += " clicked";
        } else {
            const int count = 1 + random.bounded(60);
            for (int i = 0; i < count && tick(); ++i) {
            }
            what = "ticks";
        }
        ASSERT_TRUE(inSomeState()) << "after step " << step << " (" << what << "), seed " << seed;
    }
    EXPECT_EQ(commentary.calls.empty(), false);
}

} // namespace
