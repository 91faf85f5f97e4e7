// The city level in a real window: SDL's offscreen video driver with an OpenGL 3.3 context on
// Mesa's software renderer, drawn by the GL backend and read back. Pictures are checked for what
// a player must see (a sky over the scene, the road and the bus drawn, rain darker and greyer than
// a clear day), never for exact pixels; the mouse reaches the on-screen controls through SDL's
// event queue, the platform layer and the UI, as a person's clicks do.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_scene.h"
#include "game/core/driving_keys.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/Player.h"
#include "game/offroad/scene/offroad_scene.h"
#include "kit/vehicle/chase_camera.h"
#include "kit/vehicle/steering_wheel.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace {

using engine::GameObject;
using engine::ui::Rect;
using engine::ui::Vec2;
using game::Mode1Gameplay;

// Mean and spread of a picture's luminance, and its mean colour, over a band of rows.
struct Look {
    double r = 0, g = 0, b = 0, luminance = 0, spread = 0;
};

Look look(const engine::FramePixels& p, double from_row, double to_row) {
    Look out;
    int y0 = int(from_row * p.height), y1 = int(to_row * p.height);
    double sum2 = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = &p.rgba[std::size_t(y * p.width + x) * 4];
            double r = px[0] / 255.0, g = px[1] / 255.0, b = px[2] / 255.0;
            double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            out.r += r;
            out.g += g;
            out.b += b;
            out.luminance += l;
            sum2 += l * l;
            ++n;
        }
    out.r /= n;
    out.g /= n;
    out.b /= n;
    out.luminance /= n;
    out.spread = std::sqrt(std::max(0.0, sum2 / n - out.luminance * out.luminance));
    return out;
}

// The share of pixels whose colour differs noticeably between two pictures of one size.
double changed(const engine::FramePixels& a, const engine::FramePixels& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 24) ++n;
    }
    return double(n) / double(a.rgba.size() / 4);
}

class CityWindow : public ::testing::Test {
protected:
    CityWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    ~CityWindow() override {
        e.reset();
        platform.reset();
        engine::reset_statics();
    }

    // Opens the window, loads the city level and runs it until every behaviour has started.
    Mode1Gameplay& open(int level_no, int width = 640, int height = 360) {
        open_scene(level_no, width, height, game::register_city_scene, game::scenes::Gameplay);
        Mode1Gameplay* g = Mode1Gameplay::instance.get().get();
        if (!g) throw std::runtime_error("the scene made no level controller");
        return *g;
    }

    // The same for the off-road level.
    game::Gameplay& open_offroad(int level_no) {
        open_scene(level_no, 640, 360, game::register_offroad_scene, game::scenes::OffRoad);
        game::Gameplay* g = e->find_object_of_type<game::Gameplay>();
        if (!g) throw std::runtime_error("the scene made no off-road level controller");
        return *g;
    }

    void open_scene(int level_no, int width, int height,
                    void (*register_scene)(engine::SceneCatalog&), std::string_view scene) {
        platform = std::make_unique<engine::SdlPlatform>();
        engine::WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;
        std::string error;
        if (!platform->open_window(config, error)) throw std::runtime_error(error);
        game::PlaySelection::LevelNO = level_no;
        e = std::make_unique<engine::Engine>();
        e->system<engine::Renderer>().set_backend(std::make_unique<engine::gl::GlBackend>());
        pump = std::make_unique<engine::EventPump>(*e);
        game::bind_driving_keys(*pump);
        register_scene(e->scenes());
        stand_in_meshes();
        EXPECT_TRUE(e->load_scene(scene));
        frames(3);
    }

    // The road and the bus are generated content; where this build has not added their meshes
    // yet, plain shapes of their size stand in, so the check is of the drawing, not the content.
    void stand_in_meshes() {
        auto& library = e->system<engine::MeshLibrary>();
        if (!library.find("city_roads"))
            library.add("city_roads", std::make_shared<engine::MeshData>(
                                          engine::shapes::box({2000, 0.04f, 2000})));
        if (!library.find("city_bus"))
            library.add("city_bus", std::make_shared<engine::MeshData>(engine::shapes::box(
                                        {2.5f, 3.2f, 12}, engine::Color{1, 1, 1, 1})));
    }

