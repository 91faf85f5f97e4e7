// The services proving ground ("ServiceGround"): a scene for the QA scenarios of audio,
// rendering data, analytics and the device services (scenarios/services/). It holds a speaker
// with a half-second tone, a camera, a sun light, two sky materials that are also resources
// ("DaySky", "NightSky"), the two analytics components on a root object, and the ServiceProbe
// behaviour whose commands do what the game's screens do: play sounds, log events, open
// addresses, share a text, and set fog, sky, ambient light, time scale, frame rate and quality.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace app {

class ServiceProbe : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> speaker;
    engine::AudioClip chime;  // the one-shot
    std::vector<engine::Ref<engine::Material>> SkyBox_Material;
    engine::Ref<engine::Light> sun;

    void PlaySound();
    void PauseSound();
    void UnPauseSound();
    void StopSound();
    void PlayChime();
    void SetLoop(int on);
    void SetVolume(float volume);
    void SetMaster(float volume);
    void LogEvent(std::string name);
    void OpenURL(std::string address);
    void Share(std::string text);
    void Quit();
    void FogOn();
    void FogOff();
    void SetFogDensity(float density);
    void SetSky(int index);
    void LoadSky(std::string name);
    void SetAmbient(float grey);
    void SetSunIntensity(float intensity);
    void SetTimeScale(float scale);
    void SetFrameRate(int fps);
    void SetQuality(int level);
};

void register_service_ground(engine::SceneCatalog& catalog);

}  // namespace app
