// Reading the front end's settings file, strictly and part by part (see frontend_content.h).
#include "game/frontend/scene/frontend_content.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "game/common/content_dir.h"

namespace game::frontend {

namespace {

using engine::json::at;
using engine::json::fail;
using engine::json::FormatError;
using engine::json::Json;

// What the game falls back to for a part the file lacks or gets wrong.
FrontendContent built_in() {
    FrontendContent c;
    c.bus_prices = {0, 1500, 3500, 6000};
    return c;
}

MenuLinks links(const Json& j, const std::string& w) {
    engine::json::require_object(
        j, w, {"store_page", "developer_page", "cross_promotion", "privacy_policy"});
    auto page = [&](const char* key) {
        return engine::json::text(engine::json::required(j, key, w), at(w, key));
    };
    return {page("store_page"), page("developer_page"), page("cross_promotion"),
            page("privacy_policy")};
}

PromotionLinks promotions(const Json& j, const std::string& w) {
    const Json& l = engine::json::list(j, w);
    PromotionLinks out;
    if (l.size() != out.size()) fail(w, "expected five addresses");
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = engine::json::text(l[i], at(w, i));
    return out;
}

std::array<int, kBuses> bus_prices(const Json& j, const std::string& w) {
    const Json& l = engine::json::list(j, w);
    std::array<int, kBuses> out{};
    if (l.size() != out.size()) fail(w, "expected four prices");
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!l[i].is_number_integer() || l[i].get<long long>() < 0 ||
            l[i].get<long long>() > 1000000000)
            fail(at(w, i), "expected a whole number of cash from 0");
        out[i] = l[i].get<int>();
    }
    return out;
}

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

FrontendContent parse_frontend_content(std::string_view json, std::string_view source) {
    FrontendContent c = built_in();
    std::string fault;
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fault = root.is_discarded() ? "not JSON" : "the file: expected an object";
    } else {
        try {
            engine::json::require_object(root, "the file",
                                         {"comment", "links", "promotions", "bus_prices"});
        } catch (const FormatError& e) {
            fault = e.what();
        }
        read_part(root, "links", c.links, &links, fault);
        read_part(root, "promotions", c.promotions, &promotions, fault);
        read_part(root, "bus_prices", c.bus_prices, &bus_prices, fault);
    }
    if (!fault.empty()) engine::log_error("scene: " + std::string(source) + ": " + fault);
    return c;
}

FrontendContent load_frontend_content(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::json::read_file(file);
    if (!text) {
        engine::log_error("scene: " + file.string() + ": cannot be read");
        return built_in();
    }
    return parse_frontend_content(*text, file.string());
}

std::filesystem::path frontend_content_file() {
    return content_dir() / "frontend" / "frontend.json";
}

}  // namespace game::frontend
