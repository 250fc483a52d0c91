// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel for pixel comparison of pictures of the window, with a message that
// says where they differ.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

inline QImage asRgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of the same format differ, for a message a developer can act on.
inline testing::AssertionResult samePixels(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                           << expected.width() << "x" << expected.height();
    int differing = 0;
    QRect area;
    for (int y = 0; y < actual.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            if (a[x] != b[x]) {
                ++differing;
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, within " << area.x() << "," << area.y()
                                       << " " << area.width() << "x" << area.height();
}
