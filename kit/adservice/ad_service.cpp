/*
 * Simulates advertising around one queue. Loads, shows and pauses settle their result at once and
 * hand the callbacks to post(), which stamps each with a due time and a sequence number. At the
 * end of a frame a reward whose time is up is earned, the due entries run, and the screen is
 * synced. Callers own banners and ads; the service holds weak references, except for the ad on
 * show, which overlay_ owns until it closes. Callbacks queued for a banner or an ad therefore lock
 * a weak reference and do nothing once it is gone.
 */
#include "kit/adservice/ad_service.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "kit/adservice/ad_overlay.h"

namespace kit::ads {

namespace {

// The local inventory's adapter, as the initialisation status names it.
constexpr const char* kAdapterName = "LocalAdNetwork";

bool is_rewarded(AdFormat f) {
    return f == AdFormat::rewarded || f == AdFormat::rewarded_interstitial;
}

// Places the consent file beside the engine's store; without a store file the path is empty.
std::filesystem::path consent_file(engine::Engine& e) {
    const std::filesystem::path& store = e.store().file();
    if (store.empty()) return {};
    return store.parent_path() / ConsentModule::kFileName;
}

AdError no_fill(std::string response) {
    return {3, "No fill.", std::move(response)};
}

}  // namespace

std::string_view app_state_name(AppState state) {
    return state == AppState::Background ? "Background" : "Foreground";
}

// ------------------------------------------------------------------ banner views

BannerView::BannerView(AdService& service, std::string unit_id, AdSize size, AdPosition position)
    : service_(service),
      unit_id_(std::move(unit_id)),
      size_(std::move(size)),
      position_(position) {}

// The result is settled when the load is asked for: refusal, outcome and message are copied here,
// so a later change of settings or network does not touch a load in flight. A refusal replaces the
// configured outcome with an error that carries its reason, and the load is still counted.
void BannerView::load(AdRequest) {
    if (destroyed_) return;
    AdFormat format = AdFormat::banner;
    const FormatSettings& s = service_.settings().of(format);
    ++service_.loads_[std::size_t(format)];
    std::weak_ptr<BannerView> self = weak_from_this();
    std::string response = "{\"unit\":\"" + unit_id_ + "\",\"format\":\"banner\"}";
    std::string refusal = service_.refusal();
    LoadOutcome outcome = refusal.empty() ? s.outcome : LoadOutcome::error;
    std::string message = refusal.empty() ? s.error_message : refusal;
    service_.post(s.latency, [this, self, outcome, message, response] {
        auto view = self.lock();
        // This check must precede every use of the captured this, as the view may have been
        // released while the load was pending. The locked pointer then keeps the view alive
        // through its callbacks.
        if (!view || view->destroyed_) return;
        if (outcome == LoadOutcome::fill) {
            loaded_ = true;
            if (on_loaded) on_loaded();
            service_.report_paid(AdFormat::banner, [self](std::optional<AdValue> v) {
                if (auto b = self.lock(); b && !b->destroyed_ && b->on_paid) b->on_paid(v);
            });
            return;
        }
        // A failed reload also takes an earlier banner off the screen, since visible() needs
        // loaded_.
        loaded_ = false;
        AdError error =
            outcome == LoadOutcome::no_fill ? no_fill(response) : AdError{0, message, response};
        if (on_failed) on_failed(error);
    });
}

void BannerView::show() {
    // Clears only the hidden flag; a view that is not loaded stays off the screen until a load
    // fills.
    hidden_ = false;
    service_.refresh_screen();
}

void BannerView::hide() {
    hidden_ = true;
    service_.refresh_screen();
}

void BannerView::destroy() {
    // Loads and paid reports still in the queue test this flag and stop; the refresh below then
    // drops the banner's object.
    destroyed_ = true;
    on_loaded = nullptr;
    on_failed = nullptr;
    on_paid = nullptr;
    service_.refresh_screen();
}

// ------------------------------------------------------------------ full-screen ads

FullScreenAd::FullScreenAd(AdService& service, AdFormat format, std::string unit_id, bool showable)
    : service_(service), format_(format), unit_id_(std::move(unit_id)), showable_(showable) {
    // The running response number tells apart two ads loaded for the same unit.
    response_info_ = "{\"unit\":\"" + unit_id_ + "\",\"format\":\"" +
                     std::string(format_name(format)) +
                     "\",\"response\":" + std::to_string(service.next_response_++) + "}";
}

// Tests the ad's own state first, then the settings, then whether the screen is free. A refusal is
// queued for on_failed_to_open, so the caller hears of it after show() has returned.
void FullScreenAd::show(std::function<void(const Reward&)> on_reward) {
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    auto fail = [this, self](AdError error) {
        service_.post(0, [self, error] {
            if (auto ad = self.lock(); ad && ad->on_failed_to_open) ad->on_failed_to_open(error);
        });
    };
    if (destroyed_) return fail({1, "The ad has been destroyed.", response_info_});
    if (!can_show())
        return fail(
            {1, shown_ ? "The ad has already been shown." : "The ad has expired.", response_info_});
    // Set before the remaining checks, so an attempt refused by them uses the ad up as well, and
    // another try needs a new load.
    shown_ = true;
    const FormatSettings& s = service_.settings().of(format_);
    if (s.open_failure) return fail({2, *s.open_failure, response_info_});
    if (service_.overlay_ || service_.consent().form_showing())
        return fail({3, "Another ad is already showing.", response_info_});
    on_reward_ = std::move(on_reward);
    // Gives overlay_ a share of the ad, which stays alive on screen even if the caller lets go of
    // it. The ad must therefore be owned by a shared_ptr.
    service_.open_overlay(shared_from_this());
}

void FullScreenAd::destroy() {
    // Only marks the ad: it can no longer be shown and leaves loaded_ads(), while an overlay
    // already up stays until close_overlay().
    destroyed_ = true;
}

// ------------------------------------------------------------------ the service

AdService::AdService(engine::Engine& engine)
    : engine_(engine),
      consent_(std::make_unique<ConsentModule>(*this, consent_file(engine))),
      screen_(std::make_unique<AdOverlay>(*this)) {}

// Defined here, where AdOverlay is a complete type, as deleting it through unique_ptr requires.
AdService::~AdService() = default;

void AdService::initialize(std::function<void(const InitializationStatus*)> done) {
    ++initialize_calls_;
    bool fails = settings_.initialization_fails;
    post(settings_.initialization_latency, [this, fails, done = std::move(done)] {
        initialized_ = !fails;
        if (fails) {
            if (done) done(nullptr);
            return;
        }
        // A local object: the pointer passed to done is valid only during that call.
        InitializationStatus status;
        status.adapters[kAdapterName] = AdapterState::Ready;
        if (done) done(&status);
    });
}

void AdService::set_request_configuration(RequestConfiguration configuration) {
    request_configuration_ = configuration;
}

// Ids count up from 1 and are not reused after removal, so a late unsubscribe cannot hit another
// handler.
int AdService::subscribe_app_state(std::function<void(AppState)> handler) {
    app_state_handlers_.emplace_back(next_handler_, std::move(handler));
    return next_handler_++;
}

void AdService::unsubscribe_app_state(int id) {
    std::erase_if(app_state_handlers_, [id](const auto& h) { return h.first == id; });
}

std::shared_ptr<BannerView> AdService::create_banner(std::string unit_id, AdSize size,
                                                     AdPosition position) {
    auto view = std::make_shared<BannerView>(*this, std::move(unit_id), std::move(size), position);
    // Prunes released views so the list does not grow without end; destroyed views still held by a
    // caller stay and are skipped by the visitors.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(view);
    return view;
}

// Settles refusal, outcome and showability at the call, as BannerView::load() does. The callback
// receives an ad, an error or neither, so it must test both arguments.
void AdService::load(AdFormat format, std::string unit_id, AdRequest, LoadDone done) {
    const FormatSettings& s = settings_.of(format);
    ++loads_[std::size_t(format)];
    std::string why = refusal();
    LoadOutcome outcome = why.empty() ? s.outcome : LoadOutcome::error;
    std::string message = why.empty() ? s.error_message : why;
    bool showable = !s.unshowable;
    post(s.latency, [this, format, unit_id = std::move(unit_id), outcome, message, showable,
                     done = std::move(done)] {
        std::string response = "{\"unit\":\"" + unit_id + "\",\"format\":\"" +
                               std::string(format_name(format)) + "\"}";
        switch (outcome) {
            case LoadOutcome::fill: {
                auto ad = std::make_shared<FullScreenAd>(*this, format, unit_id, showable);
                std::erase_if(ads_, [](const auto& w) { return w.expired(); });
                // Only a weak reference is kept: unless done stores the ad, it is freed when this
                // callback ends.
                ads_.push_back(ad);
                if (done) done(ad, std::nullopt);
                return;
            }
            case LoadOutcome::no_fill:
                if (done) done(nullptr, no_fill(response));
                return;
            case LoadOutcome::error:
                if (done) done(nullptr, AdError{0, message, response});
                return;
            case LoadOutcome::neither:
                if (done) done(nullptr, std::nullopt);
                return;
        }
    });
}

// The network is tested first, so being offline is the reason given even when consent is missing
// too.
std::string AdService::refusal() const {
    if (engine_.device().network == engine::Network::none)
        return "Network error: the device is offline.";
    if (!consent_->can_request_ads()) return "Consent is required before ads can be requested.";
    return {};
}

std::vector<std::shared_ptr<BannerView>> AdService::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && !b->destroyed()) out.push_back(b);
    return out;
}

