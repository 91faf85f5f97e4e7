// Tests for engine::AudioClip and the WAV reader: generated clips have the frames and length
// asked for (length in ticks rounds up, so a clip never ends early), noise is reproducible from
// its seed, well-formed 16-bit PCM files read sample for sample whatever their chunk layout, and
// every malformed file is one error line and an empty clip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_file.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV needs, and drops any bits above the low 16: 0x1F40 becomes 40
// 1F.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Low half first, so all four bytes end up in little-endian order.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// The size field holds the body's length without the pad byte. An odd body gets one zero after it
// so that the next chunk starts at an even offset; pad = false leaves it out. The id must be four
// characters long, which is not checked.
void chunk(Bytes& b, const std::string& id, const Bytes& body, bool pad = true) {
    b.insert(b.end(), id.begin(), id.end());
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2) b.push_back(0);
}

// The defaults describe 16-bit mono PCM at 8000 Hz. The fields are given by position, so their
// order matters to each braced list in the tests: {1, 2, 22050, 4, 16} is PCM, two channels, 22050
// Hz, four bytes a frame, 16 bits.
struct Fmt {
    std::uint32_t encoding = 1, channels = 1, rate = 8000, block = 2, bits = 16;
};
// Gives the 16-byte basic format body. The byte rate is derived as rate times block, 16000 for the
// defaults, so it agrees with the other fields even in the malformed cases.
Bytes fmt_body(const Fmt& f) {
    Bytes b;
    put16(b, f.encoding);
    put16(b, f.channels);
    put32(b, f.rate);
    put32(b, f.rate * f.block);
    put16(b, f.block);
    put16(b, f.bits);
    return b;
}
Bytes samples_body(const std::vector<std::int16_t>& samples) {
    Bytes b;
    // The cast to unsigned keeps the bit pattern, so -1 is written as FF FF.
    for (std::int16_t s : samples) put16(b, std::uint16_t(s));
    return b;
}
Bytes riff(const Bytes& chunks) {
    Bytes b{'R', 'I', 'F', 'F'};
    // The RIFF size counts the four bytes of WAVE and the chunks, but not the eight bytes of the
    // tag and the size itself.
    put32(b, std::uint32_t(chunks.size() + 4));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
Bytes wav(const Fmt& f, const std::vector<std::int16_t>& samples) {
    Bytes c;
    chunk(c, "fmt ", fmt_body(f));
    chunk(c, "data", samples_body(samples));
    return riff(c);
}

std::size_t error_lines() {
    std::size_t n = 0;
    // The comparison adds 1 for an error line and 0 for any other level.
    for (const LogLine& line : Log::instance().lines()) n += line.level == LogLevel::error;
    return n;
}

class AudioClipTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so it is emptied before each test to let the counts
    // start from zero.
    void SetUp() override { Log::instance().clear(); }
};

TEST_F(AudioClipTest, GeneratedClipsHaveTheLengthAskedFor) {
    AudioClip tone = AudioClip::tone("a", 440, 0.5, 0.5f, 8000);
    EXPECT_EQ(tone.frames(), 4000);
    EXPECT_EQ(tone.samples().size(), 4000u);
    EXPECT_EQ(tone.length_ticks(), kTicksPerSecond / 2);
    EXPECT_EQ(tone.samples()[0], 0);
    // Sample 3 lies 3/8000 s into the sine, whose amplitude is the requested level 0.5 times
    // 32767.
    double phase = 2 * std::numbers::pi * 440 * 3 / 8000.0;
    EXPECT_EQ(tone.samples()[3], std::lround(0.5 * 32767 * std::sin(phase)));

    AudioClip silence = AudioClip::silence("quiet", 3.0);
    EXPECT_EQ(silence.frames(), 3 * AudioClip::kDefaultSampleRate);
    // Silence has a frame count but stores no samples, so code that reads samples() cannot rely on
    // frames() for its size.
    EXPECT_TRUE(silence.samples().empty());
    EXPECT_DOUBLE_EQ(silence.length(), 3.0);
    EXPECT_EQ(silence.name(), "quiet");
}

