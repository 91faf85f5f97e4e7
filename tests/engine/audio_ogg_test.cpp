// Tests for the Ogg Vorbis reader, the reading of sound files by extension and the sound library:
// a good file decodes to its rate, channels, length, pitch and level; a file cut short anywhere,
// one with a damaged page, one whose pages are whole but whose stream is not Vorbis, and bytes
// that are not Ogg at all are each one error line and a silent clip; the library finds a clip by
// name, reads it once, and refuses names that are paths.
//
// data/tone.ogg: 0.5 s at 22050 Hz, left 440 Hz at half scale, right 660 Hz at quarter scale,
// made with `sox -n -r 22050 -c 2 -C 3 tone.ogg synth 0.5 sine 440 sine 660 remix 1v0.5 2v0.25`.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/ogg.h"
#include "engine/audio/sound_file.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/wav.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kTone = std::filesystem::path(BUSGAME_TEST_DATA) / "tone.ogg";

Bytes read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> error_texts() {
    std::vector<std::string> out;
    for (const LogLine& line : Log::instance().lines())
        if (line.level == LogLevel::error) out.push_back(line.text);
    return out;
}

// Rising zero crossings of one channel per second: the frequency of a clean tone.
double frequency(const AudioClip& clip, int channel) {
    auto s = clip.samples();
    int crossings = 0;
    for (std::int64_t i = 1; i < clip.frames(); ++i)
        crossings += s[std::size_t((i - 1) * clip.channels() + channel)] < 0 &&
                     s[std::size_t(i * clip.channels() + channel)] >= 0;
    return crossings / clip.length();
}

double peak(const AudioClip& clip, int channel) {
    int top = 0;
    auto s = clip.samples();
    for (std::int64_t i = 0; i < clip.frames(); ++i)
        top = std::max(top, std::abs(int(s[std::size_t(i * clip.channels() + channel)])));
    return top / 32768.0;
}

// Ogg's page checksum, to forge pages whose checksum is right but whose content is not.
std::uint32_t ogg_crc(const Bytes& page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        crc ^= std::uint32_t(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}
void reseal_first_page(Bytes& file) {
    std::size_t size = 27 + file[26];
    for (std::size_t i = 0; i < file[26]; ++i) size += file[27 + i];
    std::uint32_t crc = ogg_crc(Bytes(file.begin(), file.begin() + std::ptrdiff_t(size)));
    for (int i = 0; i < 4; ++i) file[22 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
}

class OggReader : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().clear(); }
    Bytes tone = read_all(kTone);
};

TEST_F(OggReader, AGoodFileDecodesToItsRateChannelsLengthPitchAndLevel) {
    ASSERT_GT(tone.size(), 1000u);
    AudioClip clip = parse_ogg("tone", tone, "tone.ogg");
    EXPECT_EQ(clip.name(), "tone");
    EXPECT_EQ(clip.sample_rate(), 22050);
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frames(), 11025);
    EXPECT_NEAR(frequency(clip, 0), 440, 6);
    EXPECT_NEAR(frequency(clip, 1), 660, 6);
    EXPECT_NEAR(peak(clip, 0), 0.5, 0.05);
    EXPECT_NEAR(peak(clip, 1), 0.25, 0.03);
    EXPECT_TRUE(error_texts().empty());
}

