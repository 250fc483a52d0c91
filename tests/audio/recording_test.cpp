// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commentary recording as the program carries it: a canonical 44-byte
// RIFF WAVE header (PCM, mono, 44100 Hz, 16 bits) followed by the samples
// and nothing else, half a minute or so of speech that never reaches full
// scale, and whose first word starts with the file.  The sound server is
// handed exactly this, so a wrong field plays as noise, at the wrong speed,
// or not at all, and silence at its start is silence after every click.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Read inside each test: the resources of a static library are registered
// while the program starts, after which they can be opened.
QByteArray recording()
{
    QFile file(QStringLiteral(":/audio/commentary.wav"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::uint32_t littleEndian(const QByteArray &bytes, int offset, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

constexpr int kHeaderSize = 44;

struct Tag {
    const char *name;
    int offset;
    const char *text;
};

const Tag kTags[] = {
    {"RIFF chunk", 0, "RIFF"},
    {"RIFF form", 8, "WAVE"},
    {"format chunk", 12, "fmt "},
    {"data chunk", 36, "data"},
};

struct Field {
    const char *name;
    int offset;
    int width;
    // The expected value: `value`, or the file's size less `value`.
    std::uint32_t value;
    bool lessThanFileSize;
};

const Field kFields[] = {
    {"RIFF chunk length", 4, 4, 8, true},
    {"format chunk length", 16, 4, 16, false},
    {"format tag (PCM)", 20, 2, 1, false},
    {"channels", 22, 2, 1, false},
    {"samples per second", 24, 4, 44100, false},
    {"bytes per second", 28, 4, 88200, false},
    {"block align", 32, 2, 2, false},
    {"bits per sample", 34, 2, 16, false},
    {"data chunk length", 40, 4, kHeaderSize, true},
};

TEST(Recording, IsEmbedded)
{
    EXPECT_GT(recording().size(), kHeaderSize);
}

TEST(Recording, HeaderIsCanonicalPcmMono44100Hz16Bit)
{
    const QByteArray bytes = recording();
    ASSERT_GT(bytes.size(), kHeaderSize);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (const Tag &tag : kTags) {
        SCOPED_TRACE(tag.name);
        EXPECT_EQ(std::string(bytes.constData() + tag.offset, 4), tag.text);
    }
    for (const Field &field : kFields) {
        SCOPED_TRACE(field.name);
        const std::uint32_t expected = field.lessThanFileSize ? size - field.value : field.value;
        EXPECT_EQ(littleEndian(bytes, field.offset, field.width), expected);
    }
}

TEST(Recording, SamplesFillWholeFramesAndLastHalfAMinuteOrSo)
{
    const QByteArray bytes = recording();
    ASSERT_GT(bytes.size(), kHeaderSize);
    const std::uint32_t dataLength = littleEndian(bytes, 40, 4);
    EXPECT_EQ(dataLength % 2, 0u);
    const double seconds = dataLength / 88200.0;
    EXPECT_GE(seconds, 25.0);
    EXPECT_LE(seconds, 45.0);
}

std::vector<std::int16_t> samples(const QByteArray &bytes)
{
    std::vector<std::int16_t> result;
    for (int at = kHeaderSize; at + 1 < bytes.size(); at += 2)
        result.push_back(static_cast<std::int16_t>(littleEndian(bytes, at, 2)));
    return result;
}

TEST(Recording, IsNormalisedAndNeverClips)
{
    const auto all = samples(recording());
    ASSERT_FALSE(all.empty());
    const auto [lowest, highest] = std::minmax_element(all.begin(), all.end());
    const int peak = std::max(-int(*lowest), int(*highest));
    // Normalised to -1 dBFS: 29204, give or take rounding.
    EXPECT_GE(peak, 28000);
    EXPECT_LE(peak, 29500);
    // Clipped speech shows as runs of samples stuck at the peak.
    int run = 0, longestRun = 0;
    for (std::size_t i = 1; i < all.size(); ++i) {
        run = (all[i] == all[i - 1] && std::abs(int(all[i])) >= peak - 1) ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_LT(longestRun, 2) << "samples stuck at the peak";
}

TEST(Recording, TheFirstWordStartsWithinTenMilliseconds)
{
    const auto all = samples(recording());
    ASSERT_FALSE(all.empty());
    // Speech: a thirtieth of full scale (-30 dBFS).
    const auto word = std::find_if(all.begin(), all.end(), [](std::int16_t s) { return std::abs(int(s)) > 1000; });
    ASSERT_NE(word, all.end());
    EXPECT_LE(word - all.begin(), 441) << "the first word starts " << (word - all.begin()) * 1000 / 44100 << " ms in";
}

} // namespace
