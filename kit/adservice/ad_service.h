// The mobile advertising service, simulated locally: initialisation, the request configuration,
// banner views, the four full-screen formats, application-state notifications and the consent
// module (consent_module.h). Everything runs on the main thread. Every result and notification
// is queued and delivered in the service's dispatch at the end of a frame, in the order it
// happened, never inside the call that caused it; the dispatch works from a snapshot, so a
// callback may load, show or destroy again (what it causes is delivered in a later dispatch).
//
// Loads answer after their format's latency in real time with an ad, a "No fill." error, another
// error or neither, as the settings say (ad_settings.h). A loaded full-screen ad can be shown
// once: showing puts its overlay on screen (one overlay at a time) and reports opened and paid;
// a rewarded format earns its reward after reward_seconds of real time (closing earlier
// forfeits it); the user's close reports closed. While a full-screen ad is up the game is
// suspended as on a phone: the time scale is held at 0 and given back on close, unless the game
// set another scale meanwhile.
//
// Loads fail while the device reports no network, and while the consent module does not allow
// ads to be requested.
//
// The application moves to the background and the foreground when the engine's application is
// paused and resumed (window minimise and restore, scenario commands); the service's own
// overlays never cause that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "kit/adservice/ad_settings.h"
#include "kit/adservice/ad_types.h"
#include "kit/adservice/consent_module.h"

namespace kit::ads {

class AdService;
class AdOverlay;

enum class AppState { Background, Foreground };
std::string_view app_state_name(AppState state);

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(AdService& service, std::string unit_id, AdSize size, AdPosition position);

    void load(AdRequest request);
    void show();
    void hide();
    void destroy();

    const std::string& unit_id() const { return unit_id_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    // On screen: loaded, not hidden, not destroyed.
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

    std::function<void()> on_loaded;
    std::function<void(const AdError&)> on_failed;
    std::function<void(std::optional<AdValue>)> on_paid;

private:
    friend class AdService;
    AdService& service_;
    std::string unit_id_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdService& service, AdFormat format, std::string unit_id, bool showable);

    AdFormat format() const { return format_; }
    const std::string& unit_id() const { return unit_id_; }
    // False once shown or destroyed, when the service made it unshowable, or once forced.
    bool can_show() const { return showable_ && !shown_ && !destroyed_; }
    // Makes the ad read as expired: it can no longer be shown.
    void expire() { showable_ = false; }
    // Rewarded formats call on_reward when the reward is earned, at most once.
    void show(std::function<void(const Reward&)> on_reward = {});
    void destroy();
    bool destroyed() const { return destroyed_; }
    const std::string& response_info() const { return response_info_; }

    std::function<void()> on_opened;
    std::function<void()> on_closed;
    std::function<void(const AdError&)> on_failed_to_open;
    std::function<void(std::optional<AdValue>)> on_paid;

private:
    friend class AdService;
    AdService& service_;
    AdFormat format_;
    std::string unit_id_;
    std::string response_info_;
    bool showable_, shown_ = false, destroyed_ = false;
    std::function<void(const Reward&)> on_reward_;
};

using LoadDone = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdService final : public engine::EngineSystem {
public:
    explicit AdService(engine::Engine& engine);
    ~AdService() override;

    engine::Engine& engine() { return engine_; }
    AdServiceSettings& settings() { return settings_; }
    ConsentModule& consent() { return *consent_; }

    // --- the service
    void set_raise_events_on_main_thread(bool on) { main_thread_events_ = on; }
    bool raises_events_on_main_thread() const { return main_thread_events_; }
    // The status arrives through the dispatch; nullptr when initialisation failed.
    void initialize(std::function<void(const InitializationStatus*)> done);
    int initialize_calls() const { return initialize_calls_; }
    bool initialized() const { return initialized_; }
    void set_request_configuration(RequestConfiguration configuration);
    const std::optional<RequestConfiguration>& request_configuration() const {
        return request_configuration_;
    }

    // --- application state
    int subscribe_app_state(std::function<void(AppState)> handler);
    void unsubscribe_app_state(int id);

    // --- ads
    std::shared_ptr<BannerView> create_banner(std::string unit_id, AdSize size,
                                              AdPosition position);
    void load(AdFormat format, std::string unit_id, AdRequest request, LoadDone done);
    // Every banner view alive, in creation order.
    std::vector<std::shared_ptr<BannerView>> banners() const;
    // Visits every banner view alive, in creation order, without making a list.
    template <class F>
    void for_each_banner(F&& visit) const {
        for (const auto& w : banners_)
            if (auto b = w.lock(); b && !b->destroyed()) visit(b);
    }
    // Every full-screen ad loaded and not destroyed.
    std::vector<std::shared_ptr<FullScreenAd>> loaded_ads() const;
    int loads_requested(AdFormat format) const { return loads_[std::size_t(format)]; }
    // Why a load asked for now is turned down (the device is offline, or consent does not allow
    // ads); empty when it may go ahead.
    std::string refusal() const;

    // --- the screen
    // The full-screen ad on show, or nullptr.
    FullScreenAd* overlay_ad() const { return overlay_.get(); }
    // Real seconds left before a rewarded overlay earns its reward (0 when earned or none).
    double reward_seconds_left() const;
    bool reward_earned() const { return reward_earned_; }
    // The user closes the ad on show; false when none is up.
    bool close_overlay();
    // The reward of the rewarded ad on show is earned now; false when there is none to earn.
    bool earn_reward_now();

    // Brings the service's screen up to date at once (it also follows once per frame).
    void refresh_screen();

    // Queues `fire` for the dispatch `delay` real seconds from now (0: this frame's).
    void post(double delay, std::function<void()> fire);

    void frame_end() override;
    void application_pause(bool paused) override;

private:
    friend class FullScreenAd;
    friend class BannerView;
    void open_overlay(std::shared_ptr<FullScreenAd> ad);
    void report_paid(AdFormat format, std::function<void(std::optional<AdValue>)> paid);
    void dispatch();

    struct Pending {
        std::int64_t due;
        std::uint64_t order;
        std::function<void()> fire;
    };

    engine::Engine& engine_;
    AdServiceSettings settings_;
    std::unique_ptr<ConsentModule> consent_;
    std::unique_ptr<AdOverlay> screen_;
    std::vector<Pending> queue_;
    std::uint64_t next_order_ = 0;
    bool main_thread_events_ = false;
    int initialize_calls_ = 0;
    bool initialized_ = false;
    std::optional<RequestConfiguration> request_configuration_;
    std::vector<std::pair<int, std::function<void(AppState)>>> app_state_handlers_;
    int next_handler_ = 1;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::vector<std::weak_ptr<FullScreenAd>> ads_;
    std::array<int, kFormatCount> loads_{};
    int next_response_ = 1;

    std::shared_ptr<FullScreenAd> overlay_;
    std::int64_t overlay_since_ = 0;
    bool reward_earned_ = false;
    bool suspended_ = false;
    float scale_before_ = 1;
};

}  // namespace kit::ads
