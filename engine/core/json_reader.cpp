#include "engine/core/json_reader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::json {

void fail(const std::string& where, const std::string& what) {
    throw FormatError(where + ": " + what);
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
    float v = j.get<float>();
    if (!std::isfinite(v)) fail(where, "not a finite number");
    return v;
}

std::string text(const Json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a string");
    return j.get<std::string>();
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace engine::json
