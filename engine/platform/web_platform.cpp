#include "engine/platform/web_platform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/mixdown.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

struct KeyBinding {
    std::string_view code;  // KeyboardEvent.code: the key's place, whatever the layout
    Key key;
};

constexpr std::array<KeyBinding, 22> kKeys = {{
    {"KeyW", Key::w},         {"KeyA", Key::a},
    {"KeyS", Key::s},         {"KeyD", Key::d},
    {"ArrowUp", Key::up},     {"ArrowDown", Key::down},
    {"ArrowLeft", Key::left}, {"ArrowRight", Key::right},
    {"Space", Key::space},    {"ShiftLeft", Key::left_shift},
    {"Enter", Key::enter},    {"NumpadEnter", Key::enter},
    {"Escape", Key::escape},  {"KeyE", Key::e},
    {"KeyH", Key::h},         {"KeyL", Key::l},
    {"KeyP", Key::p},         {"KeyX", Key::x},
    {"KeyZ", Key::z},         {"KeyC", Key::c},
    {"F3", Key::f3},          {"KeyV", Key::v},
}};

PlatformEvent event(PlatformEvent::Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

PlatformEvent pointer(PlatformEvent::Type type, float x, float y, int finger = 0) {
    PlatformEvent e = event(type);
    e.x = x;
    e.y = y;
    e.finger = finger;
    return e;
}

// The canvas's drawing-buffer pixels per CSS pixel, for event positions given in CSS pixels.
float canvas_scale(int drawable_width) {
    double css_width = 0, css_height = 0;
    emscripten_get_element_css_size(kCanvas, &css_width, &css_height);
    return css_width > 0 ? float(drawable_width / css_width) : 1.0f;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* ev, void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    using T = PlatformEvent::Type;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const std::string_view code = ev->code;
    bool handled = false;
    if (down && code == "Backspace") {
        platform.push(event(T::backspace));
        handled = true;
    }
    if (down && !ev->repeat && (code == "Enter" || code == "NumpadEnter"))
        platform.push(event(T::submit));
    if (!ev->repeat)
        for (const KeyBinding& k : kKeys)
            if (k.code == code) {
                PlatformEvent e = event(T::key);
                e.key = k.key;
                e.down = down;
                platform.push(e);
                handled = true;
            }
    // A printable key (one character, no shortcut modifier) types into an input field.
    const bool printable = std::strlen(ev->key) > 0 && std::string_view(ev->key).size() <= 4 &&
                           (unsigned char)ev->key[0] >= 0x20 &&
                           (std::strlen(ev->key) == 1 || (unsigned char)ev->key[0] >= 0x80);
    if (down && printable && !ev->ctrlKey && !ev->metaKey && !ev->altKey) {
        PlatformEvent e = event(T::text);
        e.text = ev->key;
        platform.push(e);
    }
    // Keys the game uses do not scroll the page; the browser keeps its own shortcuts.
    return handled;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* ev, void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    using T = PlatformEvent::Type;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && ev->button != 0) return false;
    const float scale = canvas_scale(platform.drawable_width());
    const float x = float(ev->targetX) * scale;
    const float y = float(platform.drawable_height()) - float(ev->targetY) * scale;
    T kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? T::pointer_down
             : type == EMSCRIPTEN_EVENT_MOUSEUP ? T::pointer_up
                                                : T::pointer_move;
    platform.push(pointer(kind, x, y));
    return true;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* ev, void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    using T = PlatformEvent::Type;
    T kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? T::pointer_down
             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? T::pointer_move
                                                  : T::pointer_up;
    const float scale = canvas_scale(platform.drawable_width());
    // Each changed touch point is its own finger, numbered by its identifier from its start to
    // its end (or cancel), so two thumbs hold and drag at once.
    for (int i = 0; i < ev->numTouches; ++i) {
        const EmscriptenTouchPoint& t = ev->touches[i];
        if (!t.isChanged) continue;
        const int finger = kind == T::pointer_up ? platform.fingers().lift(t.identifier)
                                                 : platform.fingers().touch(t.identifier);
        platform.push(pointer(kind, float(t.targetX) * scale,
                              float(platform.drawable_height()) - float(t.targetY) * scale,
                              finger));
    }
    // Handled here, so the browser neither scrolls nor makes mouse events of the touch.
    return true;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebPlatform*>(self)->push(event(PlatformEvent::Type::focus_lost));
    return false;
}

// The bodies of the EM_JS functions are JavaScript, written as such.
// A hidden page gets no animation frames: the game's loop is woken for one more frame, in which
// it goes to the background (the store flushes), and the saves are written out at its end.
// clang-format off
EM_JS(void, wake_for_background, (), {
    Module.persistSoon = true;
    if (Module.wakeFrame) Module.wakeFrame();
});
// clang-format on

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* ev, void* self) {
    static_cast<WebPlatform*>(self)->push(
        event(ev->hidden ? PlatformEvent::Type::minimized : PlatformEvent::Type::restored));
    if (ev->hidden) wake_for_background();
    return false;
}

