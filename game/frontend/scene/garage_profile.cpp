// The profile parts of the menu scene. The first run's chain, on the main menu's panels:
// privacy policy (Privacy_Panel) → avatar and name (Avatar_Panel) → flag (Flag_Panel) → the
// profile manager saves, and the main menu's panel switch brings up the main panel. The
// profile editor (PlayerData), opened from the player card on the main panel: the editor's
// card slides aside as the avatar or flag chooser opens beside it. Each chooser's animator
// opens it when enabled; its "open" flag closes and reopens it afterwards.
#include <array>
#include <string>
#include <tuple>

#include "engine/anim/animator.h"
#include "engine/ui/rect_transform.h"
#include "game/common/ui_theme.h"
#include "game/frontend/PlayerData.h"
#include "game/frontend/Profile_Manager.h"
#include "game/frontend/profile_tables.h"
#include "game/frontend/scene/frontend_sprites.h"
#include "game/frontend/scene/garage_build.h"
#include "game/frontend/scene/menu_wiring.h"

namespace game::garage {

namespace {

using namespace menu_ui;
using namespace engine::ui::anchors;
using engine::GameObject;
using engine::ui::Button;
using engine::ui::Vec2;

// Shared by the choosers' scaling and the editor card's slide, so the card has made room by the
// time the chooser beside it is full size.
constexpr float kOpenSeconds = 0.3f;

// Gives names such as "avatars[3]". The callers push objects in the same loop, so the number in a
// name is also the object's index in the list field.
std::string nth(const char* field, std::size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// The object must carry a RectTransform, since the component is dereferenced without a test.
engine::ui::RectTransform& rect(GameObject& o) {
    return *o.get_component<engine::ui::RectTransform>();
}

// A picture button with its selection mark as its first child.
Button& choice(Build& b, GameObject& parent, std::string name, Vec2 at, Vec2 size,
               std::string sprite) {
    Button& pressed = b.ui.button(std::move(name), parent, at, size, "", {1, 1, 1, 1});
    pressed.game_object().get_component<engine::ui::Image>()->sprite = std::move(sprite);
    // The mark's centre sits 36 units in from the top right corner, so its 64 units cover 4 to 68
    // from each edge. It is made before callers add children of their own, which keeps it at index
    // 0.
    GameObject& mark = b.ui.panel("Highlight", pressed.game_object(), {-36, -36}, {64, 64},
                                  {0.1f, 0.1f, 0.1f, 0.85f}, kTopRight);
    // The mark lies over part of the button, so it is taken out of pointer hits and leaves that
    // corner to the button.
    mark.get_component<engine::ui::Image>()->raycast_target = false;
    b.ui.image("Tick", mark, {0, 0}, {56, 56}, "tick");
    mark.set_active(false);
    return pressed;
}

// An animator whose "open" flag blends `channel` over a short while; it holds the rest pose
// until it is enabled.
engine::Animator& opening(GameObject& o, engine::BlendChannel channel) {
    auto& animator = o.add_component<engine::Animator>();
    animator.set_clips({{}, {{"open", kOpenSeconds, true, {std::move(channel)}}}, {}});
    // The flag is set while the animator is still off, so enabling it is enough to start the
    // opening.
    animator.set_bool("open", true);
    animator.set_enabled(false);
    return animator;
}

// Changes the flag alone and never enables the animator, so a chooser that has not been opened yet
// stays in its rest pose. An empty reference is skipped.
void set_open(const engine::Ref<engine::Animator>& animator, bool open) {
    if (animator) animator->set_bool("open", open);
}

// A name field the game checks as it is typed: a name it cannot take keeps `proceed` from being
// pressed and `why` says what is wrong. The field keeps one letter over the limit, so a name too
// long is seen and refused rather than cut short without a word.
void guard_name(engine::ui::InputField& field, engine::ui::Text& why, Button& proceed,
                bool blank_keeps) {
    field.character_limit = int(profile::kNameLetters) + 1;
    why.color = colours::kWarn;
    // The check lives on in the field's listener list after this function returns, so it holds
    // references it can test instead of plain ones to elements that may be gone.
    engine::Ref<engine::ui::Text> shown = &why;
    engine::Ref<Button> pressed = &proceed;
    auto check = [shown, pressed, blank_keeps](const std::string& name) {
        std::string refusal = profile::name_refusal(name, blank_keeps);
        // An empty refusal means the name is accepted. This test comes before the string is moved
        // into the text below, because a moved-from string no longer tells. An accepted name also
        // clears the old message that way.
        if (pressed) pressed->interactable = refusal.empty();
        if (shown) shown->text = std::move(refusal);
    };
    // Run once by hand, because the listener fires only on a change: the button and the message
    // must match the starting text before anything is typed.
    check(field.text());
    field.on_value_changed.add_listener(check);
}

// ---------------------------------------------------------------- first run

void privacy_panel(Build& b, GameObject& avatar_panel) {
    GameObject& p = b.ui.panel("Privacy_Panel", b.canvas, colours::kBackdrop);
    GameObject& box = b.ui.panel("Frame", p, {0, 0}, {1300, 820});
    b.ui.text("Title", box, {0, 300}, {1100, 100}, "Before you drive", 64);
    engine::ui::Text& body = b.ui.text(
        "Text", box, {0, 70}, {1120, 300},
        "We count which buttons are pressed and which levels are played, to make the game "
        "better. Read our privacy policy to see what is kept and for how long.",
        40);
    body.alignment = engine::ui::TextAnchor::upper_center;
    // This button carries the Privacy command and no hide or show, so its wiring leaves the panel
    // up and the player can still accept.
    Button& more = b.ui.button("Privacy", box, {-260, -260}, {420, 130}, "Read more");
    more.add_persistent_listener(b.menu, "Mainmenu", "Privacy");
    Button& accept =
        b.ui.button("AcceptPolicy", box, {260, -260}, {420, 130}, "Accept", colours::kGo);
    accept.add_persistent_listener(b.menu, "Mainmenu", "AcceptPolicy");
    // The step to the next panel is wired on the button itself, beside the menu's command. The
    // avatar panel must therefore exist already, though it is still empty at this point.
    hides(accept, p);
    shows(accept, avatar_panel);
    p.set_active(false);
    b.menu.Privacy_Panel = &p;
}

void avatar_panel(Build& b, Profile_Manager& m, GameObject& p, GameObject& flag_panel) {
    // The argument is the height of the box, so the 900 here and the 900 in the size have to
    // change together.
    GameObject& box = b.ui.panel("Frame", p, {0, centre_below_banner(900)}, {1500, 900});
    b.ui.text("Title", box, {0, 360}, {1100, 100}, "Choose your driver", 64);
    m.nameInputField = &b.ui.input_field("nameInputField", box, {0, 220}, {800, 110}, "Your name");
    for (std::size_t i = 0; i < profile::kAvatars.size(); ++i) {
        // Steps of 200 from -500: index 0 stands at -500 and index 5 at 500, so six pictures of
        // 180 make a centred row with gaps of 20. A seventh, at 700, would reach 790 and pass the
        // box's edge at 750.
        Vec2 at{-500 + 200 * float(i), -20};
        Button& pick = choice(b, box, nth("avatars", i), at, {180, 180}, avatar_sprite(int(i)));
        // The loop index picks the sprite, is the command's argument and is the button's place in
        // the manager's list, so the three must keep the same order.
        pick.add_persistent_listener(m, "Profile_Manager", "SelectAvatar", int_arg(int(i)));
        pick.add_persistent_listener(b.menu, "Mainmenu", "SelectCharacter");
        m.avatars.push_back(&pick.game_object());
    }
    Button& next = b.ui.button("Next", box, {0, -300}, {420, 130}, "Next", colours::kGo);
    // Comes after both the field and the button exist, as the guard sets the button's state at
    // once. The last argument, false here, is true for the profile editor's field.
    guard_name(*m.nameInputField, b.ui.text("Name_Problem", box, {0, 130}, {900, 50}, "", 32), next,
               false);
    hides(next, p);
    shows(next, flag_panel);
    p.set_active(false);
    b.menu.Avatar_Panel = &p;
}

void flag_panel(Build& b, Profile_Manager& m, GameObject& p) {
    GameObject& box = b.ui.panel("Frame", p, {0, centre_below_banner(900)}, {1500, 900});
    b.ui.text("Title", box, {0, 360}, {1100, 100}, "Where do you drive?", 64);
    for (std::size_t i = 0; i < profile::kCountries.size(); ++i) {
        // Five to a row, with i / 5 divided as integers before the cast: index 7 is column 2 of
        // row 1, at x 0 and y -80. A third row would land at -310, on top of the Done button.
        Vec2 at{-520 + 260 * float(i % 5), 150 - 230 * float(i / 5)};
        Button& pick = choice(b, box, nth("flags", i), at, {210, 140}, flag_sprite(int(i)));
        pick.add_persistent_listener(m, "Profile_Manager", "SelectFlag", int_arg(int(i)));
        // Added after the choice is built, so the selection mark stays the button's first child.
        b.ui.text("Name", pick.game_object(), {0, -100}, {250, 50},
                  std::string(profile::kCountries[i].shown), 30);
        m.flags.push_back(&pick.game_object());
    }
    Button& done = b.ui.button("Done", box, {0, -330}, {420, 130}, "Done", colours::kGo);
    // Saving is added ahead of the menu's command, so the profile is stored before the menu
    // switches panels. Keep the two in this order.
    done.add_persistent_listener(m, "Profile_Manager", "SavePlayerInfo");
    done.add_persistent_listener(b.menu, "Mainmenu", "SelectFlag");
    hides(done, p);
    p.set_active(false);
    b.menu.Flag_Panel = &p;
}

void driver_display(Build& b, Profile_Manager& m) {
    // The garage panel's builder has to run before this one: the card pointer starts null and is
    // dereferenced here.
    GameObject& card_object = *b.driver_card;
    // The two pictures and the word "Driver" are starting contents. The manager gets pointers to
    // the elements so that it can replace them.
    m.avatarDisplayImage =
        &b.ui.image("avatarDisplayImage", card_object, {-150, 0}, {120, 120}, avatar_sprite(0));
    m.flagDisplayImage =
        &b.ui.image("flagDisplayImage", card_object, {-40, 30}, {90, 60}, flag_sprite(9));
    m.nameDisplayText =
        &b.ui.text("nameDisplayText", card_object, {80, -30}, {300, 60}, "Driver", 36);
}

// ---------------------------------------------------------------- the profile editor

void player_card(Build& b, PlayerData& d, GameObject& editor) {
    // Despite the field's name this is the whole main panel, stored by build_main_panel, which
    // must have run already. The card itself is made next, as its child.
    GameObject& main = *b.player_card;
    // Below the top banner's band: the card reaches under the banner's left end.
    GameObject& c = b.ui.panel("Player_Card", main, {40, -kBannerBand - 20}, {620, 170}, kTopLeft);
    // With the pivot at its top left corner, the position above places that corner 40 units from
    // the left edge. With a central pivot, the 620 wide card would start at -270, off the panel.
    rect(c).pivot = {0, 1};
    // The avatar's frame opens the editor for a new profile: the save button shows once every
    // choice was made. "Edit profile" opens it on the stored choices, ready to save.
    Button& open = b.ui.button("Profile", c, {-220, 0}, {140, 140}, "?", {0.25f, 0.3f, 0.42f, 1});
    shows(open, editor);
    // The pictures are stacked on one spot, hidden, and switched by index. They come after the
    // button, so a shown one covers its "?", and at 130 against 140 it leaves a rim of 5 units as
    // a frame.
    for (std::size_t i = 0; i < profile::kAvatars.size(); ++i) {
        GameObject& pic =
            b.ui.image(nth("profileimg1", i), c, {-220, 0}, {130, 130}, avatar_sprite(int(i)))
                .game_object();
        pic.set_active(false);
        b.menu.profileimg1.push_back(&pic);
    }
    for (std::size_t i = 0; i < profile::kCountries.size(); ++i) {
        GameObject& flag =
            b.ui.image(nth("profileflag1", i), c, {-90, 40}, {90, 60}, flag_sprite(int(i)))
                .game_object();
        flag.set_active(false);
        b.menu.profileflag1.push_back(&flag);
    }
    d.loadname = &b.ui.text("loadname", c, {90, 40}, {380, 70}, "Player Name", 40);
    Button& edit = b.ui.button("Edit", c, {120, -42}, {300, 76}, "Edit profile");
    // PlayerData sits on an object of its own outside the editor, so this command can run while
    // the editor is still hidden. It is added ahead of the show, so the stored choices are in
    // place when the editor appears.
    edit.add_persistent_listener(d, "PlayerData", "edit");
    shows(edit, editor);
}

void editor_card(Build& b, PlayerData& d, GameObject& editor) {
    GameObject& c = b.ui.panel("Profile_Panel", editor, {0, centre_below_banner(900)}, {900, 900});
    // It slides left (its anchored x, which the layout reads) to make room for a chooser.
    engine::Ref<engine::ui::RectTransform> slid = &rect(c);
    auto& slide = c.add_component<engine::Animator>();
    // The rest value 0 equals the x the card is built with, so enabling the animator causes no
    // jump. The setter tests its reference in case the card is gone.
    slide.bind_value("x", {0, 0, 0, 0}, [slid](const engine::AnimValue& v) {
        if (slid) slid->anchored_position.x = v[0];
    });
    // At -470 the 900 wide card spans -920 to -20, and a chooser of 860 centred on 480 spans 50 to
    // 910. Both fit the 1920 wide reference area, which ends at ±960, with 70 units between them.
    slide.set_clips(
        {{}, {{"open", kOpenSeconds, true, {engine::BlendChannel::number("x", -470)}}}, {}});
    slide.set_bool("open", true);
    slide.set_enabled(false);
    // The field takes the animator, not the panel object. The same goes for the two chooser
    // fields, while the main menu's Flag_Panel is a different object, from the first run.
    d.Profile_Panel = &slide;
    b.ui.text("Title", c, {0, 380}, {700, 90}, "Profile", 60);
    d.editloadname = &b.ui.text("editloadname", c, {0, 290}, {800, 70}, "Player Name", 44);
    engine::ui::InputField& name =
        b.ui.input_field("Name_Input", c, {0, 180}, {700, 110}, "New name");
    // The name is handed over when editing ends, whereas the guard set up at the end of this
    // function checks it on each change.
    name.on_end_edit.add_persistent_listener(d, "PlayerData", "setName");
    d.inputtext = name.text_component;

    // The avatar: its pictures under a button whose overlay asks for a choice.
    GameObject& pictures = b.ui.element("Avatar_Pictures", c, {-200, -20}, {220, 220});
    // One picture more than there are avatars: the extra, last entry has no avatar sprite. A
    // choice in the avatar chooser walks the whole list, so it switches this one off too.
    for (std::size_t i = 0; i < profile::kAvatars.size() + 1; ++i) {
        GameObject& pic = b.ui.image(nth("profileimg", i), pictures, {0, 0}, {220, 220},
                                     i < profile::kAvatars.size() ? avatar_sprite(int(i)) : "")
                              .game_object();
        pic.set_active(false);
        d.profileimg.push_back(&pic);
    }
    // Fully transparent and made after the pictures, so it lies over them and takes the press
    // while they show through.
    Button& avatar = b.ui.button("img_btn", c, {-200, -20}, {220, 220}, "", {1, 1, 1, 0});
    avatar.add_persistent_listener(d, "PlayerData", "Character_Button");
    // Opening a chooser closes the other one, and reopens it after an earlier choice.
    engine::Ref<PlayerData> ref = &d;
    // The own flag is set to true each time although it starts that way, because the other button
    // may have cleared it. Pressing the avatar first clears the flag chooser's flag before that
    // chooser was ever opened, and the flag button then has to restore it.
    avatar.add_listener([ref] {
        if (!ref) return;
        set_open(ref->Flag_Panel, false);
        set_open(ref->Characters_Panel, true);
    });
    // Must stay the button's first child, because the avatar chooser hides it through child(0). It
    // covers the pictures beneath the button, so a chosen avatar is not seen until it is gone.
    GameObject& overlay =
        b.ui.panel("Overlay", avatar.game_object(), {0, 0}, {220, 220}, {0.25f, 0.3f, 0.42f, 1});
    overlay.get_component<engine::ui::Image>()->raycast_target = false;
    b.ui.text("Text", overlay, {0, 0}, {200, 120}, "Choose avatar", 32);
    d.img_btn = &avatar.game_object();

    // The flag: its pictures and country labels under a button, on a frame that asks for one.
    GameObject& slot = b.ui.panel("Flag_Slot", c, {200, 10}, {240, 160}, {0.25f, 0.3f, 0.42f, 1});
    slot.get_component<engine::ui::Image>()->raycast_target = false;
    b.ui.text("Text", slot, {0, 0}, {220, 120}, "Choose flag", 32);
    // The pictures come after the slot and match its size, so a shown flag covers the request for
    // one. Unlike the avatar's overlay, the slot never has to be hidden.
    GameObject& flags = b.ui.element("Flag_Pictures", c, {200, 10}, {240, 160});
    for (std::size_t i = 0; i < profile::kCountries.size(); ++i) {
        GameObject& pic =
            b.ui.image(nth("profileflag", i), flags, {0, 0}, {240, 160}, flag_sprite(int(i)))
                .game_object();
        pic.set_active(false);
        d.profileflag.push_back(&pic);
    }
    // A list of its own, not parallel to the countries: 0 to 8 take country names, 9 is blank and
    // 10 reads "None". The country table needs at least nine entries, and each country's label
    // number points into this list.
    for (std::size_t i = 0; i < 11; ++i) {
        std::string label = i == 10  ? "None"
                            : i == 9 ? ""
                                     : std::string(profile::kCountries[i].shown);
        GameObject& t =
            b.ui.text(nth("flagname", i), c, {200, -110}, {300, 60}, label, 36).game_object();
        t.set_active(false);
        d.flagname.push_back(&t);
    }
    Button& flag = b.ui.button("Flag_Btn", c, {200, 10}, {240, 160}, "", {1, 1, 1, 0});
    flag.add_persistent_listener(d, "PlayerData", "Flag_Button");
    // The mirror of the avatar button's listener. The card's own flag is left alone, so the card
    // stays aside while the choosers change places.
    flag.add_listener([ref] {
        if (!ref) return;
        set_open(ref->Characters_Panel, false);
        set_open(ref->Flag_Panel, true);
    });

    // Gender.
    const std::array<std::tuple<const char*, const char*, float>, 2> kGender = {
        {{"Male", "MaleTick", -200}, {"Female", "FemaeTick", 200}}};
    std::array<GameObject*, 2> ticks{};
    std::array<Button*, 2> gender{};
    for (std::size_t i = 0; i < kGender.size(); ++i) {
        auto [caption, command, x] = kGender[i];
        Button& g = b.ui.button(caption, c, {x, -230}, {300, 110}, caption);
        g.add_persistent_listener(d, "PlayerData", command);
        g.add_persistent_listener(d, "PlayerData", "genderselect");
        // The button reaches 150 units from its centre and the tick starts at 155, leaving a gap
        // of 5. For the right-hand button the tick ends at 425, inside the card's edge at 450.
        ticks[i] = &b.ui.image(i == 0 ? "Mtick" : "ftick", c, {x + 190, -230}, {70, 70}, "tick")
                        .game_object();
        ticks[i]->set_active(false);
        gender[i] = &g;
    }
    // Wired after the loop, since each button needs both ticks and the second does not exist
    // during the first pass. Neither tick shows at first, and each press shows one and hides the
    // other.
    shows(*gender[0], *ticks[0]);
    hides(*gender[0], *ticks[1]);
    shows(*gender[1], *ticks[1]);
    hides(*gender[1], *ticks[0]);
    d.Mtick = ticks[0];
    d.ftick = ticks[1];

    Button& save = b.ui.button("savebutn", c, {0, -370}, {380, 120}, "Save", colours::kGo);
    // Added before the hide, so the profile is set while the editor is still up.
    save.add_persistent_listener(d, "PlayerData", "SetProfile");
    hides(save, editor);
    // Being shown and being pressable are separate: PlayerData gets the object to show it, while
    // the name guard sets whether it can be pressed.
    save.game_object().set_active(false);
    d.savebutn = &save.game_object();
    Button& close = b.ui.button("Close", c, {-60, -60}, {110, 110}, "X", colours::kWarn, kTopRight);
    // Closing is wired to no PlayerData command, so it hides the editor without saving.
    hides(close, editor);
    engine::ui::Text& why = b.ui.text("Name_indicate", c, {0, 110}, {700, 40}, "", 28);
    d.Name_indicate = &why.game_object();
    // Comes last because it needs the field, the message and the save button. It writes the
    // message's text, while PlayerData holds the object that carries it.
    guard_name(name, why, save, true);
}

// The two choosers beside the editor's card; a choice closes its chooser.
void choosers(Build& b, PlayerData& d, GameObject& editor) {
    GameObject& avatars = b.ui.panel("Characters_Panel", editor, {480, 0}, {860, 820});
    rect(avatars).size_delta = {860, 820};
    // Flat in x and y, so the chooser is active but cannot be seen until its animator grows it to
    // full size. The flag chooser starts the same way.
    avatars.transform().set_local_scale({0, 0, 1});
    d.Characters_Panel = &opening(avatars, engine::BlendChannel::scale("", {1, 1, 1}));
    b.ui.text("Title", avatars, {0, 330}, {700, 90}, "Choose your avatar", 52);
    for (std::size_t i = 0; i < profile::kAvatars.size(); ++i) {
        // Three to a row: index 4 is column 1 of row 1, at x 0 and y -140.
        Vec2 at{-250 + 250 * float(i % 3), 110 - 250 * float(i / 3)};
        Button& pick = b.ui.button(nth("Avatar", i), avatars, at, {220, 220}, "", {1, 1, 1, 1});
        pick.game_object().get_component<engine::ui::Image>()->sprite = avatar_sprite(int(i));
        // The command gets the avatar's entry from the table as a string, not its index, unlike
        // SelectAvatar on the first run's panel.
        pick.add_persistent_listener(d, "PlayerData", "setprofilepic",
                                     string_arg(std::string(profile::kAvatars[i])));
        engine::Ref<PlayerData> editor_ref = &d;
        pick.add_listener([editor_ref, i] {
            if (!editor_ref) return;
            // Turns on the picture at the chosen index and turns the others off, so an earlier
            // choice needs no separate clearing.
            for (std::size_t k = 0; k < editor_ref->profileimg.size(); ++k)
                editor_ref->profileimg[k]->set_active(k == i);
            // This is the overlay that editor_card put under the button. The field is read when a
            // choice is pressed, so it must have been filled by then.
            editor_ref->img_btn->transform().child(0).game_object().set_active(false);
            set_open(editor_ref->Characters_Panel, false);
        });
    }

    GameObject& flags = b.ui.panel("Flag_Panel", editor, {480, 0}, {860, 820});
    flags.transform().set_local_scale({0, 0, 1});
    d.Flag_Panel = &opening(flags, engine::BlendChannel::scale("", {1, 1, 1}));
    b.ui.text("Title", flags, {0, 330}, {700, 90}, "Choose your flag", 52);
    for (std::size_t i = 0; i < profile::kCountries.size(); ++i) {
        const profile::Country& country = profile::kCountries[i];
        // Five to a row: index 7 is column 2 of row 1, at x 0 and y -90.
        Vec2 at{-300 + 150 * float(i % 5), 130 - 220 * float(i / 5)};
        Button& pick = b.ui.button(nth("Flag", i), flags, at, {130, 90}, "", {1, 1, 1, 1});
        pick.game_object().get_component<engine::ui::Image>()->sprite = flag_sprite(int(i));
        b.ui.text("Name", pick.game_object(), {0, -75}, {160, 44}, std::string(country.shown), 22);
        // Passes the country's value, which is a separate field from the name shown under the
        // flag.
        pick.add_persistent_listener(d, "PlayerData", "setfalgname",
                                     string_arg(std::string(country.value)));
        engine::Ref<PlayerData> editor_ref = &d;
        // The country is captured as a copy, so the listener does not depend on the loop's
        // reference.
        pick.add_listener([editor_ref, country] {
            if (!editor_ref) return;
            // Picture and label are looked up by two numbers of the country, not by the button's
            // index, because the two lists need not line up. A number outside a list matches
            // nothing and leaves that list hidden.
            for (std::size_t k = 0; k < editor_ref->profileflag.size(); ++k)
                editor_ref->profileflag[k]->set_active(int(k) == country.flag);
            for (std::size_t k = 0; k < editor_ref->flagname.size(); ++k)
                editor_ref->flagname[k]->set_active(int(k) == country.label);
            set_open(editor_ref->Flag_Panel, false);
        });
    }
}

}  // namespace

void build_profile(Build& b) {
    // The manager and the editor's data live on objects outside the canvas, so hiding a panel does
    // not deactivate them.
    auto& manager = b.e.create_object("Profile_Manager").add_component<Profile_Manager>();
    auto& editor_data = b.e.create_object("PlayerData").add_component<PlayerData>();
    editor_data.Mian = &b.menu;

    driver_display(b, manager);

    GameObject& editor = b.ui.panel("Profile_Editor", b.canvas, colours::kShade);
    player_card(b, editor_data, editor);
    editor_card(b, editor_data, editor);
    // Built after the card, so the choosers draw over it where they overlap during the slide.
    choosers(b, editor_data, editor);
    // Hidden once its contents are in place. The buttons on the player card bring it up.
    editor.set_active(false);

    // The first run's panels, each leading to the next.
    GameObject& avatars = b.ui.panel("Avatar_Panel", b.canvas, colours::kBackdrop);
    // Both panels are made empty before any is filled, because each step's button needs the panel
    // that follows it. The three builders then fill them and leave them hidden.
    GameObject& flags = b.ui.panel("Flag_Panel", b.canvas, colours::kBackdrop);
    privacy_panel(b, avatars);
    avatar_panel(b, manager, avatars, flags);
    flag_panel(b, manager, flags);
}

}  // namespace game::garage
