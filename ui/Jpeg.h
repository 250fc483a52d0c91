// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding the program's JPEG pictures with libjpeg.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

// Decodes baseline or progressive JPEG data into an RGB image.  Corrupt or
// truncated data gives a null image and, in `error`, what was wrong; the
// decoder never ends the process.
QImage decodeJpeg(QByteArrayView data, QString *error = nullptr);
