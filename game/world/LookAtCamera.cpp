/*
 * Turns the object to face a camera, with `lookOnlyOnAwake` deciding whether start() or update()
 * does the turning.
 */
#include "game/world/LookAtCamera.h"

#include "game/world/world_queries.h"

namespace game {

void LookAtCamera::start() {
    if (!lookAtCamera) lookAtCamera = main_camera(engine());
    if (lookOnlyOnAwake) look();
}

void LookAtCamera::update() {
    if (!lookOnlyOnAwake) look();
}

void LookAtCamera::look() {
    engine::Vec3 towards = lookAtCamera->transform().position() - transform().position();
    // At zero distance there is no direction to look along, so the rotation is left as it is.
    if (towards.length() > 0) transform().set_rotation(engine::Quat::look_rotation(towards));
}

REGISTER_CLASS(LookAtCamera, "LookAtCamera") {
    b.field("lookAtCamera", &LookAtCamera::lookAtCamera)
        .field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake);
}

}  // namespace game
