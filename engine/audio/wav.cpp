/*
 * Turns the bytes of a RIFF/WAVE file into a clip, and samples back into such bytes. Reading goes
 * from load_wav, which fetches the file, to parse_wav, which walks the chunks and has read_format
 * judge the format chunk before any sample is copied. Each refusal ends in one log line and an
 * empty clip that still carries its name. The helpers that read bytes do no bounds checks, so
 * their callers test the length first. Writing goes from write_wav through wav_bytes, which lays
 * out one fixed header and then the samples.
 */
#include "engine/audio/wav.h"

#include <fstream>
#include <optional>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 768000;
constexpr std::uint16_t kMaxWavChannels = 8;

// Little-endian, put together byte by byte, so neither the host's byte order nor alignment
// matters: 0x80 0xBB reads as 0xBB80, which is 48000. Bytes at and at + 1 must exist.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) |
           (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}
// Needs four bytes from at onwards and a text of at least four characters.
bool tag(std::span<const std::uint8_t> b, std::size_t at, std::string_view four) {
    for (std::size_t i = 0; i < 4; ++i)
        if (b[at + i] != std::uint8_t(four[i])) return false;
    return true;
}

// A chunk's four-character id for a log line, unprintable bytes shown as '?'.
std::string chunk_id(std::span<const std::uint8_t> b, std::size_t at) {
    std::string id;
    for (std::size_t i = 0; i < 4; ++i)
        id += b[at + i] >= 0x20 && b[at + i] < 0x7F ? char(b[at + i]) : '?';
    return id;
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
};

// The format chunk's body, or the reason it is not one the game plays.
std::optional<Format> read_format(std::span<const std::uint8_t> body, std::string& why) {
    // The fields read below end at byte 16, so this check covers them all; the longer extensible
    // form has its own size test.
    if (body.size() < 16) {
        why = "the format chunk is shorter than 16 bytes";
        return std::nullopt;
    }
    std::uint16_t encoding = u16(body, 0);
    // An extensible header names the real encoding in the first two bytes of its sub-format.
    if (encoding == kFormatExtensible && body.size() >= 26) encoding = u16(body, 24);
    Format f{u16(body, 2), u32(body, 4)};
    std::uint16_t block_align = u16(body, 12), bits = u16(body, 14);
    // The first failed test gives the reason. The channel count is checked before the block size
    // that is compared with it: stereo must have 2 * 2 = 4 bytes per block.
    if (encoding != kFormatPcm) {
        why = "encoding " + std::to_string(encoding) + " is not integer PCM";
    } else if (bits != 16) {
        why = std::to_string(bits) + "-bit samples are not 16-bit";
    } else if (f.channels < 1 || f.channels > kMaxWavChannels) {
        why = std::to_string(f.channels) + " channels (1 to 8 play)";
    } else if (f.sample_rate < 1 || f.sample_rate > kMaxSampleRate) {
        why = "sample rate " + std::to_string(f.sample_rate) + " Hz is out of range";
    } else if (block_align != f.channels * 2) {
        why = "block size " + std::to_string(block_align) + " does not match " +
              std::to_string(f.channels) + " channels of 16 bits";
    } else {
        return f;
    }
    return std::nullopt;
}

}  // namespace

