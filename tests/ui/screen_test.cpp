// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows, pixel for pixel, in the states a class sees: idle,
// paused in the middle of a run, finished, and with the pointer on a
// commentary button, in a Czech and an English locale.
//
// Two comparisons at every state:
// - the window as it stands on screen (the pixels its incremental repaints
//   left behind, read back from the offscreen screen) against a fresh
//   rendering of the whole window (`QWidget::grab`): a repaint that forgets
//   a strip, or a frame that is never painted, shows here whatever fonts the
//   machine has;
// - the fresh rendering against the reference pictures in tests/ui/reference,
//   made from the window as it was drawn before its painting was made cheap.
//   They hold on Debian 12 and 13 alike: the window draws with the
//   Liberation 1.07 files compiled into the program, whichever version of
//   that family the system has, which the test checks first.
//
// With RODHEAT_WRITE_REFERENCES=1 the test writes the pictures instead of
// comparing them, and fails so that such a run is never taken for a pass.
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <QScreen>
#include <QSlider>

#include "support/Form.h"
#include "support/Pixels.h"
#include "ui/Look.h"

namespace {

QString referenceDir()
{
    return qEnvironmentVariable("RODHEAT_UI_REFERENCES");
}

bool writingReferences()
{
    return qEnvironmentVariableIntValue("RODHEAT_WRITE_REFERENCES") == 1;
}

// With RODHEAT_UI_SUBPIXEL=1 the fonts are smoothed for a screen's
// subpixels, as many desktops have them: the screen must still be what the
// window draws.  The reference pictures are of grey smoothing and are not
// compared then.
bool subpixelSmoothing()
{
    return qEnvironmentVariableIntValue("RODHEAT_UI_SUBPIXEL") == 1;
}

struct LocaleCase {
    const char *name;
    QLocale::Language language;
    QLocale::Territory territory;
};

class Screen : public FormTest, public testing::WithParamInterface<LocaleCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(subpixelSmoothing() || !referenceDir().isEmpty()) << "RODHEAT_UI_REFERENCES names no folder";
        createForm(QLocale(GetParam().language, GetParam().territory));
        // Away from the commentary buttons.
        QCursor::setPos(form->mapToGlobal(QPoint(400, 300)));
        settle();
        if (subpixelSmoothing()) {
            ASSERT_TRUE(smoothedForSubpixels()) << "the fonts are not smoothed for subpixels: check FONTCONFIG_FILE";
        }
    }

    // Lets the window paint whatever it has pending, as the event loop would.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Ticks as the timer would deliver them, the event loop running between them.
    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(tick()) << "the timer stopped after " << i << " ticks";
            QCoreApplication::processEvents();
        }
    }

    void pause() { click("Button2"); }

    // Grey smoothing of black text on the cream window gives pixels whose
    // red and green are equal, as the cream's are; subpixel smoothing does not.
    bool smoothedForSubpixels() const
    {
        const QImage readout = asRgb(control("lblHT")->grab().toImage());
        for (int y = 0; y < readout.height(); ++y)
            for (int x = 0; x < readout.width(); ++x)
                if (qRed(readout.pixel(x, y)) != qGreen(readout.pixel(x, y)))
                    return true;
        return false;
    }

    // Compares what is on screen with a fresh rendering and that with the
    // reference picture `state` of this locale.
    void expectShows(const char *state)
    {
        SCOPED_TRACE(state);
        settle();
        const QImage fresh = asRgb(form->grab().toImage());
        const QImage onScreen = asRgb(form->screen()->grabWindow(form->winId()).toImage());
        EXPECT_TRUE(samePixels(onScreen, fresh)) << "the screen is not what the window now draws";
        if (subpixelSmoothing())
            return;

        const QString path
            = QDir(referenceDir()).filePath(QStringLiteral("%1-%2.png").arg(GetParam().name, state));
        if (writingReferences()) {
            ASSERT_TRUE(QDir().mkpath(referenceDir()));
            ASSERT_TRUE(fresh.save(path)) << path.toStdString();
            ADD_FAILURE() << "wrote " << path.toStdString() << " instead of comparing";
            return;
        }
        const QImage reference(path);
        ASSERT_FALSE(reference.isNull()) << "cannot read " << path.toStdString();
        const testing::AssertionResult same = samePixels(fresh, asRgb(reference));
        EXPECT_TRUE(same) << "the window differs from " << path.toStdString();
        // What the window drew instead, kept in the build tree for a look.
        const QString differences = qEnvironmentVariable("RODHEAT_UI_DIFFERENCES");
        if (!same && !differences.isEmpty() && QDir().mkpath(differences))
            fresh.save(QDir(differences).filePath(QStringLiteral("%1-%2.png").arg(GetParam().name, state)));
    }
};