// clang-format off
EM_JS(int, page_has_canvas, (),
      { return typeof document != "undefined" && document.getElementById("canvas") != null; });

// Module.frames counts the frames handed to the browser and Module.frameTimes keeps the last
// 600 frames' lengths in ms, for the browser test and its figures. The wait ends at the next
// animation frame, or earlier when the page goes to the background.
EM_ASYNC_JS(void, wait_for_animation_frame, (), {
    if (Module.persistSoon) {
        Module.persistSoon = false;
        if (Module.persistSaves) Module.persistSaves();
    }
    var now = performance.now();
    if (Module.lastFrameAt !== undefined) {
        Module.frameTimes.push(now - Module.lastFrameAt);
        if (Module.frameTimes.length > 600) Module.frameTimes.shift();
    } else {
        Module.firstFrameAt = now;
        Module.frameTimes = [];
    }
    Module.lastFrameAt = now;
    Module.frames = (Module.frames || 0) + 1;
    await new Promise(function(resolve) {
        Module.wakeFrame = resolve;
        requestAnimationFrame(resolve);
    });
    Module.wakeFrame = null;
});

EM_JS(void, write_clipboard, (const char* text), {
    var value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(value).catch(function(){});
});

EM_JS(void, open_tab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener"); });
// clang-format on

// The first connected pad in the standard layout, as the Gamepad API gives it this frame.
GamepadReading read_gamepad() {
    GamepadReading reading;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return reading;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        if (!pad.connected || std::string_view(pad.mapping) != "standard") continue;
        reading.connected = true;
        for (int b = 0; b < pad.numButtons; ++b) {
            reading.pressed.push_back(pad.digitalButton[b] != 0);
            reading.values.push_back(float(pad.analogButton[b]));
        }
        for (int a = 0; a < pad.numAxes; ++a) reading.axes.push_back(float(pad.axis[a]));
        break;
    }
    return reading;
}

void set_callbacks(WebPlatform* self) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, self, true, on_key);
    emscripten_set_keyup_callback(window, self, true, on_key);
    emscripten_set_mousedown_callback(kCanvas, self, true, on_mouse);
    emscripten_set_mouseup_callback(kCanvas, self, true, on_mouse);
    emscripten_set_mousemove_callback(kCanvas, self, true, on_mouse);
    emscripten_set_touchstart_callback(kCanvas, self, true, on_touch);
    emscripten_set_touchmove_callback(kCanvas, self, true, on_touch);
    emscripten_set_touchend_callback(kCanvas, self, true, on_touch);
    emscripten_set_touchcancel_callback(kCanvas, self, true, on_touch);
    emscripten_set_blur_callback(window, self, true, on_blur);
    emscripten_set_visibilitychange_callback(self, true, on_visibility);
}

}  // namespace

WebPlatform::~WebPlatform() {
    if (!context_) return;
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
}

