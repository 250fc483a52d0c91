// The window without a mouse: the keyboard reaches the pictures and works
// them, and a screen reader finds every control by a unique Czech name.
#include <QAccessible>
#include <QSet>

#include "support/Form.h"

namespace {

class Keyboard : public FormTest {
protected:
    void SetUp() override
    {
        createForm();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

struct KeyCase {
    const char *name;
    const char *picture;
    Qt::Key key;
    const char *call;
};

class KeyOnPicture : public Keyboard, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOnPicture, DoesWhatAClickDoes)
{
    const KeyCase &c = GetParam();
    QWidget *picture = control(c.picture);
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picture->hasFocus());
    QTest::keyClick(picture, c.key);
    EXPECT_EQ(commentary.calls, std::vector<std::string>{c.call});
}

const KeyCase kKeys[] = {
    {"space_plays", "Image21", Qt::Key_Space, "play"},
    {"enter_plays", "Image21", Qt::Key_Return, "play"},
    {"space_stops", "Image22", Qt::Key_Space, "stop"},
    {"keypad_enter_stops", "Image22", Qt::Key_Enter, "stop"},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnPicture, testing::ValuesIn(kKeys),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Keyboard, AFocusedPictureShowsAFocusMark)
{
    QWidget *picture = control("Image21");
    const QImage before = picture->grab().toImage();
    picture->setFocus(Qt::TabFocusReason);
    const QImage focused = picture->grab().toImage();
    EXPECT_NE(before, focused);
    control("Button1")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(picture->grab().toImage(), before);
}

TEST_F(Keyboard, OtherKeysOnAPictureDoNothing)
{
    control("Image21")->setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Left})
        QTest::keyClick(control("Image21"), key);
    EXPECT_TRUE(commentary.calls.empty());
}

class ScreenReader : public FormTest {
protected:
    void SetUp() override { createForm(); }

    static QAccessibleInterface *describe(QWidget *widget)
    {
        return QAccessible::queryAccessibleInterface(widget);
    }
};

TEST_F(ScreenReader, EveryControlHasAUniqueName)
{
    QList<QWidget *> widgets{form.get()};
    for (QWidget *child : form->findChildren<QWidget *>())
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            widgets << child;
    ASSERT_GE(widgets.size(), 32);

    QSet<QString> names;
    for (QWidget *widget : widgets) {
        QAccessibleInterface *accessible = describe(widget);
        ASSERT_NE(accessible, nullptr) << widget->objectName().toStdString();
        const QString name = accessible->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << widget->objectName().toStdString();
        EXPECT_FALSE(names.contains(name)) << "name used twice: " << name.toStdString();
        names.insert(name);
    }
}

TEST_F(ScreenReader, ReadoutsAndBarsTellWhichRodTheyBelongTo)
{
    QAccessibleInterface *upper = describe(control("lblHT"));
    EXPECT_EQ(upper->role(), QAccessible::StaticText);
    EXPECT_EQ(upper->text(QAccessible::Name), "Teplota vzdáleného konce horní tyče");
    EXPECT_EQ(upper->text(QAccessible::Value), "0 °C");
    EXPECT_EQ(describe(control("lblt2"))->text(QAccessible::Name), "Čas ohřevu dolní tyče");

    click("Button1");
    ticks(400);
    EXPECT_EQ(upper->text(QAccessible::Value), "100 °C");
    EXPECT_EQ(describe(control("Teplo1"))->text(QAccessible::Description), "Horní tyč, vzdálený konec má 100 °C");
    EXPECT_EQ(describe(control("Teplo2"))->text(QAccessible::Description), "Dolní tyč, vzdálený konec má 20 °C");
}

TEST_F(ScreenReader, PressesTheCommentaryButtons)
{
    QAccessibleInterface *play = describe(control("Image21"));
    EXPECT_EQ(play->role(), QAccessible::Button);
    EXPECT_EQ(play->text(QAccessible::Name), "Komentář");
    play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    describe(control("Image22"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(commentary.calls, (std::vector<std::string>{"play", "stop"}));
    EXPECT_EQ(describe(control("Image1"))->role(), QAccessible::Graphic);
}

} // namespace
