// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commentary buttons under the pointer: red and a row shorter while the
// pointer is over them, leave before enter when moving from one to the
// other, no flicker on the row the red picture gives up, and clicks on that
// row still the button's.
#include <QCursor>
#include <QWindow>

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

// The clickable area is the rectangle the pointer entered: the black
// picture's, bottom row included, though the red one is a row shorter.
// The clicks come through the window, which finds the control under the
// pointer as it does for a real mouse.
TEST_F(Hover, TheRowTheRedPictureGivesUpCanBeClicked)
{
    QWidget *button = control("Image21");
    QWindow *window = form->windowHandle();
    const QPoint row = button->pos() + QPoint(10, 26);
    pointAtForm(row);
    ASSERT_EQ(button->height(), 26);

    // Pressed and released on the row, which is the window's now.
    QTest::mouseClick(window, Qt::LeftButton, {}, row);
    EXPECT_EQ(commentary.calls, (std::vector<std::string>{"play"}));

    // Pressed on the red picture, released on the row.
    QTest::mousePress(window, Qt::LeftButton, {}, button->pos() + QPoint(30, 10));
    QTest::mouseRelease(window, Qt::LeftButton, {}, button->pos() + QPoint(30, 26));
    EXPECT_EQ(commentary.calls, (std::vector<std::string>{"play", "play"}));

    // Pressed on the row and released below the button: no click, and the
    // pointer has left.
    QTest::mousePress(window, Qt::LeftButton, {}, row);
    QTest::mouseRelease(window, Qt::LeftButton, {}, row + QPoint(0, 5));
    pointAtForm(row + QPoint(0, 5));
    EXPECT_EQ(commentary.calls, (std::vector<std::string>{"play", "play"}));
    EXPECT_EQ(log, (std::vector<std::string>{"Image21 enter", "Image21 leave"}));
    EXPECT_EQ(button->height(), 27);
    pointAtForm({400, 300});
}

} // namespace