struct Fault {
    const char* name;
    void (*damage)(Bytes&);
    const char* reason;  // part of the error line
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

const Fault kFaults[] = {
    {"CutInsideTheFirstHeader", [](Bytes& b) { b.resize(20); }, "is cut off"},
    {"CutInsideTheSetupPage", [](Bytes& b) { b.resize(1000); }, "page 2 is cut off"},
    {"CutInsideTheAudio", [](Bytes& b) { b.resize(b.size() - 300); }, "page 3 is cut off"},
    {"LastByteMissing", [](Bytes& b) { b.pop_back(); }, "page 3 is cut off"},
    {"AudioPageDamaged", [](Bytes& b) { b[b.size() - 500] ^= 0x5A; }, "page 3 is damaged"},
    {"SetupPageDamaged", [](Bytes& b) { b[2000] ^= 0x01; }, "page 2 is damaged"},
    {"EndPageMissing", [](Bytes& b) { b.resize(3693); }, "stops before its last page"},
    {"JunkAfterAPage",
     [](Bytes& b) {
         b.insert(b.begin() + 58, {'j', 'u', 'n', 'k'});
     },
     "bytes after page 1 are not an Ogg page"},
    {"NotOggAtAll", [](Bytes& b) { b = wav_bytes(8000, 1, std::vector<std::int16_t>(100, 7)); },
     "no Ogg page at the start"},
    {"Empty", [](Bytes& b) { b.clear(); }, "the file is empty"},
    {"WholePagesButNoVorbis",
     [](Bytes& b) {
         b[29] = 'X';  // "vorbis" in the identification header becomes "vXrbis"
         reseal_first_page(b);
     },
     "no Vorbis stream"},
};

class DamagedOgg : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override { Log::instance().clear(); }
};

TEST_P(DamagedOgg, IsOneErrorLineAndASilentClip) {
    Bytes bytes = read_all(kTone);
    GetParam().damage(bytes);
    AudioClip clip = parse_ogg("tone", bytes, "tone.ogg");
    EXPECT_TRUE(clip.empty());
    EXPECT_TRUE(clip.samples().empty());
    EXPECT_EQ(clip.name(), "tone");
    std::vector<std::string> errors = error_texts();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("tone.ogg is not a playable Ogg Vorbis file"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Ogg, DamagedOgg, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(kTone, dir / "tone.ogg");
        Bytes wav = wav_bytes(8000, 1, std::vector<std::int16_t>(800, 100));
        std::ofstream(dir / "click.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        std::ofstream(dir / "notes.txt") << "not a sound";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("busgame_sound_files_" + std::to_string(getpid()));
};

TEST_F(SoundFiles, AFileIsReadByItsExtension) {
    AudioClip tone = load_sound(dir / "tone.ogg");
    EXPECT_EQ(tone.name(), "tone");
    EXPECT_EQ(tone.channels(), 2);
    AudioClip click = load_sound(dir / "click.wav");
    EXPECT_EQ(click.name(), "click");
    EXPECT_EQ(click.frames(), 800);
    EXPECT_TRUE(error_texts().empty());

    EXPECT_TRUE(load_sound(dir / "notes.txt").empty());
    EXPECT_TRUE(load_sound(dir / "missing.ogg").empty());
    EXPECT_EQ(error_texts().size(), 2u);
}

TEST_F(SoundFiles, TheLibraryFindsClipsByNameReadsThemOnceAndRefusesPaths) {
    Engine engine;
    auto& library = engine.system<SoundLibrary>();
    library.set_folder(dir);
    AudioClip tone = library.clip("tone");
    EXPECT_EQ(tone.frames(), 11025);
    EXPECT_EQ(library.clip("click").sample_rate(), 8000);
    // Read once: a second ask shares the samples even after the file has gone.
    std::filesystem::remove(dir / "tone.ogg");
    EXPECT_EQ(library.clip("tone").samples().data(), tone.samples().data());
    EXPECT_TRUE(error_texts().empty());

    // A missing name is one line, however often it is asked for.
    EXPECT_TRUE(library.clip("horn").empty());
    EXPECT_TRUE(library.clip("horn").empty());
    EXPECT_EQ(library.clip("horn").name(), "horn");
    EXPECT_EQ(error_texts().size(), 1u);
    for (const char* name : {"../tone", "/etc/passwd", "tone.ogg", ""})
        EXPECT_TRUE(library.clip(name).empty()) << name;
    EXPECT_EQ(error_texts().size(), 5u);

    // Another folder forgets what was read from the first.
    library.set_folder(dir / "elsewhere");
    EXPECT_TRUE(library.clip("click").empty());
}

}  // namespace
