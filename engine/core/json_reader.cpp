#include "engine/core/json_reader.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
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
        std::size_t column_at = reason.find("column ");
        std::size_t colon = reason.find(": ", column_at == std::string::npos ? 0 : column_at);
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
        throw FormatError("not JSON: " + reason, line, int(end - line_start) + 1);
    } catch (const Json::exception& e) {
        // A number too large for a double, say: the library names no place for it.
        std::string reason = e.what();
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

void require_object(const Json& j, const std::string& where,
                    std::initializer_list<std::string_view> keys) {
    if (!j.is_object()) fail(where.empty() ? "the file" : where, "expected an object");
    for (const auto& item : j.items()) {
        bool known = false;
        for (std::string_view k : keys) known = known || item.key() == k;
        if (!known) fail(at(where, item.key()), "unknown key");
    }
}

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
    if (std::abs(v) > double(std::numeric_limits<float>::max())) fail(where, "out of range");
    return float(v);
}

int whole(const Json& j, const std::string& where) {
    if (!j.is_number_integer()) fail(where, "expected a whole number");
    constexpr auto lowest = std::numeric_limits<int>::min(),
                   highest = std::numeric_limits<int>::max();
    bool fits = j.is_number_unsigned()
                    ? j.get<std::uint64_t>() <= std::uint64_t(highest)
                    : j.get<std::int64_t>() >= lowest && j.get<std::int64_t>() <= highest;
    if (!fits)
        fail(where,
             "out of range (" + std::to_string(lowest) + " to " + std::to_string(highest) + ")");
    return int(j.get<std::int64_t>());
}

std::string text(const Json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a string");
    return j.get<std::string>();
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::string why;
    return read_file(file, why);
}

std::optional<std::string> read_file(const std::filesystem::path& file, std::string& why) {
    return read_whole_file(file, why);
}

void SectionReader::report() const {
    if (!first_fault_.empty()) log_error("scene: " + first_fault_);
}

const Json& section(const Json& root, const char* key) {
    auto it = root.find(key);
    if (it == root.end()) fail(key, "missing");
    return *it;
}

}  // namespace engine::json
