// Reading the front end's settings file, strictly and part by part (see frontend_content.h).
#include "game/scenes/frontend_content.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace game::frontend {

namespace {

using engine::json::at;
using engine::json::fail;
using engine::json::FormatError;
using engine::json::Json;

// What the game falls back to for a part the file lacks or gets wrong.
FrontendContent built_in() {
    // Only the buses get values here; links and promotions keep the defaults of their own types.
    FrontendContent c;
    c.buses = {{{"City Hopper", 0, {0.95f, 0.78f, 0.12f, 1}, {0.15f, 0.25f, 0.6f, 1}},
                {"Metro Liner", 1500, {0.2f, 0.55f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}},
                {"Coastal Express", 3500, {0.85f, 0.22f, 0.2f, 1}, {0.98f, 0.85f, 0.3f, 1}},
                {"Mountain Cruiser", 6000, {0.2f, 0.62f, 0.35f, 1}, {0.1f, 0.1f, 0.12f, 1}}}};
    return c;
}

// Takes exactly three numbers from 0 to 1; alpha is not read and stays 1. A fault names the entry:
// [0.2, 1.5, 0] is refused at index 1.
engine::Color colour(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) fail(where, "expected a colour [r, g, b]");
    engine::Color c{0, 0, 0, 1};
    float* parts[3] = {&c.r, &c.g, &c.b};
    for (std::size_t i = 0; i < 3; ++i) {
        *parts[i] = engine::json::number(j[i], at(where, i));
        if (*parts[i] < 0 || *parts[i] > 1) fail(at(where, i), "expected 0 to 1");
    }
    return c;
}

MenuLinks links(const Json& j, const std::string& w) {
    engine::json::require_object(
        j, w, {"store_page", "developer_page", "cross_promotion", "privacy_policy"});
    auto page = [&](const char* key) {
        return engine::json::text(engine::json::required(j, key, w), at(w, key));
    };
    // The values are matched by position, so this order has to follow the fields of MenuLinks.
    return {page("store_page"), page("developer_page"), page("cross_promotion"),
            page("privacy_policy")};
}

PromotionLinks promotions(const Json& j, const std::string& w) {
    const Json& l = engine::json::list(j, w);
    PromotionLinks out;
    // The count comes from the array type, while the message spells it out; a change of size needs
    // both.
    if (l.size() != out.size()) fail(w, "expected five addresses");
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = engine::json::text(l[i], at(w, i));
    return out;
}

std::array<BusLook, kBuses> buses(const Json& j, const std::string& w) {
    const Json& l = engine::json::list(j, w);
    std::array<BusLook, kBuses> out;
    if (l.size() != out.size()) fail(w, "expected four buses");
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::string b = at(w, i);
        engine::json::require_object(l[i], b, {"name", "price", "body", "stripe"});
        const Json& price = engine::json::required(l[i], "price", b);
        // The type test comes first because get would throw on a string. 1500.0 is refused as it
        // is not stored as an integer, and the upper limit keeps the later conversion to int
        // within 32 bits.
        if (!price.is_number_integer() || price.get<long long>() < 0 ||
            price.get<long long>() > 1000000000)
            fail(at(b, "price"), "expected a whole number of cash from 0");
        out[i] = {engine::json::text(engine::json::required(l[i], "name", b), at(b, "name")),
                  price.get<int>(), colour(engine::json::required(l[i], "body", b), at(b, "body")),
                  colour(engine::json::required(l[i], "stripe", b), at(b, "stripe"))};
    }
    return out;
}

// Parses one part and assigns it only when the whole part is good, so a format fault leaves the
// earlier value of `out` untouched. One bad colour in the third bus therefore keeps all four
// built-in buses, while links and promotions still come from the file. Only the first fault is
// kept, since a later one finds `fault` already filled.
template <class T>
void read_part(const Json& root, const char* key, T& out,
               T (*parse)(const Json&, const std::string&), std::string& fault) {
    try {
        auto it = root.find(key);
        if (it == root.end()) fail(key, "missing");
        out = parse(*it, key);
    } catch (const FormatError& e) {
        if (fault.empty()) fault = e.what();
    }
}

}  // namespace

// Starts from the built-in content and overwrites it part by part, so the caller gets a usable
// result even from broken text. However many parts fail, at most one line is logged, with the
// first fault found.
FrontendContent parse_frontend_content(std::string_view json, std::string_view source) {
    FrontendContent c = built_in();
    std::string fault;
    // With the last argument false, a syntax error comes back as a discarded value instead of an
    // exception, which the next test relies on.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fault = root.is_discarded() ? "not JSON" : "the file: expected an object";
    } else {
        // Caught separately from the parts: a fault in the top-level check is recorded, and the
        // three parts below are still read.
        try {
            engine::json::require_object(root, "the file",
                                         {"comment", "links", "promotions", "buses"});
        } catch (const FormatError& e) {
            fault = e.what();
        }
        read_part(root, "links", c.links, &links, fault);
        read_part(root, "promotions", c.promotions, &promotions, fault);
        read_part(root, "buses", c.buses, &buses, fault);
    }
    if (!fault.empty()) engine::log_error("scene: " + std::string(source) + ": " + fault);
    return c;
}

// An unreadable file gives the built-in content and its own log line; the parser is not reached.
FrontendContent load_frontend_content(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::json::read_file(file);
    if (!text) {
        engine::log_error("scene: " + file.string() + ": cannot be read");
        return built_in();
    }
    return parse_frontend_content(*text, file.string());
}

std::filesystem::path frontend_content_file() {
    return std::filesystem::path(BUSGAME_CONTENT_DIR) / "frontend" / "frontend.json";
}

}  // namespace game::frontend
