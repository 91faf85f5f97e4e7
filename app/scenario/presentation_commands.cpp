// The scenario expectations on presentation and device services: audio sources and the master
// volume, the render settings (sky, fog, ambient light), light colours, the target frame rate and
// graphics quality, the last address opened and text shared, and the analytics events.
//
// Analytics events are matched in order: `expect event` takes the next event not yet matched and
// fails when it is another one; `expect no-event` holds while every event has been matched. The
// cursor belongs to the engine of the moment: `restart` is a new process, which starts with no
// events, so events of the ended process that were never matched cannot be matched afterwards and
// do not count for `expect no-event`.
#include <cmath>

#include "app/scenario/session.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "kit/analytics/analytics.h"
#include "kit/device/device_services.h"

namespace app {

namespace {

using Words = std::vector<std::string>;

// Volumes and fog density are floats: 0.3 held as a float is about 0.30000001, so an exact
// comparison with the decimal in the script could fail. The margin is absolute, not relative to
// the size of the value.
constexpr double kNumberTolerance = 0.0001;
// Tighter than one 8-bit colour step (1/255, about 0.0039), so neighbouring 8-bit shades still
// count as different.
constexpr float kColorTolerance = 0.001f;

// Returns a reference so that callers need no null check: an object without the component ends the
// command with a ScenarioError. `class_name` serves only that message and must be kept in line
// with T by hand.
template <class T>
T& component_of(Session& s, const std::string& object, const char* class_name) {
    T* component = s.object(object).get_component<T>();
    if (!component) throw ScenarioError(object + " has no " + class_name);
    return *component;
}

// Colours are written in the order the script takes them, r g b a, so the found value in a failure
// can be compared word by word with the expected one.
std::string color_text(const engine::Color& c) {
    return format_number(c.r) + " " + format_number(c.g) + " " + format_number(c.b) + " " +
           format_number(c.a);
}

// Reads the four words starting at `from` without checking that they exist, so the caller must
// have run need_words first. `expect ambient` passes 0; `expect lightcolor` passes 1, because its
// word 0 is the object.
engine::Color color_args(const Words& w, std::size_t from) {
    return {float(number_arg(w[from])), float(number_arg(w[from + 1])),
            float(number_arg(w[from + 2])), float(number_arg(w[from + 3]))};
}

// expect_sky compares materials by identity, so the name alone could print the same text for two
// different ones; the path of the owning object tells them apart.
std::string material_text(const engine::Material& m) {
    return m.game_object().path() + " (\"" + m.name + "\")";
}

engine::Renderer& renderer(Session& s) {
    return s.engine().system<engine::Renderer>();
}

// Serves both `playing` and `silent`: `playing` is the state wanted, and it also picks the usage
// text and the wording of the failure. An object without an AudioSource is an error in both cases,
// not a silent one.
void expect_sounding(Session& s, const Words& w, bool playing) {
    need_words(w, 1, playing ? "expect playing <object>" : "expect silent <object>");
    bool found = component_of<engine::AudioSource>(s, w[0], "AudioSource").is_playing();
    if (found != playing)
        expectation_failed(w[0] + (playing ? " playing" : " silent"), found ? "playing" : "silent");
}

// Checks the source's own volume field. The master volume is not multiplied in; expect_master
// checks that separately.
void expect_volume(Session& s, const Words& w) {
    need_words(w, 2, "expect volume <object> <x>");
    float found = component_of<engine::AudioSource>(s, w[0], "AudioSource").volume;
    if (std::abs(found - number_arg(w[1])) > kNumberTolerance)
        expectation_failed("volume " + w[1] + " on " + w[0], format_number(found));
}

void expect_master(Session& s, const Words& w) {
    need_words(w, 1, "expect master <x>");
    float found = s.engine().system<engine::AudioMixer>().master_volume();
    if (std::abs(found - number_arg(w[0])) > kNumberTolerance)
        expectation_failed("master volume " + w[0], format_number(found));
}

// The skybox must be the very Material found on the named object, as the addresses are compared;
// another material with the same name or texture does not match. With no skybox set the pointer is
// null, which differs from any wanted material, so the check fails with "no sky".
void expect_sky(Session& s, const Words& w) {
    need_words(w, 1, "expect sky <object>");
    auto& want = component_of<engine::Material>(s, w[0], "Material");
    engine::Material* sky = renderer(s).settings().skybox.get();
    if (sky != &want)
        expectation_failed("sky " + material_text(want), sky ? material_text(*sky) : "no sky");
}

// The main texture of the material on that object ("" for none).
void expect_texture(Session& s, const Words& w) {
    need_words(w, 2, "expect texture <object> <name>");
    const std::string& found = component_of<engine::Material>(s, w[0], "Material").main_texture;
    // The names must match exactly, including case. A quoted empty word in the script reaches this
    // as an empty string, which is how a material without a main texture is expected.
    if (found != w[1]) expectation_failed("texture " + w[1] + " on " + w[0], found);
}

void expect_fog(Session& s, const Words& w) {
    need_words(w, 1, "expect fog on|off");
    // Without this check a misspelt word would pass as "off", since the comparison below only asks
    // whether the word is "on".
    if (w[0] != "on" && w[0] != "off") throw ScenarioError("fog is on or off, not '" + w[0] + "'");
    bool found = renderer(s).settings().fog;
    if (found != (w[0] == "on")) expectation_failed("fog " + w[0], found ? "on" : "off");
}

void expect_fog_density(Session& s, const Words& w) {
    need_words(w, 1, "expect fogdensity <x>");
    float found = renderer(s).settings().fog_density;
    if (std::abs(found - number_arg(w[0])) > kNumberTolerance)
        expectation_failed("fog density " + w[0], format_number(found));
}

void expect_ambient(Session& s, const Words& w) {
    need_words(w, 4, "expect ambient <r> <g> <b> <a>");
    engine::Color want = color_args(w, 0);
    const engine::Color& found = renderer(s).settings().ambient_sky_color;
    if (!found.near(want, kColorTolerance))
        expectation_failed("ambient " + color_text(want), color_text(found));
}

// The object comes first, so the colour starts at word 1 and the five words are the object plus r,
// g, b and a.
void expect_light_color(Session& s, const Words& w) {
    need_words(w, 5, "expect lightcolor <object> <r> <g> <b> <a>");
    engine::Color want = color_args(w, 1);
    const engine::Color& found = component_of<engine::Light>(s, w[0], "Light").color;
    if (!found.near(want, kColorTolerance))
        expectation_failed("light colour " + color_text(want) + " on " + w[0], color_text(found));
}

// Compares the rate the engine is asked to aim for, not a measured one, so whole numbers can be
// matched exactly.
void expect_frame_rate(Session& s, const Words& w) {
    need_words(w, 1, "expect framerate <n>");
    int found = s.engine().time().target_frame_rate();
    if (found != int_arg(w[0]))
        expectation_failed("target frame rate " + w[0], std::to_string(found));
}

void expect_quality(Session& s, const Words& w) {
    need_words(w, 1, "expect quality <n>");
    int found = renderer(s).quality_level();
    if (found != int_arg(w[0])) expectation_failed("quality level " + w[0], std::to_string(found));
}

// Common part of `url` and `share`; `what` is both the expectation's name in the usage text and
// the label in the failure. An empty `found` means nothing was recorded and is reported as "none",
// so expecting "" passes exactly when nothing was recorded.
void expect_recorded(const Words& w, const char* what, const std::string& found) {
    need_words(w, 1, std::string("expect ") + what + " \"<text>\"");
    if (found != w[0])
        expectation_failed(std::string(what) + " \"" + w[0] + "\"",
                           found.empty() ? std::string("none") : "\"" + found + "\"");
}

// Returns a reference, so the empty list has to be static to outlive the call. An engine without
// the analytics system thus looks like one that has recorded nothing, and neither caller needs a
// special case.
const std::vector<kit::AnalyticsEvent>& events(Session& s) {
    static const std::vector<kit::AnalyticsEvent> none;
    const auto* analytics = s.engine().find_system<kit::Analytics>();
    return analytics ? analytics->recorded() : none;
}

// The cursor moves only after a match. With events a, b recorded and the cursor at 0, `expect
// event a` moves it to 1 and `expect event b` to 2; a third one fails with "no further event". The
// index into the list relies on expectation_failed throwing when the cursor has reached the end.
void expect_event(Session& s, const Words& w) {
    need_words(w, 1, "expect event <name>");
    const auto& all = events(s);
    if (s.event_cursor >= all.size()) expectation_failed("event " + w[0], "no further event");
    const std::string& next = all[s.event_cursor].name;
    if (next != w[0]) expectation_failed("event " + w[0], "event " + next);
    ++s.event_cursor;
}

// Leaves the cursor where it is, so it can be repeated, and a failure names the oldest event that
// is still unmatched.
void expect_no_event(Session& s, const Words& w) {
    need_words(w, 0, "expect no-event");
    const auto& all = events(s);
    if (s.event_cursor < all.size())
        expectation_failed("no event", "event " + all[s.event_cursor].name);
}

void add_presentation_commands() {
    // A new event list is matched from its start; a cursor still at 2 from an earlier list would
    // skip the first two events of the new one.
    add_session_hook([](Session& s) { s.event_cursor = 0; });

    // Handlers take only the session and the words, so these lambdas supply the flag that tells
    // the two expectations apart.
    add_expectation("playing", [](Session& s, const Words& w) { expect_sounding(s, w, true); });
    add_expectation("silent", [](Session& s, const Words& w) { expect_sounding(s, w, false); });
    add_expectation("volume", expect_volume);
    add_expectation("master", expect_master);
    add_expectation("sky", expect_sky);
    add_expectation("texture", expect_texture);
    add_expectation("fog", expect_fog);
    add_expectation("fogdensity", expect_fog_density);
    add_expectation("ambient", expect_ambient);
    add_expectation("lightcolor", expect_light_color);
    add_expectation("framerate", expect_frame_rate);
    add_expectation("quality", expect_quality);
    // Without device services the text is empty, which expect_recorded treats as nothing recorded.
    add_expectation("url", [](Session& s, const Words& w) {
        const auto* device = s.engine().find_system<kit::DeviceServices>();
        expect_recorded(w, "url", device ? device->last_opened_url() : std::string());
    });
    add_expectation("share", [](Session& s, const Words& w) {
        const auto* device = s.engine().find_system<kit::DeviceServices>();
        expect_recorded(w, "share", device ? device->last_shared_text() : std::string());
    });
    add_expectation("event", expect_event);
    add_expectation("no-event", expect_no_event);
}

// Nothing else here calls add_presentation_commands: constructing this object during static
// initialization is what makes the expectations known to the runner.
const CommandRegistration presentation_commands_registration(add_presentation_commands);

}  // namespace

}  // namespace app
