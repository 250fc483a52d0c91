// The commentary recording as the program carries it: a canonical 44-byte
// RIFF WAVE header (PCM, mono, 44100 Hz, 16 bits) followed by the samples
// and nothing else, half a minute or so of speech that never reaches full
// scale.  The sound server is handed exactly this, so a wrong field plays
// as noise, at the wrong speed, or not at all.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <string>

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
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 40.0);
}

TEST(Recording, NeverReachesFullScale)
{
    const QByteArray bytes = recording();
    ASSERT_GT(bytes.size(), kHeaderSize);
    const int count = (bytes.size() - kHeaderSize) / 2;
    std::int16_t lowest = 0, highest = 0;
    for (int i = 0; i < count; ++i) {
        const auto sample = static_cast<std::int16_t>(littleEndian(bytes, kHeaderSize + 2 * i, 2));
        lowest = std::min(lowest, sample);
        highest = std::max(highest, sample);
    }
    EXPECT_LT(highest, 32767);
    EXPECT_GT(lowest, -32768);
    // and it is not silence either
    EXPECT_GT(highest - lowest, 10000);
}

} // namespace
