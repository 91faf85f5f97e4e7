// The animator: named bool parameters that drive authored clips (doors "open"/"close", boarding
// cameras "forward"/"back", walkers' walk flags, barriers, panels), and loop clips that run while
// it is enabled (wipers, fans). Clips advance in its update, on scaled time, so a paused game
// (time scale 0) holds every pose; a disabled animator, or one on an inactive object, holds them
// too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

// Writes a value a clip drives that is not a transform's (a material's float or colour).
using ValueSetter = std::function<void(const AnimValue&)>;

class Animator : public Behaviour {
public:
    // Replaces the clips. Their parameters and the listed ones are declared (false); a parameter
    // that exists already keeps its value, and properties keep their rest values and poses. Where
    // a loop and a bool clip drive the same property, the loop has the last word each frame.
    void set_clips(AnimatorClips clips);
    const AnimatorClips& clips() const { return clips_; }

    // Declares a parameter without a clip; declaring one again keeps its value.
    void add_parameter(std::string name, bool initial = false);
    bool has_parameter(std::string_view name) const;

    // Sets a parameter. Setting it true starts the blends of its clips toward their targets
    // (again, if another clip has taken a property over since); turning it false starts the
    // blends back of clips that have blend_back. The blends move from the next update on. An
    // unknown name is a warning line and changes nothing.
    void set_bool(std::string_view name, bool value);
    // An unknown name is a warning line and reads false.
    bool get_bool(std::string_view name) const;

    // Lets channels of numbers and colours named `name` drive a value: `initial` is its rest
    // value, `set` receives every value they blend through. Binding a name again replaces the
    // setter.
    void bind_value(std::string name, AnimValue initial, ValueSetter set);

    // Whether a bool clip's blend is still under way.
    bool blending() const;

    void update() override;

private:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    struct Binding {
        std::string name;
        AnimValue initial{};
        ValueSetter set;
    };
    // One animated property. The bool clip that started its latest blend owns it.
    struct Slot {
        ClipTarget target;
        Ref<GameObject> object;  // transform properties
        int binding = -1;        // bound values
        AnimValue rest{}, value{}, from{}, to{};
        std::int64_t elapsed = 0, duration = 0;  // ticks
        bool blending = false;
        int owner = -1;  // index of the owning bool clip
        bool owner_back = false;
    };

    void bind();
    int link(const ClipTarget& target, const std::string& clip, std::vector<Slot>& old);
    bool readable(const Slot& slot) const;
    AnimValue read(const Slot& slot) const;
    void write(Slot& slot, const AnimValue& value);
    void start_blends(std::size_t clip, bool back);
    Parameter* find_parameter(std::string_view name);
    const Parameter* find_parameter(std::string_view name) const;

    AnimatorClips clips_;
    std::vector<Parameter> parameters_;
    std::vector<Binding> bindings_;
    std::vector<Slot> slots_;
    std::vector<std::vector<int>> bool_links_;  // per bool clip and channel: a slot, or -1
    std::vector<std::vector<int>> loop_links_;  // per loop clip and channel: a slot, or -1
    std::int64_t loop_ticks_ = 0;               // scaled time the loop clips have run
    bool bound_ = false;
};

}  // namespace engine
