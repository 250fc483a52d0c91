// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding the program's pictures, and refusing damaged picture data with a
// clear message instead of ending the program.
#include <gtest/gtest.h>

#include <QFile>

#include <vector>

#include "support/QtPrinters.h"
#include "ui/Jpeg.h"
#include "ui/Picture.h"

namespace {

QByteArray resource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

struct PictureCase {
    const char *path;
    QSize size;
};

class ProgramPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(ProgramPicture, DecodesAtItsDesignSize)
{
    const PictureCase &c = GetParam();
    const QImage image = loadPicture(QString::fromLatin1(c.path));
    EXPECT_EQ(image.size(), c.size);
}

const PictureCase kPictures[] = {
    {":/pictures/banner.jpg", {349, 26}},       {":/pictures/komentar.jpg", {94, 27}},
    {":/pictures/komentar-red.jpg", {94, 26}},  {":/pictures/stop.jpg", {25, 27}},
    {":/pictures/stop-red.jpg", {25, 26}},      {":/pictures/close.bmp", {10, 10}},
    {":/pictures/banner@2x.jpg", {698, 52}},    {":/pictures/komentar-red@2x.jpg", {188, 52}},
    {":/pictures/close@2x.bmp", {20, 20}},      {":/pictures/icon-32.png", {32, 32}},
};

INSTANTIATE_TEST_SUITE_P(Resources, ProgramPicture, testing::ValuesIn(kPictures));

TEST(PictureColours, RedButtonIsRedAndBlackButtonIsNot)
{
    auto reddest = [](const QImage &image) {
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                best = std::max(best, c.red() - std::max(c.green(), c.blue()));
            }
        return best;
    };
    EXPECT_GT(reddest(loadPicture(":/pictures/komentar-red.jpg")), 150);
    EXPECT_LT(reddest(loadPicture(":/pictures/komentar.jpg")), 40);
}

// The close glyph's bitmap keeps five bits a channel; its cream must come out
// as the window was drawn with (#F8F8F0, next to the window's #F7F7EF), not
// as white, whatever Qt reads bitmaps with.
TEST(PictureColours, CloseGlyphsCreamIsTheWindowsCream)
{
    for (const char *path : {":/pictures/close.bmp", ":/pictures/close@2x.bmp"}) {
        const QImage image = loadPicture(QString::fromLatin1(path));
        ASSERT_FALSE(image.isNull()) << path;
        QRgb lightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > qGray(lightest))
                    lightest = image.pixel(x, y);
        EXPECT_EQ(lightest & 0xFFFFFF, 0xF8F8F0u) << path;
    }
}

struct DamagedCase {
    const char *name;
    QByteArray data;
};

class DamagedJpeg : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedJpeg, IsRefusedWithAMessage)
{
    QString error;
    const QImage image = decodeJpeg(GetParam().data, &error);
    EXPECT_TRUE(image.isNull());
    EXPECT_FALSE(error.isEmpty());
}

QByteArray banner()
{
    return resource(":/pictures/banner.jpg");
}

// A JPEG header announcing a picture of 60000 x 60000 pixels.
QByteArray hugeHeader()
{
    QByteArray data = banner();
    const qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    data[sof + 5] = char(0xEA);  // height 0xEA60
    data[sof + 6] = char(0x60);
    data[sof + 7] = char(0xEA);  // width 0xEA60
    data[sof + 8] = char(0x60);
    return data;
}

// Built when the tests are registered, once the program's resources are there.
std::vector<DamagedCase> damagedCases()
{
    return {
        {"empty", QByteArray()},
        {"not_a_jpeg", QByteArray("GIF89a, not a JPEG at all")},
        {"start_marker_only", QByteArray("\xFF\xD8", 2)},
        {"header_without_data", banner().left(600)},
        {"truncated_halfway", banner().left(banner().size() / 2)},
        {"truncated_before_end_marker", banner().left(banner().size() - 40)},
        {"huge_dimensions", hugeHeader()},
    };
}

INSTANTIATE_TEST_SUITE_P(Data, DamagedJpeg, testing::ValuesIn(damagedCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LoadPicture, NamesTheMissingPicture)
{
    QString error;
    EXPECT_TRUE(loadPicture(QStringLiteral(":/pictures/missing.jpg"), &error).isNull());
    EXPECT_TRUE(error.contains(":/pictures/missing.jpg")) << error.toStdString();
}

// A control told to show a picture it cannot read keeps the one it has and
// says why; the window refuses to start with such a control.
TEST(LoadPicture, ControlKeepsItsPictureAndSaysWhy)
{
    Picture picture;
    picture.setSource(QStringLiteral(":/pictures/stop.jpg"));
    ASSERT_TRUE(picture.error().isEmpty()) << picture.error().toStdString();
    const QImage stop = picture.image();
    picture.setSource(QStringLiteral(":/pictures/missing.jpg"));
    EXPECT_TRUE(picture.error().contains(":/pictures/missing.jpg")) << picture.error().toStdString();
    EXPECT_EQ(picture.image(), stop);
    EXPECT_EQ(picture.size(), stop.size());
    picture.setSource(QStringLiteral(":/pictures/komentar.jpg"));
    EXPECT_TRUE(picture.error().isEmpty());
}

} // namespace
