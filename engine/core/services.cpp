/*
 * Converts civil date-times to and from seconds by pure calendar arithmetic, and builds the wall
 * clock on that: a base reading plus the real ticks since then plus an offset. The random helpers
 * all draw from Random::next, so the order and number of calls determine the results. Network
 * names are mapped both ways through one switch.
 */
#include "engine/core/services.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/time.h"

namespace engine {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(int y, int m, int d) {
    // Counts years from March, so that a leap day falls at the end of its year.
    y -= m <= 2;
    // Rounds down for negative years too; an era is 400 years, or 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // March is month 0 here, and (153 * month + 2) / 5 gives the days before it: 31 for April, 306
    // for January.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 gives 584388 and doe is 135080; their sum is 719468, so the result is
    // 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

bool read_int(std::string_view text, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) return false;
    // from_chars would accept a minus sign and stop quietly at a later non-digit, so each
    // character is checked first.
    for (std::size_t i = pos; i < pos + len; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + pos, text.data() + pos + len, out);
    return true;
}

int days_in_month(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // m must be 1 to 12, as it indexes the table; parse tests the month before calling.
    return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

std::optional<DateTime> DateTime::parse(std::string_view text) {
    DateTime t;
    // The length is tested first, which makes the fixed positions below valid to read.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!read_int(text, 0, 4, t.year) || !read_int(text, 5, 2, t.month) ||
        !read_int(text, 8, 2, t.day) || !read_int(text, 11, 2, t.hour) ||
        !read_int(text, 14, 2, t.minute) || !read_int(text, 17, 2, t.second))
        return std::nullopt;
    // The time fields need no lower bound, since read_int accepts digits only.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string DateTime::format() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::int64_t DateTime::to_seconds() const {
    return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::from_seconds(std::int64_t seconds) {
    // Rounds down so that rest stays within 0 to 86399: -1 second gives day -1 and rest 86399,
    // which is 1969-12-31 23:59:59.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    std::int64_t rest = seconds - days * 86400;
    // Civil date from days since 1970-01-01.
    std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days before dividing. On the last day of an era, 146096, this is 145999 /
    // 365 = 399; without the final term it would be year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime t;
    t.day = int(doy - (153 * mp + 2) / 5 + 1);
    t.month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they add one.
    t.year = int(std::int64_t(yoe) + era * 400 + (t.month <= 2));
    t.hour = int(rest / 3600);
    t.minute = int(rest % 3600 / 60);
    t.second = int(rest % 60);
    return t;
}

DateTime system_local_now() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void WallClock::set(DateTime now, std::int64_t realtime_ticks) {
    base_seconds_ = now.to_seconds();
    base_ticks_ = realtime_ticks;
    // A new reading discards what advance() had added.
    offset_ = 0;
}

DateTime WallClock::now(std::int64_t realtime_ticks) const {
    // Integer division keeps whole seconds: 900000 ticks after the base count as 1.
    return DateTime::from_seconds(base_seconds_ + offset_ +
                                  (realtime_ticks - base_ticks_) / kTicksPerSecond);
}

float Random::value() {
    // Keeps 24 bits, which a float holds exactly, so the largest result stays below 1; all 32 bits
    // could round up to 1.
    return float(next() >> 8) * (1.0f / 16777216.0f);
}

int Random::range(int low, int high_exclusive) {
    // An empty range draws nothing, so the generator's state does not move.
    if (high_exclusive <= low) return low;
    // Widened first, because the distance between two ints can overflow an int.
    std::uint64_t span = std::uint64_t(std::int64_t(high_exclusive) - low);
    // Rejection sampling keeps the result unbiased and the same on every platform.
    std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t r;
    // With a span of 10 the limit is 4294967290, so the six highest draws are thrown away and
    // another is taken.
    do r = next();
    while (r >= limit);
    return int(std::int64_t(low) + std::int64_t(r % span));
}

float Random::range(float low, float high) {
    return low + (high - low) * value();
}

std::string_view network_name(Network network) {
    switch (network) {
        case Network::none:
            return "none";
        case Network::carrier:
            return "carrier";
        case Network::lan:
            return "lan";
    }
    return "none";
}

std::optional<Network> parse_network(std::string_view text) {
    // Matches against network_name, so the spelling must be exact and both directions stay in
    // step.
    for (Network n : {Network::none, Network::carrier, Network::lan})
        if (network_name(n) == text) return n;
    return std::nullopt;
}

}  // namespace engine