    // Runs frames as the game does: the platform's events through the pump, then the frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            std::vector<engine::PlatformEvent> events;
            platform->poll_events(events);
            pump->apply(events);
            e->system<engine::Renderer>().backend()->set_viewport(platform->drawable_width(),
                                                                  platform->drawable_height());
            e->system<engine::ui::UiSystem>().set_screen_size(
                {float(platform->drawable_width()), float(platform->drawable_height())});
            e->frame();
            platform->swap_buffers();
        }
    }

    engine::FramePixels picture() {
        frames(1);
        return e->system<engine::Renderer>().backend()->read_pixels();
    }

    // A mouse event as SDL reports it, in window pixels with y down.
    void mouse(Uint32 type, Vec2 ui_point) {
        SDL_Event ev{};
        ev.type = type;
        int x = int(ui_point.x), y = platform->drawable_height() - int(ui_point.y);
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
            ev.motion.state = SDL_BUTTON_LMASK;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&ev);
    }

    // A touch of finger `id` at a UI point, as SDL reports it: in fractions of the window, y down.
    void finger(Uint32 type, SDL_FingerID id, Vec2 ui_point) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = ui_point.x / float(platform->drawable_width());
        ev.tfinger.y = 1 - ui_point.y / float(platform->drawable_height());
        ev.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
        SDL_PushEvent(&ev);
    }

    void key(SDL_Keycode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.key.keysym.sym = code;
            ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&ev);
        }
        frames(2);
    }

    void pad_button(SDL_GameControllerButton button) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.cbutton.button = Uint8(button);
            ev.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&ev);
        }
        frames(2);
    }

    Vec2 centre_of(GameObject& o) {
        e->system<engine::ui::UiSystem>().layout();
        return o.get_component<engine::ui::RectTransform>()->screen_rect().center();
    }

    void click(GameObject& o) {
        Vec2 at = centre_of(o);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        mouse(SDL_MOUSEBUTTONUP, at);
        frames(2);
    }

    // Every enabled mesh renderer below `root` on or off.
    void show(GameObject& root, bool on) {
        for (auto* r : root.get_components<engine::MeshRenderer>()) r->set_enabled(on);
        for (engine::Transform* child : root.transform().children()) show(child->game_object(), on);
    }

    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<engine::EventPump> pump;
};