TEST_P(Screen, Idle)
{
    expectShows("idle");
}

TEST_P(Screen, PausedWhileBothRodsHeat)
{
    click("Button1");
    run(250);
    pause();
    expectShows("paused-both-heating");
}

TEST_P(Screen, PausedAfterTheUpperRodArrived)
{
    click("Button1");
    run(1234);
    pause();
    expectShows("paused-upper-arrived");
    // Carrying on and pausing again leaves no trace of the first pause.
    pause();
    run(333);
    pause();
    expectShows("paused-later");
}

TEST_P(Screen, Finished)
{
    click("Button1");
    run(2000);
    expectShows("finished");
}

TEST_P(Screen, FinishedAtTenfoldSpeedOnAShorterRod)
{
    control("TrackBar1")->setFocus();
    QTest::keyClick(control("TrackBar1"), Qt::Key_End);
    control<QSlider>("trcS2")->setFocus();
    for (int i = 0; i < 363; ++i)
        QTest::keyClick(control("trcS2"), Qt::Key_Left);
    click("Button1");
    run(128);
    expectShows("finished-short-rod");
    click("Button3");
    expectShows("reset-short-rod");
}

TEST_P(Screen, PointerOnTheCommentaryButtons)
{
    for (const char *name : {"Image21", "Image22"}) {
        QCursor::setPos(control(name)->mapToGlobal(QPoint(5, 5)));
        settle();
        expectShows(name);
    }
}

// A widget laid over the readouts and a bar (none is, in the window as
// designed) is drawn over them: the frames of the animation leave it on
// screen as the window draws it.
TEST_P(Screen, AWidgetOverTheAnimationStaysOnTop)
{
    QWidget over(form.get());
    over.setAutoFillBackground(true);
    QPalette blue = over.palette();
    blue.setColor(QPalette::Window, Qt::blue);
    over.setPalette(blue);
    over.setGeometry(control("lblt2")->x() + 10, control("Teplo2")->y() + 20, 40, 50);
    over.show();
    click("Button1");
    run(250);
    pause();
    settle();
    const QImage onScreen = asRgb(form->screen()->grabWindow(form->winId()).toImage());
    EXPECT_TRUE(samePixels(onScreen, asRgb(form->grab().toImage()))) << "the screen is not what the window now draws";
    EXPECT_EQ(onScreen.pixelColor(over.geometry().center()), QColor(Qt::blue));
}

const LocaleCase kLocales[] = {
    {"czech", QLocale::Czech, QLocale::CzechRepublic},
    {"english", QLocale::English, QLocale::UnitedStates},
};

INSTANTIATE_TEST_SUITE_P(Locales, Screen, testing::ValuesIn(kLocales),
                         [](const auto &info) { return std::string(info.param.name); });

// A control and the font file it must be drawn with.  The font tables'
// "head" holds the file's revision and checksum, so that two versions of
// one family never share it.
struct FontCase {
    const char *control;
    const char *file;
};

constexpr FontCase kFontCases[] = {
    {"lblHT", "LiberationSansNarrow-Regular.ttf"},
    {"lblNazev1", "LiberationSansNarrow-Regular.ttf"},
    {"Label8", "LiberationSans-Regular.ttf"},
    {"Button1", "LiberationSans-Regular.ttf"},
};

class CarriedFont : public FormTest, public testing::WithParamInterface<FontCase> {};

TEST_P(CarriedFont, IsTheOneDrawnWith)
{
    createForm();
    const QWidget *widget = control(GetParam().control);
    ASSERT_NE(widget, nullptr);
    const QString file = QStringLiteral(":/fonts/") + QLatin1String(GetParam().file);
    ASSERT_TRUE(designFontFiles().contains(file)) << "the program does not carry " << GetParam().file;
    const QByteArray carried = QRawFont(file, 12).fontTable("head");
    ASSERT_FALSE(carried.isEmpty()) << "cannot read " << file.toStdString();
    const QByteArray used = QRawFont::fromFont(widget->font()).fontTable("head");
    EXPECT_EQ(used.toHex().toStdString(), carried.toHex().toStdString())
        << GetParam().control << " draws with a " << QFontInfo(widget->font()).family().toStdString()
        << " that is not the file the program carries";
}

INSTANTIATE_TEST_SUITE_P(Controls, CarriedFont, testing::ValuesIn(kFontCases),
                         [](const auto &info) { return std::string(info.param.control); });

} // namespace