AudioClip parse_wav(std::string name, std::span<const std::uint8_t> bytes,
                    std::string_view origin) {
    // Moves the name out, so it may run only once; each use returns its result at once.
    auto refuse = [&](const std::string& why) {
        log_error("audio: " + std::string(origin) + " is not a 16-bit PCM WAV file (" + why +
                  "); its clip is empty");
        return AudioClip(std::move(name), AudioClip::kDefaultSampleRate, 1, {});
    };
    // The length test comes first because the tag reads reach up to byte 11. The RIFF size field
    // at byte 4 is not looked at.
    if (bytes.size() < 12 || !tag(bytes, 0, "RIFF") || !tag(bytes, 8, "WAVE"))
        return refuse("no RIFF/WAVE header");

    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::string why;
    std::size_t at = 12;
    // Chunks may come in any order and unknown ones are skipped; each body is padded to an even
    // length. A file may end without the pad byte of its last chunk.
    while (bytes.size() - at >= 8) {
        std::uint32_t size = u32(bytes, at + 4);
        std::size_t body = at + 8;
        // Compared with the bytes that remain instead of adding size to body, a sum that could
        // wrap where std::size_t has 32 bits.
        if (size > bytes.size() - body)
            return refuse("chunk '" + chunk_id(bytes, at) + "' runs past the end of the file");
        auto content = bytes.subspan(body, size);
        // The first format chunk and the first data chunk count; repeats are stepped over like
        // unknown chunks.
        if (tag(bytes, at, "fmt ") && !format) {
            format = read_format(content, why);
            if (!format) return refuse(why);
        } else if (tag(bytes, at, "data") && !data) {
            // Only a view into the caller's bytes; the samples are copied once both chunks are
            // known.
            data = content;
        }
        // A chunk at 12 with 5 bytes has its body at 20 and ends at 25, so the next one starts at
        // 26.
        at = body + size + (size & 1u);
        // A missing last pad byte leaves at one past the end, and the unsigned subtraction in the
        // loop's condition would then wrap to a huge number.
        if (at > bytes.size()) break;
    }
    if (!format) return refuse("no format chunk");
    if (!data) return refuse("no data chunk");
    std::size_t frame_bytes = std::size_t(format->channels) * 2;
    // Stereo frames are 4 bytes, so 10 bytes of data are refused. Zero bytes pass and give a clip
    // without samples.
    if (data->size() % frame_bytes != 0) return refuse("the data is not a whole number of frames");

    std::vector<std::int16_t> samples(data->size() / 2);
    // The cast restores the sign: 0xFFFF becomes -1.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(u16(*data, 2 * i));
    return AudioClip(std::move(name), int(format->sample_rate), format->channels,
                     std::move(samples));
}

AudioClip load_wav(const std::filesystem::path& path) {
    std::string why;
    auto bytes = read_sound_bytes(path, why);
    // Only a failed read is logged here; parse_wav logs its own refusals, so a bad file gives one
    // line either way.
    if (!bytes) {
        log_error("audio: cannot read " + path.string() + " (" + why + "); its clip is empty");
        return AudioClip(path.stem().string(), AudioClip::kDefaultSampleRate, 1, {});
    }
    return parse_wav(path.stem().string(), *bytes, path.string());
}

std::vector<std::uint8_t> wav_bytes(int sample_rate, int channels,
                                    std::span<const std::int16_t> samples) {
    std::vector<std::uint8_t> b;
    // Keeps the low 16 bits, low byte first; put32 builds on it by sending the low half before the
    // high one.
    auto put16 = [&](std::uint32_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto put_tag = [&](std::string_view four) { b.insert(b.end(), four.begin(), four.end()); };
    auto data = std::uint32_t(samples.size() * 2);
    put_tag("RIFF");
    // The bytes that follow this field: 4 for the WAVE tag, 24 for the format chunk with its
    // header, 8 for the data chunk's header, then the samples.
    put32(36 + data);
    put_tag("WAVE");
    put_tag("fmt ");
    put32(16);
    put16(kFormatPcm);
    put16(std::uint32_t(channels));
    put32(std::uint32_t(sample_rate));
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
    put32(std::uint32_t(sample_rate * channels * 2));
    put16(std::uint32_t(channels * 2));
    put16(16);
    put_tag("data");
    put32(data);
    // Two bytes a sample keep the data's length even, so no pad byte is needed.
    for (std::int16_t s : samples) put16(std::uint16_t(s));
    return b;
}

bool write_wav(const std::filesystem::path& path, int sample_rate, int channels,
               std::span<const std::int16_t> samples) {
    std::vector<std::uint8_t> bytes = wav_bytes(sample_rate, channels, samples);
    // Binary mode stops Windows from writing a 0x0A byte as two bytes, which would shift the
    // samples after it. An existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) log_error("audio: cannot write " + path.string());
    return bool(out);
}

}  // namespace engine
