// Reading animator clips and timeline tracks from JSON, strictly: any fault rejects the file.
#include "engine/anim/anim_file.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using json::at;
using json::fail;
using json::FormatError;
using json::Json;
using json::number;
using json::require_object;
using json::required;
using json::text;

// Accepts just a list of exactly `count` entries; `count` must not exceed the size of AnimValue,
// because it bounds the writes into `v`. Components past it stay 0, so [1, 2, 3] read with a count
// of 3 gives {1, 2, 3, 0}. A bad entry is reported under its own index.
AnimValue numbers(const Json& j, const std::string& where, std::size_t count) {
    if (!j.is_array() || j.size() != count)
        fail(where, "expected a list of " + std::to_string(count) + " numbers");
    AnimValue v{};
    for (std::size_t i = 0; i < count; ++i) v[i] = number(j[i], at(where, i));
    return v;
}

Vec3 vec3(const Json& j, const std::string& where) {
    AnimValue v = numbers(j, where, 3);
    return {v[0], v[1], v[2]};
}

// Names are matched exactly, case included. No return follows the last fail() because it leaves by
// throwing, which parse() turns into a rejected file.
ClipProperty property(const Json& j, const std::string& where) {
    std::string name = text(required(j, "property", where), at(where, "property"));
    if (name == "position") return ClipProperty::position;
    if (name == "rotation") return ClipProperty::rotation;
    if (name == "scale") return ClipProperty::scale;
    if (name == "number") return ClipProperty::number;
    if (name == "colour") return ClipProperty::colour;
    fail(at(where, "property"),
         "'" + name + "' is not position, rotation, scale, number or colour");
}

// "property" with "object" for transform properties, or "binding" for numbers and colours.
ClipTarget target(const Json& j, const std::string& where) {
    ClipTarget t;
    t.property = property(j, where);
    // Numbers and colours are found by binding name and the three transform properties by object,
    // so one of the two keys is always illegal. The illegal one is looked for first: a colour with
    // "object" and no "binding" is told about the object, not about a missing key.
    bool bound = t.property == ClipProperty::number || t.property == ClipProperty::colour;
    const char* own = bound ? "binding" : "object";
    const char* other = bound ? "object" : "binding";
    if (j.contains(other))
        fail(at(where, other), bound ? "numbers and colours name a binding, not an object"
                                     : "transform properties name an object, not a binding");
    // A binding has no default, whereas a missing "object" simply leaves t.object as ClipTarget
    // made it.
    if (bound)
        t.binding = text(required(j, own, where), at(where, own));
    else if (j.contains(own))
        t.object = text(j[own], at(where, own));
    return t;
}

// The property read by target() decides what shape "to" must have: three numbers for a transform
// property, one for a number, four for a colour. Unknown keys are refused before that, so a
// misspelt optional key cannot pass as a left-out one.
BlendChannel blend_channel(const Json& j, const std::string& where) {
    require_object(j, where, {"property", "object", "binding", "to"});
    ClipTarget t = target(j, where);
    const Json& to = required(j, "to", where);
    std::string to_at = at(where, "to");
    switch (t.property) {
        case ClipProperty::position:
            return BlendChannel::position(t.object, vec3(to, to_at));
        // The file's three Euler angles go in here, while Animator later reads the channel's `to`
        // as a quaternion, so rotations must be built through this factory and not stored as plain
        // numbers.
        case ClipProperty::rotation:
            return BlendChannel::rotation(t.object, vec3(to, to_at));
        case ClipProperty::scale:
            return BlendChannel::scale(t.object, vec3(to, to_at));
        case ClipProperty::number:
            return BlendChannel::number(t.binding, number(to, to_at));
        case ClipProperty::colour:
            // Colour leaves the switch so that the function ends in a return on every path.
            break;
    }
    return BlendChannel::colour(t.binding, numbers(to, to_at, 4));
}