// The clear first level and the rain level (level index 1), seen from the driving camera once
// the level has settled. Both without the column of driving aids, which the first level keeps
// back until its intro ends: its blue buttons reach the top of the picture.
TEST_F(CityWindow, ClearAndRainLevelsShowSkyRoadAndBusAndRainIsDarkerAndGreyer) {
    Look scene[2], sky[2];
    for (int level : {0, 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Mode1Gameplay& g = open(level);
        frames(240);
        g.Control_panel->set_active(false);
        frames(1);
        engine::FramePixels shown = picture();
        scene[level] = look(shown, 0.25, 1.0);
        sky[level] = look(shown, 0.0, 0.08);
        EXPECT_GT(scene[level].spread, 0.03) << "a flat picture";
        // The sky: lighter than the ground below it, and bluish on a clear day.
        EXPECT_GT(sky[level].luminance, look(shown, 0.9, 1.0).luminance);
        if (level == 0) {
            EXPECT_GT(sky[level].b, sky[level].r + 0.05);
        }

        GameObject* road = e->find("Road");
        ASSERT_NE(road, nullptr);
        show(*road, false);
        EXPECT_GT(changed(shown, picture()), 0.02) << "the road is not drawn";
        show(*road, true);
        GameObject& bus = *g.Bus_Player[0];
        show(bus, false);
        EXPECT_GT(changed(shown, picture()), 0.01) << "the bus is not drawn";
        show(bus, true);
        e.reset();
        platform.reset();
        engine::reset_statics();
    }
    EXPECT_LT(scene[1].luminance, scene[0].luminance) << "rain is not darker";
    EXPECT_LT(scene[1].spread, scene[0].spread) << "rain is not greyer (foggier)";
    double clear_tint = sky[0].b - sky[0].r, rain_tint = sky[1].b - sky[1].r;
    EXPECT_LT(rain_tint, clear_tint) << "the rain sky is as blue as the clear one";
}

// The race pedal held down with the mouse drives a bus whose engine runs; let go, drive stops.
TEST_F(CityWindow, RacePedalHeldWithTheMouseMovesAStartedBus) {
    Mode1Gameplay& g = open(2);
    g.Engine_ON();
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    Vec2 pedal = centre_of(g.Race->game_object());
    mouse(SDL_MOUSEBUTTONDOWN, pedal);
    frames(180);
    EXPECT_GT(vehicle->speed_kmh(), 5.0f);
    mouse(SDL_MOUSEBUTTONUP, pedal);
    frames(2);
    EXPECT_EQ(vehicle->commands().throttle, 0);
}

// Two fingers on a touch screen: one holds the race pedal, the other the right steering button;
// lifting the steering finger lets go of the steering only.
TEST_F(CityWindow, TwoFingersHoldThePedalAndSteerAtOnce) {
    Mode1Gameplay& g = open(2);
    g.Engine_ON();
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    Vec2 pedal = centre_of(g.Race->game_object());
    Vec2 right = centre_of(*e->find("Steer_Right"));
    finger(SDL_FINGERDOWN, 7001, pedal);
    finger(SDL_FINGERDOWN, 42, right);
    frames(120);
    EXPECT_GT(vehicle->commands().throttle, 0.5f);
    EXPECT_GT(vehicle->commands().steer, 0.5f);
    EXPECT_GT(vehicle->speed_kmh(), 3.0f);
    finger(SDL_FINGERUP, 42, right);
    frames(30);
    EXPECT_EQ(vehicle->commands().steer, 0);
    EXPECT_GT(vehicle->commands().throttle, 0.5f);
    finger(SDL_FINGERUP, 7001, pedal);
    frames(2);
    EXPECT_EQ(vehicle->commands().throttle, 0);
}

// E, L and Escape (and the gamepad's Y and Start), as SDL reports them, give the driving
// commands: each key turns its switch over and back, also with the aids put away, and while
// paused only resuming answers.
TEST_F(CityWindow, KeysAndGamepadButtonsPressTheDrivingScreensSwitches) {
    Mode1Gameplay& g = open(2);
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    GameObject& lamps = g.of_bus(g.Headlights);
    EXPECT_FALSE(vehicle->engine_running());
    key(SDLK_e);
    EXPECT_TRUE(vehicle->engine_running());
    key(SDLK_e);
    EXPECT_FALSE(vehicle->engine_running());
    bool lit = lamps.active_self();
    key(SDLK_l);
    EXPECT_NE(lamps.active_self(), lit);
    key(SDLK_l);
    EXPECT_EQ(lamps.active_self(), lit);
    key(SDLK_ESCAPE);
    EXPECT_TRUE(g.Pause_Panel->active_self());
    EXPECT_EQ(e->time().time_scale(), 0);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(g.Pause_Panel->active_self());
    EXPECT_EQ(e->time().time_scale(), 1);

    pad_button(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(g.Pause_Panel->active_self());
    pad_button(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(g.Pause_Panel->active_self());
    pad_button(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(vehicle->engine_running());

    // The keys need no button on show: with the aids put away, as a closed drawer does, the
    // lamps, the engine and the horn still answer.
    g.Control_panel->set_active(false);
    lit = lamps.active_self();
    key(SDLK_l);
    EXPECT_NE(lamps.active_self(), lit);
    key(SDLK_e);
    EXPECT_FALSE(vehicle->engine_running());
    g.Horn_sound->stop();
    key(SDLK_h);
    EXPECT_TRUE(g.Horn_sound->is_playing());
    // Paused, they wait; only resuming answers.
    key(SDLK_ESCAPE);
    ASSERT_TRUE(g.Pause_Panel->active_self());
    g.Horn_sound->stop();
    key(SDLK_e);
    key(SDLK_h);
    key(SDLK_l);
    EXPECT_FALSE(vehicle->engine_running());
    EXPECT_FALSE(g.Horn_sound->is_playing());
    EXPECT_NE(lamps.active_self(), lit);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(g.Pause_Panel->active_self());
}

// V, the pad's Back and the Camera button each move the driving view on (chase, high, cockpit,
// chase, ...); the choice is stored, and the next level (here an off-road one) opens with it. A
// stored number that is no view opens the chase view.
TEST_F(CityWindow, TheCameraKeyPadButtonAndButtonCycleTheViewAndTheNextLevelKeepsIt) {
    using View = kit::ChaseCamera::View;
    open(2);
    auto rig = [&] { return e->find_object_of_type<kit::ChaseCamera>(true); };
    ASSERT_NE(rig(), nullptr);
    EXPECT_EQ(rig()->view(), View::chase);
    key(SDLK_v);
    EXPECT_EQ(rig()->view(), View::high);
    EXPECT_EQ(e->store().get_int(game::keys::CameraView, -1), int(View::high));
    key(SDLK_v);
    EXPECT_EQ(rig()->view(), View::cockpit);
    pad_button(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(rig()->view(), View::chase);
    GameObject* button = e->find("CameraView");
    ASSERT_NE(button, nullptr);
    click(*button);
    EXPECT_EQ(rig()->view(), View::high);

    game::register_offroad_scene(e->scenes());
    ASSERT_TRUE(e->load_scene(game::scenes::OffRoad));
    frames(3);
    ASSERT_NE(rig(), nullptr);
    EXPECT_EQ(rig()->view(), View::high);
    key(SDLK_v);
    EXPECT_EQ(rig()->view(), View::cockpit);
    EXPECT_EQ(e->store().get_int(game::keys::CameraView, -1), int(View::cockpit));

    e->store().set_int(game::keys::CameraView, 7);
    ASSERT_TRUE(e->load_scene(game::scenes::OffRoad));
    frames(3);
    EXPECT_EQ(rig()->view(), View::chase);
}

// The same keys and pad buttons work off-road: the engine button, the horn, the lamps both ways,
// pause and resume, whatever the buttons are named; not while the driving controls are away.
TEST_F(CityWindow, KeysAndGamepadButtonsPressTheOffRoadScreensButtonsToo) {
    game::Gameplay& g = open_offroad(2);
    GameObject& lamps = g.of_bus(g.Headlights);
    key(SDLK_e);
    EXPECT_TRUE(g.seatbelt_alert->is_playing()) << "the engine button sounds the seat-belt alert";
    key(SDLK_h);
    EXPECT_TRUE(g.horn_sound->is_playing());
    bool lit = lamps.active_self();
    key(SDLK_l);
    EXPECT_NE(lamps.active_self(), lit);
    key(SDLK_l);
    EXPECT_EQ(lamps.active_self(), lit);
    key(SDLK_ESCAPE);
    EXPECT_TRUE(g.Pausep->active_self());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(g.Pausep->active_self());
    pad_button(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(g.Pausep->active_self());
    pad_button(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(g.Pausep->active_self());
    pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_NE(lamps.active_self(), lit);

    // Whatever its buttons are called or wherever they stand, the keys answer.
    for (const char* name : {"horn", "pause", "HeadlightON", "HeadlightOFF", "enginestart"})
        if (GameObject* button = e->find(name)) button->set_name(std::string(name) + "_moved");
    g.horn_sound->stop();
    key(SDLK_h);
    EXPECT_TRUE(g.horn_sound->is_playing());
    lit = lamps.active_self();
    key(SDLK_l);
    EXPECT_NE(lamps.active_self(), lit);
    key(SDLK_ESCAPE);
    EXPECT_TRUE(g.Pausep->active_self());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(g.Pausep->active_self());
    // With the driving controls away (a boarding), the horn and the lamps wait.
    GameObject& controls = *g.selected_bus().get_component<game::Player>()->controlp;
    controls.set_active(false);
    g.horn_sound->stop();
    lit = lamps.active_self();
    key(SDLK_h);
    key(SDLK_l);
    EXPECT_FALSE(g.horn_sound->is_playing());
    EXPECT_EQ(lamps.active_self(), lit);
}

// Clicking the control-type buttons swaps the touch steering buttons for the wheel and back;
// the wheel, dragged round with the mouse, steers.
TEST_F(CityWindow, ControlTypeSwitchShowsTheOtherControlsAndTheWheelSteers) {
    Mode1Gameplay& g = open(2);
    auto& ui = e->system<engine::ui::UiSystem>();
    GameObject* buttons = e->find_path("Canvas/Controlls/Steer_Buttons");
    GameObject* wheel = e->find_path("Canvas/Controlls/Steering_Wheel");
    ASSERT_TRUE(buttons && wheel);
    EXPECT_TRUE(buttons->active_in_hierarchy());
    EXPECT_FALSE(wheel->active_in_hierarchy());

    click(*e->find("Open_Aids"));
    click(*e->find("Steering"));
    EXPECT_EQ(kit::VehicleKit::instance().control_type(), kit::ControlType::steering_wheel);
    EXPECT_FALSE(buttons->active_in_hierarchy());
    ASSERT_TRUE(wheel->active_in_hierarchy());
    Vec2 centre = centre_of(*wheel);
    EXPECT_EQ(ui.pick(centre).hit, wheel) << "the wheel is covered";

    // From the wheel's top round to its right side: a quarter turn to the right.
    Rect r = wheel->get_component<engine::ui::RectTransform>()->screen_rect();
    float radius = r.height() * 0.4f;
    mouse(SDL_MOUSEBUTTONDOWN, {centre.x, centre.y + radius});
    for (int step = 1; step <= 6; ++step) {
        float a = float(step) / 6 * 1.5707964f;
        mouse(SDL_MOUSEMOTION, {centre.x + radius * std::sin(a), centre.y + radius * std::cos(a)});
    }
    frames(30);
    auto* steering = wheel->get_component<kit::SteeringWheel>();
    EXPECT_NEAR(steering->angle(), 90, 10);
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    EXPECT_GT(vehicle->commands().steer, 0.3f);
    mouse(SDL_MOUSEBUTTONUP, {centre.x + radius, centre.y});
    frames(60);
    EXPECT_EQ(steering->angle(), 0) << "the wheel does not spring back";

    click(*e->find("Touch"));
    EXPECT_TRUE(buttons->active_in_hierarchy());
    EXPECT_FALSE(wheel->active_in_hierarchy());
}

// At a phone's aspect (19.5:9) and others, every control the driving screen shows, the open aids
// drawer's too, lies inside the window and no two overlap.
TEST_F(CityWindow, EveryDrivingButtonStaysInsideTheWindowAndApartAtAnyAspect) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1560, 720}, Size{1280, 720}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        open(2, size.width, size.height);
        ASSERT_EQ(platform->drawable_width(), size.width);
        click(*e->find("Open_Aids"));
        auto rect_of = [&](const char* path) {
            GameObject* o = e->find_path(path);
            EXPECT_NE(o, nullptr) << path;
            return o ? o->get_component<engine::ui::RectTransform>()->screen_rect() : Rect{};
        };
        auto& ui = e->system<engine::ui::UiSystem>();
        ui.layout();
        std::vector<std::pair<std::string, Rect>> shown;
        e->for_each_object([&](GameObject& o) {
            auto* widget = o.get_component<engine::ui::Widget>();
            if (!widget || !o.active_in_hierarchy() || !widget->takes_press()) return;
            shown.emplace_back(o.path(),
                               o.get_component<engine::ui::RectTransform>()->screen_rect());
        });
        EXPECT_GT(shown.size(), 20u);
        // The gear switch sits just above the brake pedal, centred on it, whatever the shape.
        Rect gear = rect_of("Canvas/Controlls/Gear");
        Rect brake = rect_of("Canvas/Controlls/Brake");
        EXPECT_NEAR(gear.center().x, brake.center().x, 1);
        EXPECT_GT(gear.min.y, brake.max.y);
        EXPECT_LT(gear.min.y - brake.max.y, 0.05f * float(size.height));
        const Rect screen{{0, 0}, {float(size.width), float(size.height)}};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, r] = shown[i];
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max)) << name << " is cut off";
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Rect& o = shown[j].second;
                float w = std::min(r.max.x, o.max.x) - std::max(r.min.x, o.min.x);
                float h = std::min(r.max.y, o.max.y) - std::max(r.min.y, o.min.y);
                EXPECT_FALSE(w > 0.5f && h > 0.5f) << name << " overlaps " << shown[j].first;
            }
        }
        e.reset();
        platform.reset();
        engine::reset_statics();
    }
}

}  // namespace
