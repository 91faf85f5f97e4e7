/*
 * The body's own active flag is the drawer's only open state: set_open writes it, and refresh, run
 * on every late update, works out both faces from it.
 */
#include "game/common/aids_drawer.h"

namespace game {

namespace {

void show(const engine::Ref<engine::GameObject>& o, bool shown) {
    // Sets the flag only on a change, as refresh comes here every frame; an unset reference is
    // skipped.
    if (o && o->active_self() != shown) o->set_active(shown);
}

}  // namespace

void AidsDrawer::set_open(bool open) {
    show(body, open && (!in_hand || in_hand()));
    refresh();
}

void AidsDrawer::refresh() {
    bool held = !in_hand || in_hand();
    if (!held) show(body, false);
    bool open = body && body->active_self();
    show(open_face, held && !open);
    show(close_face, held && open);
}

void AidsDrawer::on_disable() {
    show(body, false);
    // Shown even if the bus is out of hand; the refresh in on_enable corrects that.
    show(open_face, true);
    show(close_face, false);
}

void AidsDrawer::bind(engine::ClassBuilder<AidsDrawer>& b) {
    b.field("body", &AidsDrawer::body)
        .field("open_face", &AidsDrawer::open_face)
        .field("close_face", &AidsDrawer::close_face);
}

REGISTER_CLASS(AidsDrawer, "AidsDrawer") {
    AidsDrawer::bind(b);
}

}  // namespace game
