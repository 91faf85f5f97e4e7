/*
 * Puts sound, rendering, time, analytics and device services behind short commands on one probe.
 * The methods either act on objects that the builder hands over, such as the speaker, the sun and
 * the list of skies, or ask the engine for the system in charge. The builder therefore makes those
 * objects first and fills in the probe last. A sky can be chosen in two ways: by its index in the
 * probe's list, or by its name through the resources.
 */
#include "app/qa/service_ground.h"

#include "app/scenes.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/resources.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/fire_base_initializer.h"
#include "kit/analytics/firebase_analytics_handler.h"
#include "kit/device/device_services.h"

namespace app {

void ServiceProbe::PlaySound() {
    speaker->play();
}
void ServiceProbe::PauseSound() {
    speaker->pause();
}
void ServiceProbe::UnPauseSound() {
    speaker->unpause();
}
void ServiceProbe::StopSound() {
    speaker->stop();
}
// The chime is passed with the call, so the speaker's own clip stays the hum for the next
// PlaySound.
void ServiceProbe::PlayChime() {
    speaker->play_one_shot(chime);
}
// Any value but 0 turns looping on, so 2 does the same as 1.
void ServiceProbe::SetLoop(int on) {
    speaker->loop = on != 0;
}
void ServiceProbe::SetVolume(float volume) {
    speaker->set_volume(volume);
}
// Goes to the mixer and leaves the speaker's own volume, set by SetVolume, as it is.
void ServiceProbe::SetMaster(float volume) {
    engine().system<engine::AudioMixer>().set_master_volume(volume);
}
void ServiceProbe::LogEvent(std::string name) {
    kit::log_event(engine(), name);
}
void ServiceProbe::OpenURL(std::string address) {
    engine().system<kit::DeviceServices>().open_url(address);
}
void ServiceProbe::Share(std::string text) {
    engine().system<kit::DeviceServices>().share_text(std::move(text));
}
void ServiceProbe::Quit() {
    engine().system<kit::DeviceServices>().quit();
}
void ServiceProbe::FogOn() {
    engine().system<engine::Renderer>().settings().fog = true;
}
void ServiceProbe::FogOff() {
    engine().system<engine::Renderer>().settings().fog = false;
}
void ServiceProbe::SetFogDensity(float density) {
    engine().system<engine::Renderer>().settings().fog_density = density;
}
// An index out of range aborts the command (MissingReference), as a missing scene entry does.
void ServiceProbe::SetSky(int index) {
    // The sign is tested before the cast to an unsigned size. With the two skies of this scene 0
    // and 1 pass, while -1 and 2 throw before the settings are touched.
    if (index < 0 || std::size_t(index) >= SkyBox_Material.size())
        throw engine::MissingReference("missing reference: SkyBox_Material has no entry " +
                                       std::to_string(index));
    engine().system<engine::Renderer>().settings().skybox = &*SkyBox_Material[index];
}
// A name that is not a resource leaves the sky as it is.
void ServiceProbe::LoadSky(std::string name) {
    // The names that sky() gives its materials, "DaySky" and "NightSky", are found here. The null
    // test keeps an unknown name from clearing the current sky.
    if (engine::Material* sky = engine().system<engine::Resources>().load_material(name))
        engine().system<engine::Renderer>().settings().skybox = sky;
}
// One value fills red, green and blue while alpha stays 1, so 0.5 gives {0.5, 0.5, 0.5, 1}.
void ServiceProbe::SetAmbient(float grey) {
    engine().system<engine::Renderer>().settings().ambient_sky_color = {grey, grey, grey, 1};
}
void ServiceProbe::SetSunIntensity(float intensity) {
    sun->intensity = intensity;
}
// Acts on the engine's clock, not on this probe alone, and stays in force until it is set again.
void ServiceProbe::SetTimeScale(float scale) {
    engine().time().set_time_scale(scale);
}
void ServiceProbe::SetFrameRate(int fps) {
    engine().time().set_target_frame_rate(fps);
}
void ServiceProbe::SetQuality(int level) {
    engine().system<kit::DeviceServices>().set_quality_level(level);
}

// Scenarios use these strings, so renaming a method in C++ leaves them working as long as the
// string stays.
REGISTER_CLASS(ServiceProbe, "ServiceProbe") {
    b.field("speaker", &ServiceProbe::speaker)
        .field("chime", &ServiceProbe::chime)
        .field("SkyBox_Material", &ServiceProbe::SkyBox_Material)
        .field("sun", &ServiceProbe::sun);
    b.command("PlaySound", &ServiceProbe::PlaySound)
        .command("PauseSound", &ServiceProbe::PauseSound)
        .command("UnPauseSound", &ServiceProbe::UnPauseSound)
        .command("StopSound", &ServiceProbe::StopSound)
        .command("PlayChime", &ServiceProbe::PlayChime)
        .command("SetLoop", &ServiceProbe::SetLoop)
        .command("SetVolume", &ServiceProbe::SetVolume)
        .command("SetMaster", &ServiceProbe::SetMaster)
        .command("LogEvent", &ServiceProbe::LogEvent)
        .command("OpenURL", &ServiceProbe::OpenURL)
        .command("Share", &ServiceProbe::Share)
        .command("Quit", &ServiceProbe::Quit)
        .command("FogOn", &ServiceProbe::FogOn)
        .command("FogOff", &ServiceProbe::FogOff)
        .command("SetFogDensity", &ServiceProbe::SetFogDensity)
        .command("SetSky", &ServiceProbe::SetSky)
        .command("LoadSky", &ServiceProbe::LoadSky)
        .command("SetAmbient", &ServiceProbe::SetAmbient)
        .command("SetSunIntensity", &ServiceProbe::SetSunIntensity)
        .command("SetTimeScale", &ServiceProbe::SetTimeScale)
        .command("SetFrameRate", &ServiceProbe::SetFrameRate)
        .command("SetQuality", &ServiceProbe::SetQuality);
}

namespace {

// The material already has its name and colour when it is added to the resources, where LoadSky
// looks it up by that name. The index appears only in the object's name, as in
// "SkyBox_Material[0]", and does not set the place in the probe's list.
engine::Material& sky(engine::Engine& e, engine::GameObject& holder, int index, std::string name,
                      engine::Color color) {
    auto& material = e.create_object("SkyBox_Material[" + std::to_string(index) + "]", &holder)
                         .add_component<engine::Material>();
    material.name = std::move(name);
    material.color = color;
    e.system<engine::Resources>().add_material(material);
    return material;
}

void build_service_ground(engine::Engine& e) {
    auto& speaker = e.create_object("Speaker").add_component<engine::AudioSource>();
    speaker.clip = engine::AudioClip::tone("hum", 440, 0.5);

    e.create_object("Camera").add_component<engine::Camera>();
    auto& sun = e.create_object("Sun").add_component<engine::Light>();
    sun.type = engine::LightType::directional;
    sun.color = {1, 0.95f, 0.8f, 1};
    sun.shadows = true;

    engine::GameObject& skies = e.create_object("Skies");
    // The indices 0 and 1 must agree with the order in which the probe's list is filled below, or
    // the object names would no longer match what SetSky picks.
    engine::Material& day = sky(e, skies, 0, "DaySky", {0.5f, 0.7f, 1, 1});
    engine::Material& night = sky(e, skies, 1, "NightSky", {0.05f, 0.05f, 0.2f, 1});

    engine::GameObject& services = e.create_object("Services");
    services.add_component<kit::FireBaseInitializer>();
    services.add_component<kit::FirebaseAnalyticsHandler>();

    // The sound, sky and sun commands work on the objects assigned here, so the fields must be
    // filled before a scenario calls them.
    auto& probe = e.create_object("ServiceProbe").add_component<ServiceProbe>();
    probe.speaker = &speaker;
    probe.chime = engine::AudioClip::tone("chime", 880, 1.5);
    probe.SkyBox_Material = {&day, &night};
    probe.sun = &sun;
}

}  // namespace

void register_service_ground(engine::SceneCatalog& catalog) {
    catalog.add({"ServiceGround"}, -1, build_service_ground);
}

namespace {
// Its constructor receives the function during static initialisation, before a scene can be asked
// for by name.
const SceneRegistration service_ground_registration(register_service_ground);
}  // namespace

}  // namespace app
