// The profile's fixed lists: the country values stored in "flagname" with the index of their
// flag picture and of their name label, and the avatar values stored in "pic". The pictures and
// labels are lists of the scene; these indices are what the code relies on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/utf8.h"

namespace game::profile {

struct Country {
    std::string_view value;
    int flag;                // into the flag picture lists
    int label;               // into the editor's country-name labels
    std::string_view shown;  // the name the player reads
};

// "None" has flag picture 9 and label 10: label 9 is never shown.
inline constexpr std::array<Country, 10> kCountries = {{
    {"Turkey", 0, 0, "Turkey"},
    {"Pak", 1, 1, "Pakistan"},
    {"Indonasia", 2, 2, "Indonesia"},
    {"India", 3, 3, "India"},
    {"Colombia", 4, 4, "Colombia"},
    {"Philp", 5, 5, "Philippines"},
    {"Maxico", 6, 6, "Mexico"},
    {"US", 7, 7, "United States"},
    {"Brazil", 8, 8, "Brazil"},
    {"None", 9, 10, "None"},
}};

// Avatar k ("image" + k, k from 1 to 6) uses index k - 1.
inline constexpr std::array<std::string_view, 6> kAvatars = {"image1", "image2", "image3",
                                                             "image4", "image5", "image6"};

inline const Country* country(std::string_view value) {
    for (const Country& c : kCountries)
        if (c.value == value) return &c;
    return nullptr;
}

inline std::optional<int> avatar_index(std::string_view value) {
    for (std::size_t k = 0; k < kAvatars.size(); ++k)
        if (kAvatars[k] == value) return int(k);
    return std::nullopt;
}

// A name has at least one letter that is not a blank and at most kNameLetters letters (code
// points). A name the game cannot take is refused with the reason the player reads, never cut.
inline constexpr std::size_t kNameLetters = 16;

inline bool blank(std::string_view name) {
    return name.find_first_not_of(" \t") == std::string_view::npos;
}

// The reason `name` is refused, or "" when it is taken. A blank name is taken where it means
// "keep the name I have" (`blank_keeps`).
inline std::string name_refusal(std::string_view name, bool blank_keeps) {
    if (blank(name)) return blank_keeps ? "" : "Type your name";
    if (engine::ui::first_code_points(name, kNameLetters).size() < name.size())
        return "A name has at most " + std::to_string(kNameLetters) + " letters";
    return "";
}

}  // namespace game::profile
