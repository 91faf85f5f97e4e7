// Strict reading of JSON content files, the one path every content reader takes. Each helper
// checks one value and throws FormatError naming where it is ("levels[3].triggers[2]") and what is
// wrong, so a reader can reject a whole part of a file with one clear log line. A file's faults are
// written under the tag "content:": "content: city.json:3:14: not JSON: ..." for a fault in the
// text, "content: city.json: levels[3].label: ..." for one in its structure.
//
// Every count, size, distance and coordinate a file gives has a documented range; a value outside
// it is not a fault but one warning line, "content: <file>: <place>: value N outside A…B, using D",
// and the reader goes on with D (the usual value, or for a coordinate the nearest end).
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::json {

using Json = nlohmann::json;

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A fault at a place in the text: line and column counted from 1.
    FormatError(const std::string& what, int line, int column)
        : std::runtime_error(what), line_(line), column_(column) {}
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_ = 0;
    int column_ = 0;
};

// The whole text of a file; text that is not JSON throws FormatError at its line and column.
Json parse(std::string_view text);
// The one line for a file's fault: "<source>:<line>:<column>: <what>" for a fault in its text,
// "<source>: <what>" for one in its structure (the what names the place).
std::string located(std::string_view source, const FormatError& error);

[[noreturn]] void fail(const std::string& where, const std::string& what);

// The place of a member or an element below `where` (an empty `where` is the file itself).
std::string at(const std::string& where, std::string_view key);
std::string at(const std::string& where, std::size_t index);

// An object holding no keys but `keys`.
void require_object(const Json& j, const std::string& where,
                    std::initializer_list<std::string_view> keys);
const Json& required(const Json& j, std::string_view key, const std::string& where);
const Json& list(const Json& j, const std::string& where);
// A finite number that fits a float.
float number(const Json& j, const std::string& where);
// A number above 0.
float positive(const Json& j, const std::string& where);
// A whole number that fits an int.
int whole(const Json& j, const std::string& where);
std::string text(const Json& j, const std::string& where);
bool flag(const Json& j, const std::string& where);

// The whole file, or nullopt when it cannot be read: missing, not a regular file (a named pipe
// or a folder is refused at once), or larger than the text-file cap (see file_io.h); `why` says
// which.
std::optional<std::string> read_file(const std::filesystem::path& file);
std::optional<std::string> read_file(const std::filesystem::path& file, std::string& why);
// The whole content file, or nullopt and the error line "content: <file>: cannot be read: <why>".
std::optional<std::string> read_content(const std::filesystem::path& file);

// The range a content number must lie in, and what the reader takes instead of a value outside
// it: `usual`, or with no usual value the nearest end of the range.
struct Range {
    double lowest = 0, highest = 0;
    std::optional<double> usual;
};

// Reads a content file part by part: a part whose reading throws FormatError is left out, and the
// file's first fault is kept for the one error line "content: <located fault>" that report()
// writes. Values outside their range are each one warning line at once.
class SectionReader {
public:
    explicit SectionReader(std::string source) : source_(std::move(source)) {}
    const std::string& source() const { return source_; }

    template <class F>
    void read(F&& body) {
        try {
            body();
        } catch (const FormatError& e) {
            note(e);
        }
    }
    void note(const FormatError& fault) {
        if (first_fault_.empty()) first_fault_ = located(source_, fault);
    }
    void report() const;
    bool faulty() const { return !first_fault_.empty(); }

    // The file's root object holding no keys but `keys` (an unknown key is a fault, the object
    // still read); nullopt when the text is not JSON or not an object.
    std::optional<Json> open(std::string_view text, std::initializer_list<std::string_view> keys);

    // A number, or a whole number, inside `range`.
    float number(const Json& j, const std::string& where, const Range& range);
    int whole(const Json& j, const std::string& where, const Range& range);
    // The same for the member `key` of the object `j` at `where`, which must have it.
    float field(const Json& j, const char* key, const std::string& where, const Range& range);
    int whole_field(const Json& j, const char* key, const std::string& where, const Range& range);
    // How many of a list's elements to read: all of them, or `count.usual` (else its highest)
    // when there are more than `count.highest`; fewer than `count.lowest` is a fault.
    std::size_t count(const Json& list, const std::string& where, const Range& count);
    // A ground point [x, z] (y = 0), each coordinate inside `coordinate`.
    Vec3 point(const Json& j, const std::string& where, const Range& coordinate);
    // A list of such points, as many as `count` allows.
    std::vector<Vec3> polyline(const Json& j, const std::string& where, const Range& count,
                               const Range& coordinate);

private:
    // The warning for a value outside its range; returns what is used instead.
    double outside(const Json& j, const std::string& where, const Range& range, double value);
    std::string source_;
    std::string first_fault_;
};

// The section `key` of the file's root object; a missing one fails with its name.
const Json& section(const Json& root, const char* key);

// A list section: each element read on its own, a faulty one left out; no more than `count`
// allows.
template <class F>
void read_list(SectionReader& r, const Json& root, const char* key, const Range& count, F&& parse) {
    const Json* items = nullptr;
    std::size_t n = 0;
    r.read([&] {
        items = &list(section(root, key), key);
        n = r.count(*items, key, count);
    });
    if (!items) return;
    for (std::size_t i = 0; i < n; ++i) r.read([&] { parse((*items)[i], at(key, i)); });
}

}  // namespace engine::json
