// The commentary buttons under the pointer: red and a row shorter while the
// pointer is over them, leave before enter when moving from one to the
// other, and no flicker on the row the red picture gives up.
#include <QCursor>

#include "support/Form.h"
#include "ui/Obrazky.h"

namespace {

class Hover : public FormTest {
protected:
    void SetUp() override
    {
        createForm();
        for (const char *name : {"Image21", "Image22"}) {
            auto *image = control<TImage2>(name);
            QObject::connect(image, &TImage2::mouseEnter, [this, name] { log.push_back(std::string(name) + " enter"); });
            QObject::connect(image, &TImage2::mouseLeave, [this, name] { log.push_back(std::string(name) + " leave"); });
        }
        pointAt(form.get(), {400, 300});
        log.clear();
    }

    // Moves the pointer as the user would, to a point of `widget`.
    void pointAt(QWidget *widget, QPoint point)
    {
        QCursor::setPos(widget->mapToGlobal(point));
        QCoreApplication::processEvents();
    }
    void pointAtForm(QPoint point) { pointAt(form.get(), point); }

    std::vector<std::string> log;
};

struct ButtonCase {
    const char *name;
    const char *black;
    const char *red;
};

class HoverButton : public Hover, public testing::WithParamInterface<ButtonCase> {};

TEST_P(HoverButton, TurnsRedAndOneRowShorterUnderThePointer)
{
    const ButtonCase &c = GetParam();
    auto *button = control<TImage2>(c.name);
    const QRect design = button->geometry();

    pointAt(button, {5, 5});
    EXPECT_EQ(button->image(), control<Picture>(c.red)->image());
    EXPECT_EQ(button->size(), QSize(design.width(), design.height() - 1));
    EXPECT_EQ(button->pos(), design.topLeft());

    pointAtForm({400, 300});
    EXPECT_EQ(button->image(), control<Picture>(c.black)->image());
    EXPECT_EQ(button->geometry(), design);
    EXPECT_EQ(log, (std::vector<std::string>{std::string(c.name) + " enter", std::string(c.name) + " leave"}));
}

const ButtonCase kButtons[] = {
    {"Image21", "Kom", "KomCer"},
    {"Image22", "KomNop", "KomCerNop"},
};

INSTANTIATE_TEST_SUITE_P(Buttons, HoverButton, testing::ValuesIn(kButtons),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Hover, MovingStraightFromOneButtonToTheOtherLeavesBeforeEntering)
{
    pointAt(control("Image21"), {20, 10});
    pointAt(control("Image22"), {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Image21 enter", "Image21 leave", "Image22 enter"}));
    EXPECT_EQ(control("Image21")->height(), 27);
    EXPECT_EQ(control("Image22")->height(), 26);
}

TEST_F(Hover, ThePointerOnTheBottomRowDoesNotMakeTheButtonFlicker)
{
    QWidget *button = control("Image21");
    const QPoint topLeft = button->pos();
    pointAtForm(topLeft + QPoint(10, 26));  // the black picture's last row
    EXPECT_EQ(button->height(), 26);

    // Resting there, and moving along the row the red picture does not cover.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (int x : {11, 12, 30, 60, 93})
        pointAtForm(topLeft + QPoint(x, 26));
    // Back up onto the red picture and down again.
    pointAtForm(topLeft + QPoint(50, 20));
    pointAtForm(topLeft + QPoint(50, 26));
    EXPECT_EQ(log, (std::vector<std::string>{"Image21 enter"}));
    EXPECT_EQ(button->height(), 26);

    pointAtForm(topLeft + QPoint(50, 27));  // below the button
    EXPECT_EQ(log, (std::vector<std::string>{"Image21 enter", "Image21 leave"}));
    EXPECT_EQ(button->height(), 27);
}

} // namespace
