// The device and world services that game code asks instead of the platform: the local
// wall-clock date-time, the seeded random generator and what the device reports (memory,
// network reachability, whether it is a mobile device). Each can be overridden from the command
// line and from scenarios; nothing else in the game reads the system clock.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace engine {

// A local civil date-time, second resolution, no time zone.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // "YYYY-MM-DD HH:MM:SS"; nullopt for anything else or an impossible date.
    static std::optional<DateTime> parse(std::string_view text);
    std::string format() const;
    // Seconds since 1970-01-01 00:00:00 of the same calendar (no zone arithmetic).
    std::int64_t to_seconds() const;
    static DateTime from_seconds(std::int64_t seconds);
    DateTime plus_seconds(std::int64_t seconds) const {
        return from_seconds(to_seconds() + seconds);
    }
    auto operator<=>(const DateTime&) const = default;
};

// The system's local date-time now. Only the wall clock's start-up reading calls this.
DateTime system_local_now();

// The local wall clock: a reading taken at some point of real game time, advancing with it.
class WallClock {
public:
    void set(DateTime now, std::int64_t realtime_ticks);
    void advance(std::int64_t seconds) { offset_ += seconds; }
    DateTime now(std::int64_t realtime_ticks) const;

private:
    std::int64_t base_seconds_ = 0;
    std::int64_t base_ticks_ = 0;
    std::int64_t offset_ = 0;
};

// The game's only source of randomness. Same seed, same sequence, on every platform.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    std::uint32_t next() { return std::uint32_t(engine_()); }
    // Uniform in [0, 1).
    float value();
    // Uniform integer in [low, high_exclusive); low when the range is empty.
    int range(int low, int high_exclusive);
    // Uniform in [low, high].
    float range(float low, float high);

private:
    std::mt19937 engine_;
};

enum class Network { none, carrier, lan };

std::string_view network_name(Network network);
std::optional<Network> parse_network(std::string_view text);

struct Device {
    int ram_mb = 4096;
    Network network = Network::lan;
    bool mobile = false;
};

}  // namespace engine
