// Reading the front end's settings file, strictly and part by part (see frontend_content.h).
#include "game/frontend/scene/frontend_content.h"

#include "engine/core/json_reader.h"
#include "game/common/content_dir.h"

namespace game::frontend {

namespace {

using engine::json::at;
using engine::json::fail;
using engine::json::Json;
using engine::json::Range;
using engine::json::SectionReader;

// A bus's price in cash (docs/content.md); one outside is moved to the nearest end.
constexpr Range kPrice{0, 1000000, {}};

// What the game falls back to for a part the file lacks or gets wrong.
FrontendContent built_in() {
    // Only the prices are set here; links and promotions keep what a default-constructed
    // FrontendContent gives them.
    FrontendContent c;
    c.bus_prices = {0, 1500, 3500, 6000};
    return c;
}

MenuLinks links(SectionReader&, const Json& j, const std::string& w) {
    engine::json::require_object(
        j, w, {"store_page", "developer_page", "cross_promotion", "privacy_policy"});
    // The key serves twice: it picks the entry, and joined to the part's path by at(w, key) it
    // names that entry in an error.
    auto page = [&](const char* key) {
        return engine::json::text(engine::json::required(j, key, w), at(w, key));
    };
    // The four values are matched to MenuLinks by position, so this order has to follow the order
    // of its fields.
    return {page("store_page"), page("developer_page"), page("cross_promotion"),
            page("privacy_policy")};
}

PromotionLinks promotions(SectionReader&, const Json& j, const std::string& w) {
    const Json& l = engine::json::list(j, w);
    PromotionLinks out;
    // The count is checked before the loop, which runs over the size of `out` and would index past
    // the end of a shorter list.
    if (l.size() != out.size()) fail(w, "expected five addresses");
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = engine::json::text(l[i], at(w, i));
    return out;
}

std::array<int, kBuses> bus_prices(SectionReader& r, const Json& j, const std::string& w) {
    const Json& l = engine::json::list(j, w);
    std::array<int, kBuses> out{};
    if (l.size() != out.size()) fail(w, "expected four prices");
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = r.whole(l[i], at(w, i), kPrice);
    return out;
}

template <class T>
void read_part(SectionReader& r, const Json& root, const char* key, T& out,
               T (*parse)(SectionReader&, const Json&, const std::string&)) {
    // `out` is assigned only after parse has returned a complete value, so a part that fails
    // midway leaves the earlier value whole: three good prices followed by a faulty fourth still
    // give 0, 1500, 3500, 6000.
    r.read([&] { out = parse(r, engine::json::section(root, key), key); });
}

}  // namespace

FrontendContent parse_frontend_content(std::string_view json, std::string_view source) {
    // Starting from the built-in values means that each part not read successfully below already
    // holds its fallback.
    FrontendContent c = built_in();
    SectionReader r{std::string(source)};
    if (std::optional<Json> root = r.open(json, {"comment", "links", "promotions", "bus_prices"})) {
        read_part(r, *root, "links", c.links, &links);
        read_part(r, *root, "promotions", c.promotions, &promotions);
        read_part(r, *root, "bus_prices", c.bus_prices, &bus_prices);
    }
    // Reached also when the root could not be opened, so that failure is reported too.
    r.report();
    return c;
}

FrontendContent load_frontend_content(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::json::read_content(file);
    // With no text to parse, the built-in content is returned directly and no SectionReader is
    // involved.
    return text ? parse_frontend_content(*text, file.string()) : built_in();
}

std::filesystem::path frontend_content_file() {
    return content_dir() / "frontend" / "frontend.json";
}

}  // namespace game::frontend
