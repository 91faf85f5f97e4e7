// What the local advertising service puts on the screen, drawn with the engine's UI widgets on a
// canvas above every other ("AdServiceScreen", kept across scene loads, made when first needed):
// each visible banner as a labelled rectangle of its size at its anchor; the full-screen ad on
// show ("Test interstitial" with a close button; the rewarded formats counting "Reward in 5 s"
// in real time, then "Reward earned"; app open with "Continue to app"); and the consent form as
// a dialog with its two answers. The screen follows the service once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace kit::ads {

class AdService;
class BannerView;

class AdOverlay {
public:
    // Canvas units: a landscape phone screen in density-independent units.
    static constexpr float kReferenceWidth = 800, kReferenceHeight = 450;

    explicit AdOverlay(AdService& service) : service_(service) {}
    void sync();

    // The overlay's texts as they read now (empty when not shown); for tests and tools.
    std::string full_screen_title() const;
    std::string full_screen_status() const;

private:
    struct BannerObject {
        std::weak_ptr<BannerView> view;
        engine::Ref<engine::GameObject> object;
    };
    engine::GameObject& root();
    void build_full_screen(engine::GameObject& parent);
    void build_consent(engine::GameObject& parent);
    void sync_banners();
    void sync_full_screen();

    AdService& service_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> banner_layer_, full_screen_, consent_;
    engine::Ref<engine::ui::Text> title_, status_, close_label_;
    std::vector<BannerObject> banners_;
};

}  // namespace kit::ads