std::vector<std::shared_ptr<FullScreenAd>> AdService::loaded_ads() const {
    std::vector<std::shared_ptr<FullScreenAd>> out;
    for (const auto& w : ads_)
        if (auto a = w.lock(); a && !a->destroyed()) out.push_back(a);
    return out;
}

double AdService::reward_seconds_left() const {
    if (!overlay_ || !is_rewarded(overlay_->format()) || reward_earned_) return 0;
    // Uses real time because the game's time scale is 0 while an overlay is up. With 5 seconds
    // required and 1.2 watched, 3.8 are left.
    double watched = engine::ticks_to_seconds(engine_.time().realtime_ticks() - overlay_since_);
    return std::max(0.0, settings_.reward_seconds - watched);
}

void AdService::open_overlay(std::shared_ptr<FullScreenAd> ad) {
    overlay_ = ad;
    overlay_since_ = engine_.time().realtime_ticks();
    reward_earned_ = false;
    engine::Time& time = engine_.time();
    // Must be read before the scale is set to 0, or close_overlay() would have nothing to give
    // back.
    scale_before_ = time.time_scale();
    time.set_time_scale(0);
    suspended_ = true;
    refresh_screen();
    std::weak_ptr<FullScreenAd> self = ad;
    // Queued before the paid report, so opened is delivered first.
    post(0, [self] {
        if (auto a = self.lock(); a && a->on_opened) a->on_opened();
    });
    report_paid(ad->format(), [self](std::optional<AdValue> v) {
        if (auto a = self.lock(); a && a->on_paid) a->on_paid(v);
    });
}