// Only the parameter is required. A clip without channels is still valid, and
// Animator::set_clips() declares its parameter all the same.
BoolClip bool_clip(const Json& j, const std::string& where) {
    require_object(j, where, {"parameter", "duration", "blend_back", "channels"});
    BoolClip clip;
    clip.parameter = text(required(j, "parameter", where), at(where, "parameter"));
    if (clip.parameter.empty()) fail(at(where, "parameter"), "empty");
    if (j.contains("duration")) {
        clip.duration = number(j["duration"], at(where, "duration"));
        // 0 is allowed and makes the blend jump to its target in the animator's next update.
        if (clip.duration < 0) fail(at(where, "duration"), "below 0");
    }
    if (j.contains("blend_back")) {
        if (!j["blend_back"].is_boolean()) fail(at(where, "blend_back"), "expected true or false");
        clip.blend_back = j["blend_back"].get<bool>();
    }
    if (j.contains("channels")) {
        const Json& list = json::list(j["channels"], at(where, "channels"));
        for (std::size_t i = 0; i < list.size(); ++i)
            clip.channels.push_back(blend_channel(list[i], at(at(where, "channels"), i)));
    }
    return clip;
}

// The key list covers both motions, and each branch then requires the keys of its own motion: a
// speed for a spin, amplitude and period for an oscillation.
LoopChannel loop_channel(const Json& j, const std::string& where) {
    require_object(j, where,
                   {"property", "object", "binding", "motion", "axis", "amplitude", "period",
                    "degrees_per_second"});
    LoopChannel c;
    c.target = target(j, where);
    std::string motion = text(required(j, "motion", where), at(where, "motion"));
    if (motion == "spin") {
        c.motion = LoopMotion::spin;
        // A spin is an angle that keeps growing, which has a meaning for rotations alone;
        // Animator::bind() makes the same check for clips that did not come from a file.
        if (c.target.property != ClipProperty::rotation)
            fail(at(where, "motion"), "only rotations spin");
        c.degrees_per_second =
            number(required(j, "degrees_per_second", where), at(where, "degrees_per_second"));
    } else if (motion == "oscillate") {
        c.motion = LoopMotion::oscillate;
        c.amplitude = number(required(j, "amplitude", where), at(where, "amplitude"));
        c.period = number(required(j, "period", where), at(where, "period"));
        // The animator divides by the period and takes the time modulo it, so 0 would give no
        // usable phase.
        if (!(c.period > 0)) fail(at(where, "period"), "not above 0");
    } else {
        fail(at(where, "motion"), "'" + motion + "' is not oscillate or spin");
    }
    if (j.contains("axis")) c.axis = vec3(j["axis"], at(where, "axis"));
    return c;
}

// Unlike a bool clip, a loop must have its "channels" key, though the list may be empty. The name
// is optional; Animator puts it in its warnings.
LoopClip loop_clip(const Json& j, const std::string& where) {
    require_object(j, where, {"name", "channels"});
    LoopClip clip;
    if (j.contains("name")) clip.name = text(j["name"], at(where, "name"));
    const Json& list = json::list(required(j, "channels", where), at(where, "channels"));
    for (std::size_t i = 0; i < list.size(); ++i)
        clip.channels.push_back(loop_channel(list[i], at(at(where, "channels"), i)));
    return clip;
}

// All three lists are optional, so {} is a valid file with no clips. Parameters that drive a clip
// need not be listed, since the animator adds them from the clips; repeated names do no harm
// because it keeps the first.
AnimatorClips animator_clips(const Json& j) {
    require_object(j, "", {"parameters", "clips", "loops"});
    AnimatorClips clips;
    if (j.contains("parameters")) {
        const Json& list = json::list(j["parameters"], "parameters");
        for (std::size_t i = 0; i < list.size(); ++i)
            clips.parameters.push_back(text(list[i], at("parameters", i)));
    }
    if (j.contains("clips")) {
        const Json& list = json::list(j["clips"], "clips");
        for (std::size_t i = 0; i < list.size(); ++i)
            clips.bool_clips.push_back(bool_clip(list[i], at("clips", i)));
    }
    if (j.contains("loops")) {
        const Json& list = json::list(j["loops"], "loops");
        for (std::size_t i = 0; i < list.size(); ++i)
            clips.loop_clips.push_back(loop_clip(list[i], at("loops", i)));
    }
    return clips;
}

