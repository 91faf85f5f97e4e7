// Any bytes as a WAV file: a clip, or an empty clip and one log line; never a crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/wav.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AudioClip clip = engine::parse_wav("fuzz", std::span(data, size), "fuzz.wav");
    engine::Log::instance().clear();
    return 0;
}