// The setting none sends nothing, value sends an amount, and any other setting sends a report
// without one, so on_paid must accept an empty value.
void AdService::report_paid(AdFormat format, std::function<void(std::optional<AdValue>)> paid) {
    PaidReport report = settings_.of(format).paid;
    if (report == PaidReport::none) return;
    std::optional<AdValue> value;
    if (report == PaidReport::value) value = AdValue{1200, "USD"};
    post(0, [paid = std::move(paid), value] { paid(value); });
}

bool AdService::earn_reward_now() {
    if (!overlay_ || !is_rewarded(overlay_->format()) || reward_earned_) return false;
    // Set at once, not at delivery, so a second call for the same overlay returns false.
    reward_earned_ = true;
    std::weak_ptr<FullScreenAd> self = overlay_;
    post(0, [self] {
        auto a = self.lock();
        if (!a || !a->on_reward_) return;
        // Taken out before the call so it runs at most once, and so a handler that closes the ad
        // does not clear the function it is running in.
        auto reward = std::exchange(a->on_reward_, nullptr);
        reward(Reward{});
    });
    return true;
}

bool AdService::close_overlay() {
    if (!overlay_) return false;
    // The service's ownership ends here, so a caller that wants on_closed must hold the ad itself.
    // Emptying overlay_ first lets the refresh below hide the panel.
    std::weak_ptr<FullScreenAd> self = std::exchange(overlay_, nullptr);
    if (auto a = self.lock()) a->on_reward_ = nullptr;  // closing early forfeits the reward
    if (suspended_) {
        engine::Time& time = engine_.time();
        // Restores only a scale still at 0: with 0.5 saved, 0 becomes 0.5, but a 1 set by the game
        // meanwhile stays 1.
        if (time.time_scale() == 0) time.set_time_scale(scale_before_);
        suspended_ = false;
    }
    refresh_screen();
    post(0, [self] {
        if (auto a = self.lock(); a && a->on_closed) a->on_closed();
    });
    return true;
}

void AdService::post(double delay, std::function<void()> fire) {
    std::int64_t due = engine_.time().realtime_ticks() + engine::seconds_to_ticks(delay);
    queue_.push_back({due, next_order_++, std::move(fire)});
}

// Moves the due entries out before running any, because a callback may post and so reallocate
// queue_. What it posts waits for a later dispatch, even with no delay.
void AdService::dispatch() {
    std::int64_t now = engine_.time().realtime_ticks();
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // An entry due at tick 50 runs before one due at 80 that was posted earlier; equal ticks keep
    // posting order.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) engine::guarded("ad service notification", p.fire);
}

void AdService::refresh_screen() {
    screen_->sync();
}

// The reward is earned before the dispatch so that its callback runs in this same frame, and the
// sync comes last to show what the callbacks changed.
void AdService::frame_end() {
    if (overlay_ && is_rewarded(overlay_->format()) && !reward_earned_ &&
        reward_seconds_left() <= 0)
        earn_reward_now();
    dispatch();
    screen_->sync();
}

void AdService::application_pause(bool paused) {
    AppState state = paused ? AppState::Background : AppState::Foreground;
    post(0, [this, state] {
        // Loops over a copy because a handler may subscribe or unsubscribe; one removed during the
        // loop is still called this time.
        auto handlers = app_state_handlers_;
        for (const auto& h : handlers) h.second(state);
    });
}

}  // namespace kit::ads