TEST_F(AudioClipTest, LengthInTicksRoundsUp) {
    // 1 frame at 44100 Hz is 13.6 ticks: the clip lasts 14.
    AudioClip one(std::string("one"), 44100, 1, {100});
    EXPECT_EQ(one.length_ticks(), 14);
    // Five samples over two channels make two whole frames and one sample left over.
    AudioClip stereo(std::string("stereo"), 48000, 2, {1, 2, 3, 4, 5});
    EXPECT_EQ(stereo.frames(), 2);  // the partial frame is dropped
    EXPECT_EQ(stereo.length_ticks(), 25);
}

TEST_F(AudioClipTest, NoiseIsReproducibleFromItsSeed) {
    AudioClip a = AudioClip::noise("n", 0.1, 7), b = AudioClip::noise("n", 0.1, 7);
    AudioClip c = AudioClip::noise("n", 0.1, 8);
    ASSERT_EQ(a.frames(), 4410);
    EXPECT_TRUE(std::equal(a.samples().begin(), a.samples().end(), b.samples().begin()));
    EXPECT_FALSE(std::equal(a.samples().begin(), a.samples().end(), c.samples().begin()));
    auto [low, high] = std::minmax_element(a.samples().begin(), a.samples().end());
    // Bounds on both sides show that the noise really swings around zero; silence or a one-sided
    // signal would fail.
    EXPECT_LT(*low, -8000);
    EXPECT_GT(*high, 8000);
    EXPECT_LE(*high, 16384);
}

TEST_F(AudioClipTest, RequestsThatCannotBeAClipAreEmptyWithALogLine) {
    EXPECT_TRUE(AudioClip::tone("a", 0, 1).empty());
    EXPECT_TRUE(AudioClip::tone("b", 440, -1).empty());
    EXPECT_TRUE(AudioClip::noise("c", AudioClip::kMaxGeneratedSeconds + 1, 1).empty());
    EXPECT_TRUE(AudioClip::silence("d", std::nan(""), 8000).empty());
    EXPECT_TRUE(AudioClip(std::string("e"), 0, 1, {1, 2}).empty());
    // One line for each of the five requests: zero frequency, negative length, a length over the
    // limit, a length that is not a number, and a zero sample rate.
    EXPECT_EQ(error_lines(), 5u);
}

TEST_F(AudioClipTest, WellFormedFilesReadSampleForSample) {
    // Both ends of the 16-bit range and -1 are included to catch errors in sign or byte order.
    std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    AudioClip mono = parse_wav("mono", wav({}, samples), "mono.wav");
    EXPECT_EQ(mono.sample_rate(), 8000);
    EXPECT_EQ(mono.channels(), 1);
    EXPECT_EQ(mono.frames(), 6);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), mono.samples().begin()));

    AudioClip stereo = parse_wav("stereo", wav({1, 2, 22050, 4, 16}, samples), "stereo.wav");
    EXPECT_EQ(stereo.channels(), 2);
    EXPECT_EQ(stereo.frames(), 3);
    EXPECT_EQ(stereo.sample_rate(), 22050);

    // Unknown chunks first, an odd-sized one padded, data before format, an extensible header.
    Bytes c;
    // The three-byte body is followed by a pad byte. A reader that did not skip it would look for
    // the next chunk id one byte too early.
    chunk(c, "LIST", {'a', 'b', 'c'});
    // With the data ahead of the format, the reader cannot interpret the samples until it has gone
    // on to find the fmt chunk.
    chunk(c, "data", samples_body(samples));
    Bytes ext = fmt_body({0xFFFE, 1, 8000, 2, 16});
    put16(ext, 10);
    put16(ext, 16);
    put32(ext, 0);
    put16(ext, 1);  // sub-format: PCM
    // The 16 basic bytes and the 10 added above make 26; zeros fill the remaining 14.
    ext.resize(40, 0);
    chunk(c, "fmt ", ext);
    AudioClip shuffled = parse_wav("shuffled", riff(c), "shuffled.wav");
    EXPECT_EQ(shuffled.frames(), 6);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), shuffled.samples().begin()));

    // A last odd-sized chunk without its pad byte.
    Bytes unpadded;
    chunk(unpadded, "fmt ", fmt_body({}));
    chunk(unpadded, "data", samples_body(samples));
    chunk(unpadded, "note", {'x'}, false);
    EXPECT_EQ(parse_wav("u", riff(unpadded), "u.wav").frames(), 6);
    EXPECT_EQ(error_lines(), 0u);
}

