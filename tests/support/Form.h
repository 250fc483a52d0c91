// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window for widget tests: created as the program creates it,
// shown on the offscreen screen, with its timer slowed to a standstill so
// that the test delivers every tick itself.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLocale>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "audio/Commentary.h"
#include "support/QtPrinters.h"
#include "ui/FormSize.h"
#include "ui/Main.h"
#include "ui/TextLabel.h"

// Remembers what the window asked of the commentary.
class RecordingCommentary : public Commentary {
public:
    void play() override { calls.push_back("play"); }
    void stop() override { calls.push_back("stop"); }
    void wake() override { ++wakes; }
    std::vector<std::string> calls;
    int wakes = 0;
};

// The window's control of that name, or a failure naming it.
template <typename T = QWidget>
T *findControl(const QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no control " << name;
    return widget;
}

class FormTest : public testing::Test {
protected:
    void createForm(const QLocale &locale = QLocale(QLocale::Czech, QLocale::CzechRepublic))
    {
        QLocale::setDefault(locale);
        form = std::make_unique<TForm1>(&commentary);
        form->Timer1().setInterval(24 * 60 * 60 * 1000);
        form->move(0, 0);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        QLocale::setDefault(QLocale::c());
    }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        return findControl<T>(*form, name);
    }
    QString text(const char *label) const { return control<TextLabel>(label)->text(); }

    void click(const char *name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    // One expiry of the 10 ms timer, which happens only while it runs.
    bool tick()
    {
        if (!form->Timer1().isActive())
            return false;
        form->Timer1Timer();
        return true;
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(tick()) << "the timer stopped after " << i << " ticks";
    }

    RecordingCommentary commentary;
    std::unique_ptr<TForm1> form;
};
