// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libjpeg behind one function with one error path.
//
// libjpeg reports fatal errors through error_exit, which by default prints and
// calls exit(); ours jumps back here instead.  Warnings (such as data that ends
// early, which libjpeg would pad with grey) count as errors too: a picture is
// shown whole or not at all.
#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// Pictures larger than this are refused before any memory is taken for them.
constexpr JDIMENSION kLargestSide = 16384;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    if (level < 0) {  // a warning: the data is damaged
        auto *errors = reinterpret_cast<ErrorManager *>(info->err);
        (*info->err->format_message)(info, errors->message);
        std::longjmp(errors->jump, 1);
    }
}

// Everything that may jump lives in here, with no C++ object whose
// destructor a jump would skip.
bool decode(jpeg_decompress_struct *info, ErrorManager *errors, const unsigned char *data, unsigned long size,
            QImage *image)
{
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, size);
    jpeg_read_header(info, TRUE);
    if (info->image_width > kLargestSide || info->image_height > kLargestSide) {
        std::snprintf(errors->message, sizeof errors->message, "picture too large: %u x %u",
                      info->image_width, info->image_height);
        jpeg_destroy_decompress(info);
        return false;
    }
    info->out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(info);
    *image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                    QImage::Format_RGBX8888);
    if (image->isNull()) {
        std::snprintf(errors->message, sizeof errors->message, "out of memory");
        jpeg_destroy_decompress(info);
        return false;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}

} // namespace

QImage decodeJpeg(QByteArrayView data, QString *error)
{
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("no JPEG data");
        return {};
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;

    QImage image;
    const bool ok = decode(&info, &errors, reinterpret_cast<const unsigned char *>(data.data()),
                           static_cast<unsigned long>(data.size()), &image);
    if (!ok) {
        if (error)
            *error = QStringLiteral("JPEG data cannot be decoded: %1").arg(QString::fromLocal8Bit(errors.message));
        return {};
    }
    if (error)
        error->clear();
    return image;
}
