/*
 * Mirrors the state of the ad service in a tree of UI objects. A sync first asks whether there is
 * anything to draw, builds the tree once if so, and then brings banners, the full-screen panel and
 * the consent form into line with the service. Data flows one way, from service to widgets, and
 * the buttons only call back into the service, so their effect appears at the next sync. The two
 * full_screen text methods read the service rather than the widgets, so they answer even before
 * the tree exists.
 */
#include "kit/adservice/ad_overlay.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_maker.h"
#include "kit/adservice/ad_service.h"

namespace kit::ads {

namespace {

namespace ui = engine::ui;
using ui::Vec2;

// Above every canvas the game makes.
constexpr int kSortOrder = 32000;
// The ads' buttons are a thumb high: on a screen that tells its density, a unit shows at least
// so many millimetres that kAdButtonHigh units make 9 mm.
constexpr float kAdButtonHigh = 64;
// Divided by kAdButtonHigh this gives the canvas its smallest unit: 9 / 64 = 0.140625 mm.
constexpr float kAdThumbMm = 9;

// Gives a point as fractions of the screen, x to the right and y upwards. sync_banners uses it as
// both anchor and pivot, so a TopRight banner has its own top right corner on that of the screen.
Vec2 anchor_of(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer; it is
    // centred.
    return {0.5f, 0.5f};
}

// The test ads' look: plain boxes on an 800 × 450 reference screen. The whole reference area
// stays on screen, as the game's own canvases keep theirs: a banner then takes the same share of
// their units at every window shape, so the band they keep clear for it fits the banner whatever
// the window.
const ui::Theme& overlay_theme() {
    // Built on the first call and shared by every later one, so the canvas and all its widgets use
    // the same theme.
    static const ui::Theme theme = [] {
        ui::Theme t;
        t.reference_resolution = {AdOverlay::kReferenceWidth, AdOverlay::kReferenceHeight};
        t.screen_match = ui::ScreenMatch::expand;
        t.text = {1, 1, 1, 1};
        t.dark_text = {0.1f, 0.1f, 0.15f, 1};
        t.button.caption_scale = 0;
        t.button.caption_max = 16;
        return t;
    }();
    return theme;
}

}  // namespace

// Returns the canvas object, building the whole tree on the first call. The other sync steps
// dereference the layer and panels made here, so it must run before them.
engine::GameObject& AdOverlay::root() {
    if (root_) return *root_;
    const ui::UiMaker ui{service_.engine(), overlay_theme()};
    ui::Canvas& canvas = ui.canvas("AdServiceScreen");
    canvas.sort_order = kSortOrder;
    canvas.min_unit_mm = kAdThumbMm / kAdButtonHigh;
    engine::GameObject& r = canvas.game_object();
    service_.engine().dont_destroy_on_load(r);
    root_ = &r;
    // Banners draw below the full-screen ad and the consent form.
    banner_layer_ = &ui.stretched("Banners", r);
    build_full_screen(r);
    build_consent(r);
    return r;
}

// Builds the panel hidden and with empty texts; sync_full_screen fills and shows it. One panel
// serves all full-screen formats, since only one such ad is up at a time.
void AdOverlay::build_full_screen(engine::GameObject& parent) {
    const ui::UiMaker ui{service_.engine(), overlay_theme()};
    engine::GameObject& o = ui.panel("FullScreenAd", parent, {0.08f, 0.1f, 0.16f, 1});
    title_ = &ui.text("Title", o, {0, 60}, {600, 60}, "", 36);
    status_ = &ui.text("Status", o, {0, -10}, {600, 40}, "", 22);
    // A light button: its caption is dark.
    ui::Button& close = ui.button("Close", o, {0, -110}, {220, kAdButtonHigh}, "Close",
                                  engine::Color{0.85f, 0.85f, 0.9f, 1});
    // Relies on the button's caption being its first child. The label is kept because its wording
    // changes with the ad format.
    close_label_ = close.game_object().transform().child(0).game_object().get_component<ui::Text>();
    close.add_listener([this] { service_.close_overlay(); });
    o.set_active(false);
    full_screen_ = &o;
}

// The shade is the parent of the dialog, so switching it on or off does the same for the whole
// form. The buttons are 200 wide and centred at 110 and -110, which leaves a gap of 20 units
// between them, from -10 to 10.
void AdOverlay::build_consent(engine::GameObject& parent) {
    const ui::UiMaker ui{service_.engine(), overlay_theme()};
    engine::GameObject& shade = ui.panel("ConsentForm", parent, {0, 0, 0, 0.6f});
    engine::GameObject& box =
        ui.panel("Dialog", shade, {0, 0}, {520, 300}, {0.97f, 0.97f, 0.97f, 1});
    ui.text("Title", box, {0, 105}, {480, 40}, "Your privacy choices", 24, {0.1f, 0.1f, 0.1f, 1});
    ui.text("Message", box, {0, 25}, {470, 110},
            "This game shows advertisements. With your consent, its advertising partner may use "
            "data from this device to choose and measure them. You can change your choice at any "
            "time in the privacy options.",
            15, {0.2f, 0.2f, 0.2f, 1});
    ui.button("Consent", box, {110, -100}, {200, kAdButtonHigh}, "Consent",
              engine::Color{0.15f, 0.4f, 0.85f, 1})
        .add_listener([this] { service_.consent().answer(true); });
    ui.button("DoNotConsent", box, {-110, -100}, {200, kAdButtonHigh}, "Do not consent",
              engine::Color{0.45f, 0.45f, 0.5f, 1})
        .add_listener([this] { service_.consent().answer(false); });
    shade.set_active(false);
    consent_ = &shade;
}

// Does nothing until a first ad, banner or form exists, so a game without ads never gets the
// canvas. Once root_ is set it always goes on, because panels must also be hidden after the last
// ad has gone.
void AdOverlay::sync() {
    bool needed = root_ || service_.overlay_ad() || service_.consent().form_showing();
    service_.for_each_banner([&](const auto&) { needed = true; });
    if (!needed) return;
    root();
    sync_banners();
    sync_full_screen();
    consent_->set_active(service_.consent().form_showing());
}

// Matches banner objects to banner views in three steps: drop stale entries, make objects for new
// views, then set what is shown. The order matters, as the last step dereferences every object
// left in the list.
void AdOverlay::sync_banners() {
    engine::Engine& e = service_.engine();
    const ui::UiMaker ui{e, overlay_theme()};
    // An entry stays only while its view is alive and its object exists. If just the object is
    // gone, the entry is dropped here and the loop below makes a new one for the same view.
    std::erase_if(banners_, [&](BannerObject& b) {
        auto view = b.view.lock();
        if (view && !view->destroyed() && b.object) return false;
        if (b.object) e.destroy(*b.object);
        return true;
    });
    service_.for_each_banner([&](const std::shared_ptr<BannerView>& view) {
        bool known = false;
        for (const BannerObject& b : banners_) known = known || b.view.lock() == view;
        if (known) return;
        Vec2 a = anchor_of(view->position());
        // AdSize marks the full screen width with -1. The width passed on is then 0, and the
        // anchors at both screen edges supply it.
        bool full_width = view->size().width < 0;
        Vec2 size{full_width ? 0.0f : float(view->size().width), float(view->size().height)};
        engine::GameObject& o = ui.panel("Banner " + view->unit_id(), *banner_layer_, {0, 0}, size,
                                         {0.98f, 0.82f, 0.2f, 1});
        auto& banner_rect = *o.get_component<ui::RectTransform>();
        // For a full-width banner only the vertical part of the position counts: TopLeft gives
        // anchors {0, 1} and {1, 1} with pivot {0.5, 1}, the same as Top.
        banner_rect.anchor_min = full_width ? Vec2{0, a.y} : a;
        banner_rect.anchor_max = full_width ? Vec2{1, a.y} : a;
        banner_rect.pivot = full_width ? Vec2{0.5f, a.y} : a;
        std::string name =
            "Test banner " + view->size().name + " " +
            (full_width ? std::string("full width") : std::to_string(view->size().width)) + "x" +
            std::to_string(view->size().height);
        ui::Text& t = ui.text("Label", o, {0, 0}, {0, 0}, name, 14, {0.15f, 0.1f, 0, 1});
        auto& label_rect = *t.game_object().get_component<ui::RectTransform>();
        label_rect.anchor_min = {0, 0};
        label_rect.anchor_max = {1, 1};
        // The list holds the view weakly, so a banner that the game lets go of can expire and be
        // cleared by the next sync.
        banners_.push_back({view, &o});
    });
    // Runs after creation, so a view that is not loaded yet has its new object hidden within the
    // same sync.
    for (BannerObject& b : banners_) {
        auto view = b.view.lock();
        b.object->set_active(view && view->visible());
    }
}

// Rewrites the texts at every sync while an ad is up, which is what makes the reward countdown
// move.
void AdOverlay::sync_full_screen() {
    FullScreenAd* ad = service_.overlay_ad();
    full_screen_->set_active(ad != nullptr);
    if (!ad) return;
    title_->text = full_screen_title();
    status_->text = full_screen_status();
    close_label_->text = ad->format() == AdFormat::app_open ? "Continue to app" : "Close";
}

std::string AdOverlay::full_screen_title() const {
    FullScreenAd* ad = service_.overlay_ad();
    if (!ad) return {};
    switch (ad->format()) {
        case AdFormat::interstitial:
            return "Test interstitial";
        case AdFormat::rewarded:
            return "Test rewarded ad";
        case AdFormat::rewarded_interstitial:
            return "Test rewarded interstitial";
        case AdFormat::app_open:
            return "Test app open ad";
        case AdFormat::banner:
            break;
    }
    return {};
}

// Rewarded formats show their progress; the others show the ad's unit id.
std::string AdOverlay::full_screen_status() const {
    FullScreenAd* ad = service_.overlay_ad();
    if (!ad) return {};
    if (ad->format() == AdFormat::rewarded || ad->format() == AdFormat::rewarded_interstitial) {
        if (service_.reward_earned()) return "Reward earned";
        // Rounded up, so 4.2 seconds left reads "5 s" and 0.3 reads "1 s"; the count does not
        // reach 0 while there is still time to wait.
        return "Reward in " + std::to_string(int(std::ceil(service_.reward_seconds_left()))) + " s";
    }
    return ad->unit_id();
}

}  // namespace kit::ads