TEST_F(AudioClipTest, MalformedFilesAreOneErrorLineAndAnEmptyClip) {
    std::vector<std::int16_t> samples = {1, 2, 3, 4};
    Bytes good = wav({}, samples);
    // The data chunk still declares eight bytes, but only five are left.
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes wrong_form = good;
    // Byte 8 is the W of WAVE, after the four-byte tag and the four-byte size.
    wrong_form[8] = 'A';
    Bytes no_data, no_fmt, short_fmt, odd_data;
    chunk(no_data, "fmt ", fmt_body({}));
    chunk(no_fmt, "data", samples_body(samples));
    // Fourteen bytes are two short of the basic format body.
    chunk(short_fmt, "fmt ", Bytes(14, 1));
    chunk(short_fmt, "data", samples_body(samples));
    chunk(odd_data, "fmt ", fmt_body({1, 2, 8000, 4, 16}));
    // Three samples are six bytes, or one and a half frames of four bytes.
    chunk(odd_data, "data", samples_body({1, 2, 3}));
    // The description is also passed to parse_wav as the file name, so the expected log text can
    // be built from it.
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Most format cases keep the block size consistent with channels and bits, as in 9 channels
    // with 18 bytes, so that the value named is what gets refused. The block size case breaks just
    // that rule: two 16-bit channels need 4 bytes, not 2.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"only RIFF", {'R', 'I', 'F', 'F'}},
        {"not WAVE", wrong_form},
        {"8-bit", wav({1, 1, 8000, 1, 8}, samples)},
        {"float", wav({3, 1, 8000, 4, 32}, samples)},
        {"no channels", wav({1, 0, 8000, 0, 16}, samples)},
        {"9 channels", wav({1, 9, 8000, 18, 16}, samples)},
        {"rate 0", wav({1, 1, 0, 2, 16}, samples)},
        {"block size", wav({1, 2, 8000, 2, 16}, samples)},
        {"truncated data", truncated},
        {"no data chunk", riff(no_data)},
        {"no format chunk", riff(no_fmt)},
        {"short format", riff(short_fmt)},
        {"partial frame", riff(odd_data)},
    };
    for (const Case& c : cases) {
        Log::instance().clear();
        AudioClip clip = parse_wav("bad", c.bytes, c.what);
        EXPECT_TRUE(clip.empty()) << c.what;
        EXPECT_EQ(clip.name(), "bad") << c.what;
        // An assertion rather than an expectation, because the checks below index the first line
        // and need it to exist.
        ASSERT_EQ(Log::instance().lines().size(), 1u) << c.what;
        EXPECT_EQ(Log::instance().lines()[0].level, LogLevel::error) << c.what;
        EXPECT_NE(Log::instance().lines()[0].text.find(std::string("audio: ") + c.what),
                  std::string::npos)
            << Log::instance().lines()[0].text;
    }
}

TEST_F(AudioClipTest, FilesAreReadByPathAndBadPathsAreEmpty) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir =
        std::filesystem::temp_directory_path() / ("audio-clip-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Bytes bytes = wav({}, {5, -5, 7});
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // load_wav opens the file.
    std::ofstream(dir / "horn.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    AudioClip horn = load_wav(dir / "horn.wav");
    EXPECT_EQ(horn.name(), "horn");
    EXPECT_EQ(horn.frames(), 3);

    EXPECT_TRUE(load_wav(dir / "missing.wav").empty());
    std::ofstream(dir / "huge.wav").put('x');
    // Growing the one-byte file puts it a single byte over the limit without having to write that
    // much data.
    std::filesystem::resize_file(dir / "huge.wav", kMaxSoundFileBytes + 1);
    EXPECT_TRUE(load_wav(dir / "huge.wav").empty());
    // One line each for the missing and the oversized file; horn.wav adds none.
    EXPECT_EQ(error_lines(), 2u);
    std::filesystem::remove_all(dir);
}

}  // namespace