bool WebPlatform::open_window(const WindowConfig& config, std::string& error) {
    if (!page_has_canvas()) {
        error = "no page with a canvas to draw into (the browser build runs headless in Node)";
        return false;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = true;
    attributes.alpha = false;
    attributes.antialias = false;
    // Kept after presenting, so a frame can be read back (screenshots).
    attributes.preserveDrawingBuffer = true;
    // The drawing uses WebGL 2's core only; turning every extension on cost a quarter of a second
    // of the page's start on a software rasteriser.
    attributes.enableExtensionsByDefault = false;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        context_ = 0;
        error = "the browser gives no WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    emscripten_set_window_title(config.title.c_str());
    set_callbacks(this);
    update_size();
    log_info("platform: browser canvas " + std::to_string(width_) + "x" + std::to_string(height_));
    return true;
}

void WebPlatform::update_size() {
    double css_width = 0, css_height = 0;
    emscripten_get_element_css_size(kCanvas, &css_width, &css_height);
    const double ratio = emscripten_get_device_pixel_ratio();
    int width = int(css_width * ratio + 0.5), height = int(css_height * ratio + 0.5);
    if (width < 1 || height < 1) return;
    if (width != width_ || height != height_)
        emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width;
    height_ = height;
}

float WebPlatform::pixels_per_mm() const {
    constexpr double kCssPixelMm = 9.0 / 48;
    return float(emscripten_get_device_pixel_ratio() / kCssPixelMm);
}

void WebPlatform::poll_events(std::vector<PlatformEvent>& out) {
    if (!context_) return;
    update_size();
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    const std::size_t before = out.size();
    gamepad_.read(read_gamepad(), out);
    for (std::size_t i = before; i < out.size(); ++i)
        if (out[i].type == PlatformEvent::Type::gamepad_connected)
            log_info(out[i].down ? "platform: gamepad connected" : "platform: gamepad gone");
}

void WebPlatform::swap_buffers() {
    if (context_) wait_for_animation_frame();
}

std::string WebPlatform::clipboard_text() const {
    return clipboard_;
}

void WebPlatform::set_clipboard_text(const std::string& text) {
    clipboard_ = text;
    write_clipboard(text.c_str());
}

std::unique_ptr<Platform> make_window_platform() {
    return std::make_unique<WebPlatform>();
}

void open_in_new_tab(const std::string& address) {
    open_tab(address.c_str());
}

namespace {

constexpr int kRate = 48000;
// Buffers waiting in OpenAL's queue: sound starts with two frames' worth and never lags more
// than about this many game frames behind.
constexpr ALint kMostQueued = 8;

// The page's Module.sound after each mixed stretch: its loudness (RMS, 0 to 1), the stretches Web
// Audio has played so far, those dropped because it was behind (late) and those mixed before it
// played at all (unheard), and the audio context's state. While the page keeps an array in
// Module.soundTail, the stretches handed to Web Audio go there too (48 kHz stereo, the last 600),
// to be listened to.
// clang-format off
EM_JS(void, report_sound, (double rms, int played, int late, int unheard,
                           const std::int16_t* samples, int count), {
    var ctx = typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    Module.sound = { rms: rms, played: played, late: late, unheard: unheard,
                     state: ctx ? ctx.state : "none" };
    if (count > 0 && Array.isArray(Module.soundTail)) {
        Module.soundTail.push(HEAP16.slice(samples >> 1, (samples >> 1) + count));
        if (Module.soundTail.length > 600) Module.soundTail.shift();
    }
});

EM_JS(int, audio_running, (), {
    var ctx = typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    return ctx && ctx.state === "running" ? 1 : 0;
});
// clang-format on

double loudness(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) sum += double(s) * double(s);
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size())) / 32768.0;
}

// The mixer's stretches queued on one OpenAL source as they are made; Web Audio plays them.
class WebAudioBackend final : public AudioBackend {
public:
    static std::unique_ptr<WebAudioBackend> open() {
        std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend());
        backend->device_ = alcOpenDevice(nullptr);
        if (!backend->device_) return nullptr;
        backend->context_ = alcCreateContext(backend->device_, nullptr);
        if (!backend->context_) return nullptr;
        alcMakeContextCurrent(backend->context_);
        alGenSources(1, &backend->source_);
        return backend;
    }
    ~WebAudioBackend() override {
        if (source_) {
            alSourceStop(source_);  // every queued buffer counts as played once stopped
            flush_played();
            alDeleteSources(1, &source_);
        }
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    void mix(std::span<const AudioVoice> voices, std::int64_t ticks, float master_volume) override {
        stretch_.clear();
        mixdown_.render(voices, ticks, master_volume, stretch_);
        if (stretch_.empty()) return;
        flush_played();
        ALint queued = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        // Behind, or the browser not playing yet (before the first gesture): this stretch is
        // dropped, never delayed, so the sound starts with the game's present once it plays.
        const bool late = queued >= kMostQueued, unheard = !audio_running();
        if (late || unheard) {
            late_ += late;
            unheard_ += unheard && !late;
            report_sound(loudness(stretch_), played_, late_, unheard_, nullptr, 0);
            return;
        }
        report_sound(loudness(stretch_), played_, late_, unheard_, stretch_.data(),
                     int(stretch_.size()));
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_STEREO16, stretch_.data(),
                     ALsizei(stretch_.size() * sizeof(std::int16_t)), kRate);
        alSourceQueueBuffers(source_, 1, &buffer);
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && queued + 1 >= 2) alSourcePlay(source_);
    }

private:
    WebAudioBackend() : mixdown_(kRate) {}

    void flush_played() {
        ALint played = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
        while (played-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            alDeleteBuffers(1, &buffer);
            ++played_;
        }
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    int played_ = 0;   // stretches Web Audio has played
    int late_ = 0;     // stretches never queued: Web Audio was that far behind
    int unheard_ = 0;  // stretches never queued: Web Audio was not playing yet
    Mixdown mixdown_;
    std::vector<std::int16_t> stretch_;
};

}  // namespace

bool use_web_audio(AudioMixer& mixer) {
    std::unique_ptr<WebAudioBackend> backend = WebAudioBackend::open();
    if (!backend) {
        log_warning("audio: no sound; the browser gives no audio device");
        return false;
    }
    log_info("audio: sound through OpenAL on Web Audio at " + std::to_string(kRate) + " Hz");
    mixer.set_backend(std::move(backend));
    return true;
}

}  // namespace engine
