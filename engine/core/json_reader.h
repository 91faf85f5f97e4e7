// Strict reading of JSON content files: each helper checks one value and throws FormatError
// naming where it is ("levels[3].triggers[2]") and what is wrong, so a reader can reject a whole
// file or section with one clear log line. Every content reader parses with parse() and words its
// line with located(): "city.json:3:14: not JSON: ..." or "city.json: levels[3].label: ...".
#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
// A whole number that fits an int.
int whole(const Json& j, const std::string& where);
std::string text(const Json& j, const std::string& where);

// The whole file, or nullopt when it cannot be read: missing, not a regular file (a named pipe
// or a folder is refused at once), or larger than the text-file cap (see file_io.h); `why` says
// which.
std::optional<std::string> read_file(const std::filesystem::path& file);
std::optional<std::string> read_file(const std::filesystem::path& file, std::string& why);

// Reads a content file part by part: a part whose reading throws FormatError is left out, and the
// file's first fault is kept for the one error line "scene: <located fault>" that report() writes.
class SectionReader {
public:
    explicit SectionReader(std::string source) : source_(std::move(source)) {}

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

private:
    std::string source_;
    std::string first_fault_;
};

// The section `key` of the file's root object; a missing one fails with its name.
const Json& section(const Json& root, const char* key);

// A list section: each element read on its own, a faulty one left out.
template <class F>
void read_list(SectionReader& r, const Json& root, const char* key, F&& parse) {
    const Json* items = nullptr;
    r.read([&] { items = &list(section(root, key), key); });
    if (!items) return;
    for (std::size_t i = 0; i < items->size(); ++i) r.read([&] { parse((*items)[i], at(key, i)); });
}

}  // namespace engine::json
