/*
 * Turns Ogg Vorbis bytes into a clip of interleaved 16-bit samples. The page structure and
 * checksums are verified over the whole stream first, and only then does stb_vorbis open and
 * decode it chunk by chunk. Whatever goes wrong on the way ends in a log line and an empty clip
 * that keeps its name, so callers get a clip in every case.
 */
#include "engine/audio/ogg.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

// stb_vorbis is a single-file decoder: this is the one place its implementation is compiled. It
// reads from memory only; its file functions stay out.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
// The decoder leaves these one-letter macros defined.
#undef L
#undef C
#undef R

namespace engine {

namespace {

// The fixed part of a page header. Its last byte, at offset 26, counts the segment lengths that
// follow it.
constexpr std::size_t kPageHeader = 27;
constexpr std::uint8_t kEndOfStream = 4;
constexpr int kMaxOggChannels = 8;

// The checksum of an Ogg page (CRC-32, polynomial 0x04C11DB7, not reflected, no final inversion),
// computed with the page's own checksum field read as zeros.
std::uint32_t page_checksum(std::span<const std::uint8_t> page) {
    // Built once, on the first call. Entry i is byte i shifted through all eight bits: for i = 1
    // the set bit reaches the top after seven shifts and the eighth leaves 0x04C11DB7.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Why the bytes are not one whole, undamaged Ogg stream, or nullopt when they are.
std::optional<std::string> page_fault(std::span<const std::uint8_t> b) {
    if (b.empty()) return std::string("the file is empty");
    std::size_t at = 0;
    bool ended = false;
    for (int page = 1; at < b.size(); ++page) {
        std::string which = "page " + std::to_string(page);
        // The length test comes first, so a tail shorter than four bytes is never indexed.
        if (b.size() - at < 4 || b[at] != 'O' || b[at + 1] != 'g' || b[at + 2] != 'g' ||
            b[at + 3] != 'S')
            return page == 1
                       ? "no Ogg page at the start"
                       : "bytes after page " + std::to_string(page - 1) + " are not an Ogg page";
        if (b.size() - at < kPageHeader) return which + " is cut off";
        if (b[at + 4] != 0) return which + " has an unknown Ogg version";
        std::size_t segments = b[at + 26];
        if (b.size() - at < kPageHeader + segments) return which + " is cut off";
        // The segment lengths add up to the body: 255, 255 and 10 give 520 bytes, so the page
        // spans 27 + 3 + 520 = 550.
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += b[at + kPageHeader + i];
        std::size_t size = kPageHeader + segments + body;
        if (b.size() - at < size) return which + " is cut off";
        auto bytes = b.subspan(at, size);
        // The stored checksum is little-endian, lowest byte first.
        std::uint32_t stored = std::uint32_t(bytes[22]) | (std::uint32_t(bytes[23]) << 8) |
                               (std::uint32_t(bytes[24]) << 16) | (std::uint32_t(bytes[25]) << 24);
        if (page_checksum(bytes) != stored) return which + " is damaged (checksum mismatch)";
        ended = (bytes[5] & kEndOfStream) != 0;
        at += size;
        // Checking stops at the page flagged as last; bytes after it are not looked at here.
        if (ended) break;
    }
    if (!ended) return std::string("the stream stops before its last page (truncated)");
    return std::nullopt;
}

// Lets unique_ptr close the decoder on every return path of parse_ogg.
struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

AudioClip parse_ogg(std::string name, std::span<const std::uint8_t> bytes,
                    std::string_view origin) {
    // Moves the name into the empty clip, so it may run only once per parse; each use is a return.
    auto refuse = [&](const std::string& why) {
        log_error("audio: " + std::string(origin) + " is not a playable Ogg Vorbis file (" + why +
                  "); its clip is empty");
        return AudioClip(std::move(name), AudioClip::kDefaultSampleRate, 1, {});
    };
    // Checked before anything else, which also bounds the size that is cast to int for the
    // decoder.
    if (bytes.size() > kMaxSoundFileBytes) return refuse("larger than 32 MiB");
    if (auto fault = page_fault(bytes)) return refuse(*fault);

    int error = 0;
    std::unique_ptr<stb_vorbis, Closer> vorbis(
        stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr));
    if (!vorbis) return refuse("no Vorbis stream, decoder error " + std::to_string(error));
    stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > kMaxOggChannels)
        return refuse(std::to_string(info.channels) + " channels (1 to 8 play)");
    if (info.sample_rate < 1 || info.sample_rate > 768000)
        return refuse("sample rate " + std::to_string(info.sample_rate) + " Hz is out of range");
    // This is the length the stream declares, tested before any decoding work. The loop below
    // counts the samples that really come out.
    double seconds =
        double(stb_vorbis_stream_length_in_samples(vorbis.get())) / double(info.sample_rate);
    if (seconds > kMaxOggSeconds) return refuse("longer than 10 minutes");

    std::vector<std::int16_t> samples;
    std::vector<short> chunk(std::size_t(4096 * info.channels));
    // Counted in samples over all channels: ten minutes of 48000 Hz stereo is 600 x 48000 x 2 =
    // 57,600,000.
    auto limit = std::size_t(kMaxOggSeconds * info.sample_rate) * std::size_t(info.channels);
    for (;;) {
        // The call takes the buffer size in shorts but returns frames per channel, so a full
        // stereo chunk is 8192 shorts and 4096 frames.
        int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), info.channels,
                                                              chunk.data(), int(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
        // Tested after each chunk, so memory grows past the limit by one chunk at most.
        if (samples.size() > limit) return refuse("longer than 10 minutes");
    }
    // The loop ends the same way at the end of the stream and at a fault; the error code tells
    // them apart. Needing more data counts as a normal end, since page_fault has already found the
    // last page.
    error = stb_vorbis_get_error(vorbis.get());
    if (error != VORBIS__no_error && error != VORBIS_need_more_data)
        return refuse("damaged audio data, decoder error " + std::to_string(error));
    if (samples.empty()) return refuse("no audio in the stream");
    return AudioClip(std::move(name), int(info.sample_rate), info.channels, std::move(samples));
}

// The clip is named after the file without folder or extension, so sounds/jump.ogg gives "jump";
// the full path appears only in log lines.
AudioClip load_ogg(const std::filesystem::path& path) {
    std::string why;
    auto bytes = read_sound_bytes(path, why);
    if (!bytes) {
        log_error("audio: cannot read " + path.string() + " (" + why + "); its clip is empty");
        return AudioClip(path.stem().string(), AudioClip::kDefaultSampleRate, 1, {});
    }
    return parse_ogg(path.stem().string(), *bytes, path.string());
}

}  // namespace engine