PoseKey pose_key(const Json& j, const std::string& where) {
    require_object(j, where, {"time", "position", "rotation"});
    PoseKey k;
    k.time = number(required(j, "time", where), at(where, "time"));
    if (k.time < 0) fail(at(where, "time"), "below 0");
    k.position = vec3(required(j, "position", where), at(where, "position"));
    // Converted once at load, so a key holds a quaternion and no longer the angles of the file.
    k.rotation = Quat::euler(vec3(required(j, "rotation", where), at(where, "rotation")));
    return k;
}

// "tracks" must be present but may be empty, which yields an empty vector; callers can tell that
// from the nullopt of a rejected file.
std::vector<TimelineTrack> timeline_tracks(const Json& j) {
    require_object(j, "", {"tracks"});
    std::vector<TimelineTrack> tracks;
    const Json& list = json::list(required(j, "tracks", ""), "tracks");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string where = at("tracks", i);
        require_object(list[i], where, {"object", "keys"});
        TimelineTrack track;
        if (list[i].contains("object")) track.object = text(list[i]["object"], at(where, "object"));
        const Json& keys = json::list(required(list[i], "keys", where), at(where, "keys"));
        // Every track returned has at least one key, so users of a track may rely on a first key.
        if (keys.empty()) fail(at(where, "keys"), "no keys");
        for (std::size_t k = 0; k < keys.size(); ++k)
            track.keys.push_back(pose_key(keys[k], at(at(where, "keys"), k)));
        tracks.push_back(std::move(track));
    }
    return tracks;
}

// Runs `read` on the parsed document and turns its exceptions into one log line and nullopt. T has
// to be named by the caller, as it appears only in the return type. The readers build their result
// locally and throw at the first fault, so a half-read file never gets out.
template <class T, class F>
std::optional<T> parse(std::string_view text_in, std::string_view source, F&& read) {
    try {
        return read(json::parse(text_in));
    } catch (const FormatError& e) {
        // Faults in the content carry the place where they were found; the other handler takes the
        // errors of the JSON library itself, such as a syntax error.
        log_error("anim: " + json::located(source, e));
    } catch (const Json::exception& e) {
        log_error("anim: " + std::string(source) + ": not JSON: " + e.what());
    }
    return std::nullopt;
}

// Logs the failure here, so the load functions return nullopt without a second message.
std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::optional<std::string> text_in = json::read_file(file);
    if (!text_in) log_error("anim: cannot read " + file.string());
    return text_in;
}

}  // namespace

std::optional<AnimatorClips> parse_animator_clips(std::string_view json, std::string_view source) {
    return parse<AnimatorClips>(json, source, animator_clips);
}

std::optional<AnimatorClips> load_animator_clips(const std::filesystem::path& file) {
    std::optional<std::string> text_in = read_file(file);
    if (!text_in) return std::nullopt;
    // The path doubles as the source name, so error lines point at the file.
    return parse_animator_clips(*text_in, file.string());
}

std::optional<std::vector<TimelineTrack>> parse_timeline_tracks(std::string_view json,
                                                                std::string_view source) {
    return parse<std::vector<TimelineTrack>>(json, source, timeline_tracks);
}

std::optional<std::vector<TimelineTrack>> load_timeline_tracks(const std::filesystem::path& file) {
    std::optional<std::string> text_in = read_file(file);
    if (!text_in) return std::nullopt;
    return parse_timeline_tracks(*text_in, file.string());
}

}  // namespace engine
