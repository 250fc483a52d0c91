// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen of twice the pixel density the window keeps its layout at
// twice the size, and draws its pictures from the double-resolution files
// rather than blowing up the small ones.  Runs with QT_SCALE_FACTOR=2.
#include <QBackingStore>
#include <QPixmap>

#include "support/Form.h"
#include "support/Pixels.h"
#include "ui/Picture.h"

namespace {

class DoubleDensity : public FormTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(qgetenv("QT_SCALE_FACTOR"), "2") << "run with QT_SCALE_FACTOR=2";
        createForm();
    }
};

TEST_F(DoubleDensity, RendersTheWindowAtTwiceTheSize)
{
    const QPixmap window = form->grab();
    EXPECT_EQ(window.devicePixelRatio(), 2.0);
    EXPECT_EQ(window.size(), QSize(1632, 900));
    EXPECT_EQ(form->size(), QSize(kFormWidth, kFormHeight));
}

TEST_F(DoubleDensity, DrawsTheDoubleResolutionPictures)
{
    const QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const char *name : {"Image1", "Image2", "Image21", "Image22"}) {
        auto *picture = control<Picture>(name);
        const QImage doubled = picture->doubledImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(doubled.size(), picture->size() * 2) << name;
        const QRect area(picture->pos() * 2, doubled.size());
        EXPECT_EQ(window.copy(area), doubled) << name << " is not drawn from its double-resolution picture";
    }
}

TEST_F(DoubleDensity, RodFramesAreTwoDevicePixelsAndSharp)
{
    const QImage window = form->grab().toImage();
    const int y = (203 + 32) * 2;
    EXPECT_EQ(window.pixelColor(78 * 2 - 1, y), QColor(0xF7, 0xF7, 0xEF));
    EXPECT_EQ(window.pixelColor(78 * 2, y), QColor(Qt::black));
    EXPECT_EQ(window.pixelColor(78 * 2 + 1, y), QColor(Qt::black));
    EXPECT_EQ(window.pixelColor(78 * 2 + 2, y), QColor(Qt::white));
}

// The animation's frames, drawn at twice the density, leave on screen what
// the window draws afresh, mid-run and at the end.
TEST_F(DoubleDensity, AnimationFramesMatchTheWindowsOwnDrawing)
{
    // The offscreen screen grabs in logical pixels: the window's buffer is
    // what goes to the screen, at full density.
    auto onScreen = [&] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QPaintDevice *buffer = form->window()->backingStore()->paintDevice();
        EXPECT_EQ(buffer->devType(), QInternal::Image);
        return asRgb(*static_cast<QImage *>(buffer));
    };
    auto fresh = [&] { return asRgb(form->grab().toImage()); };
    click("Button1");
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(tick());
        QCoreApplication::processEvents();
    }
    auto expectSame = [&](const char *state) {
        EXPECT_TRUE(samePixels(onScreen(), fresh())) << state << ": the screen is not what the window draws";
    };
    click("Button2");
    expectSame("paused mid-run");
    click("Button2");
    while (tick())
        QCoreApplication::processEvents();
    expectSame("finished");
}

} // namespace
