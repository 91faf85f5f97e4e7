// The scenario commands of walkers and animators: a walker figure entering a walker-catching
// volume, and the expectation on an animator's bool parameter.
#include "app/scenario/session.h"
#include "engine/anim/animator.h"

namespace app {

namespace {

using Words = std::vector<std::string>;

// The walker's collider as the catching volume's behaviours would be told of it: the first
// enabled component that answers to "Collider", else the first one at all, else none.
engine::Object* collider_of(engine::GameObject& walker) {
    engine::Object* any = nullptr;
    for (const auto& c : walker.components()) {
        const engine::ClassInfo* info = engine::Registry::instance().of(*c);
        if (!c->alive() || !info || !info->answers_to("Collider")) continue;
        auto* b = dynamic_cast<engine::Behaviour*>(c.get());
        if (!b || b->enabled()) return c.get();
        if (!any) any = c.get();
    }
    return any;
}

// "walker <object> enter <trigger object>": the walker is placed on the volume and the volume's
// behaviours hear its trigger_enter, as they would after the physics step that saw it arrive.
void walker(Session& s, const Words& w) {
    if (w.size() != 3 || w[1] != "enter")
        throw ScenarioError("usage: walker <object> enter <trigger object>");
    engine::GameObject& figure = s.object(w[0]);
    engine::GameObject& volume = s.object(w[2]);
    if (!figure.active_in_hierarchy()) throw ScenarioError("walker " + w[0] + " is not active");
    if (!volume.active_in_hierarchy())
        throw ScenarioError("trigger object " + w[2] + " is not active");
    figure.transform().set_position(volume.transform().position());
    engine::Contact contact{collider_of(figure), &figure, figure.tag()};
    s.engine().send_contact(volume, engine::ContactKind::trigger_enter, contact);
}

void expect_anim(Session& s, const Words& w) {
    need_words(w, 3, "expect anim <object> <parameter> true|false");
    engine::GameObject& o = s.object(w[0]);
    bool want = bool_arg(w[2]);
    auto* animator = o.get_component<engine::Animator>();
    if (!animator) throw ScenarioError(w[0] + " has no Animator");
    if (!animator->has_parameter(w[1]))
        throw ScenarioError("the Animator of " + w[0] + " has no parameter '" + w[1] + "'");
    bool found = animator->get_bool(w[1]);
    if (found != want) expectation_failed(w[0] + " " + w[1] + " " + w[2], found ? "true" : "false");
}

void add_path_commands() {
    add_command("walker", walker);
    add_expectation("anim", expect_anim);
}

const CommandRegistration path_commands_registration(add_path_commands);

}  // namespace

}  // namespace app
