/*
 * Turns JSON text into checked values. The free helpers test one value each and throw FormatError
 * through fail, with a place that callers extend by calling at as they go deeper. SectionReader
 * wraps the same helpers: its read catches the fault of one part so that the next can still be
 * read, and its number methods swap an out-of-range value for a usable one with a warning. Its
 * first fault stays unlogged until report is called.
 */
#include "engine/core/json_reader.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>

namespace engine::json {

void fail(const std::string& where, const std::string& what) {
    throw FormatError(where + ": " + what);
}

Json parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and may point one past the end of the text.
        std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        int line = 1;
        std::size_t line_start = 0;
        for (std::size_t i = 0; i < end; ++i)
            if (text[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
        std::string reason = e.what();
        // The library's message carries its own position, which would repeat ours; the text after
        // the first ": " following "column " is kept. If there is no such mark, the message stays
        // whole.
        std::size_t column_at = reason.find("column ");
        std::size_t colon = reason.find(": ", column_at == std::string::npos ? 0 : column_at);
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
        throw FormatError("not JSON: " + reason, line, int(end - line_start) + 1);
    } catch (const Json::exception& e) {
        // A number too large for a double, say: the library names no place for it.
        std::string reason = e.what();
        // Drops the library's bracketed error tag from the front of the message.
        std::size_t bracket = reason.find("] ");
        if (bracket != std::string::npos) reason = reason.substr(bracket + 2);
        throw FormatError("not JSON: " + reason);
    }
}

std::string located(std::string_view source, const FormatError& error) {
    if (error.line() > 0)
        return std::string(source) + ":" + std::to_string(error.line()) + ":" +
               std::to_string(error.column()) + ": " + error.what();
    return std::string(source) + ": " + error.what();
}

std::string at(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string at(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// Refuses unknown keys but does not ask for the listed ones to be present; that is left to
// required.
void require_object(const Json& j, const std::string& where,
                    std::initializer_list<std::string_view> keys) {
    if (!j.is_object()) fail(where.empty() ? "the file" : where, "expected an object");
    for (const auto& item : j.items()) {
        bool known = false;
        for (std::string_view k : keys) known = known || item.key() == k;
        if (!known) fail(at(where, item.key()), "unknown key");
    }
}

// The result refers into `j`, so `j` must outlive it. A value that is not an object has no members
// to find and is also reported as missing.
const Json& required(const Json& j, std::string_view key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) fail(at(where, key), "missing");
    return *it;
}

const Json& list(const Json& j, const std::string& where) {
    if (!j.is_array()) fail(where, "expected a list");
    return j;
}

float number(const Json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number");
    double v = j.get<double>();
    if (!std::isfinite(v)) fail(where, "not a finite number");
    // Tested while still a double, because converting a value beyond the float range is undefined.
    // 1e39 is refused here.
    if (std::abs(v) > double(std::numeric_limits<float>::max())) fail(where, "out of range");
    return float(v);
}

int whole(const Json& j, const std::string& where) {
    if (!j.is_number_integer()) fail(where, "expected a whole number");
    constexpr auto lowest = std::numeric_limits<int>::min(),
                   highest = std::numeric_limits<int>::max();
    // Each sign is compared in its own stored type. Read as signed, 18446744073709551615 would
    // turn into -1 and seem to fit.
    bool fits = j.is_number_unsigned()
                    ? j.get<std::uint64_t>() <= std::uint64_t(highest)
                    : j.get<std::int64_t>() >= lowest && j.get<std::int64_t>() <= highest;
    if (!fits)
        fail(where,
             "out of range (" + std::to_string(lowest) + " to " + std::to_string(highest) + ")");
    return int(j.get<std::int64_t>());
}

float positive(const Json& j, const std::string& where) {
    // The test follows the narrowing to float, so 1e-60, which becomes 0, is refused too.
    float v = number(j, where);
    if (v <= 0) fail(where, "expected a number above 0");
    return v;
}

std::string text(const Json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a string");
    return j.get<std::string>();
}

bool flag(const Json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, "expected true or false");
    return j.get<bool>();
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::string why;
    return read_file(file, why);
}

std::optional<std::string> read_file(const std::filesystem::path& file, std::string& why) {
    return read_whole_file(file, why);
}

// An empty file gives an empty string, not nullopt, so callers must test the optional and not the
// text.
std::optional<std::string> read_content(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> text = read_file(file, why);
    if (!text) log_error("content: " + file.string() + ": cannot be read: " + why);
    return text;
}

namespace {

std::string shown(double v) {
    std::ostringstream out;
    // Ten significant digits keep 10000000 from being printed as 1e+07 in warnings, and 0.1 stays
    // "0.1".
    out << std::setprecision(10) << v;
    return out.str();
}

}  // namespace

void SectionReader::report() const {
    if (!first_fault_.empty()) log_error("content: " + first_fault_);
}

std::optional<Json> SectionReader::open(std::string_view text,
                                        std::initializer_list<std::string_view> keys) {
    std::optional<Json> root;
    // A parse fault is noted by read and leaves `root` empty, which is how the next line learns of
    // it.
    read([&] { root = parse(text); });
    if (!root) return std::nullopt;
    if (!root->is_object()) {
        note(FormatError("the file: expected an object"));
        return std::nullopt;
    }
    // This throws inside read after `root` is set, so an unknown key is noted and the object is
    // still returned.
    read([&] { require_object(*root, "", keys); });
    return root;
}

double SectionReader::outside(const Json& j, const std::string& where, const Range& range,
                              double value) {
    // For a range of 0 to 10 and a value of 12, a usual value of 5 gives 5, and none gives 10. The
    // clamp is evaluated even when a usual value exists, so lowest must not exceed highest.
    double used = range.usual.value_or(std::clamp(value, range.lowest, range.highest));
    log_warning("content: " + source_ + ": " + where + ": value " + j.dump() + " outside " +
                shown(range.lowest) + "…" + shown(range.highest) + ", using " + shown(used));
    return used;
}

float SectionReader::number(const Json& j, const std::string& where, const Range& range) {
    if (!j.is_number()) fail(where, "expected a number");
    double v = j.get<double>();
    // This must come before the range test: NaN compares false with both ends and would pass it.
    if (!std::isfinite(v)) fail(where, "not a finite number");
    if (v < range.lowest || v > range.highest) v = outside(j, where, range, v);
    return float(v);
}

int SectionReader::whole(const Json& j, const std::string& where, const Range& range) {
    if (!j.is_number_integer()) fail(where, "expected a whole number");
    // Comparing as double lets integers too big for int reach the range test. The range and its
    // usual value must fit an int, as the cast below has no check of its own.
    double v =
        j.is_number_unsigned() ? double(j.get<std::uint64_t>()) : double(j.get<std::int64_t>());
    if (v < range.lowest || v > range.highest) v = outside(j, where, range, v);
    return int(v);
}

float SectionReader::field(const Json& j, const char* key, const std::string& where,
                           const Range& range) {
    // `where` goes to required unextended because required adds the key itself when the member is
    // missing.
    return number(required(j, key, where), at(where, key), range);
}

int SectionReader::whole_field(const Json& j, const char* key, const std::string& where,
                               const Range& range) {
    return whole(required(j, key, where), at(where, key), range);
}

std::size_t SectionReader::count(const Json& items, const std::string& where, const Range& count) {
    std::size_t n = list(items, where).size();
    if (double(n) < count.lowest)
        fail(where, "expected at least " + shown(count.lowest) + " elements");
    if (double(n) <= count.highest) return n;
    // 150 elements against a highest of 100 give 100 when there is no usual value. A usual value
    // must not exceed highest, since callers index the list up to the returned number.
    auto used = std::size_t(count.usual.value_or(count.highest));
    log_warning("content: " + source_ + ": " + where + ": " + std::to_string(n) +
                " elements outside " + shown(count.lowest) + "…" + shown(count.highest) +
                ", using the first " + std::to_string(used));
    return used;
}

Vec3 SectionReader::point(const Json& j, const std::string& where, const Range& coordinate) {
    if (!j.is_array() || j.size() != 2) fail(where, "expected a point [x, z]");
    return {number(j[0], at(where, 0), coordinate), 0, number(j[1], at(where, 1), coordinate)};
}

std::vector<Vec3> SectionReader::polyline(const Json& j, const std::string& where,
                                          const Range& count, const Range& coordinate) {
    std::vector<Vec3> out;
    // The parameter `count` hides the method of that name, hence `this->`.
    std::size_t n = this->count(j, where, count);
    for (std::size_t i = 0; i < n; ++i) out.push_back(point(j[i], at(where, i), coordinate));
    return out;
}

// The root has no place of its own, so the fault names the bare key.
const Json& section(const Json& root, const char* key) {
    auto it = root.find(key);
    if (it == root.end()) fail(key, "missing");
    return *it;
}

}  // namespace engine::json
