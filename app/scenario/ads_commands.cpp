// The scenario commands of the advertising service: how it answers (`ads ...`), the consent
// module's region, answers and stored choice (`consent ...`), the user's close and the reward on
// the ad on show (`ad close`, `ad reward`), and the expectations on the service's screen, the
// banner slots, the manager's full-screen slots and the consent status.
#include "app/scenario/session.h"
#include "game/ads/AdsController.h"
#include "game/ads/ad_presets.h"
#include "kit/adservice/ad_service.h"

namespace app {

namespace {

using Words = std::vector<std::string>;
using kit::ads::AdFormat;
using kit::ads::AdService;

AdService& service(Session& s) {
    return s.engine().system<AdService>();
}

// Settings words as the session keeps them: "ads ..." or "consent ...".
std::string apply_service_words(engine::Engine& e, const Words& words) {
    // The first word picks the target and is dropped: "consent answer yes" hands on "answer yes".
    // Any first word other than "ads" goes to the consent settings, so callers must put the right
    // one in front. The result is an error text, empty on success.
    Words rest(words.begin() + 1, words.end());
    AdService& ads = e.system<AdService>();
    if (words[0] == "ads") return kit::ads::apply_ads_setting(ads.settings(), rest);
    return kit::ads::apply_consent_setting(ads.settings().consent, rest);
}

void ads_command(Session& s, const Words& w) {
    // Every ad loaded now reads as expired: it can no longer be shown.
    if (w.size() == 1 && w[0] == "expire") {
        // Acts on the ads loaded at this moment and is not kept in the settings, so the session
        // hook does not repeat it.
        for (const auto& ad : service(s).loaded_ads()) ad->expire();
        return;
    }
    // Puts back the command's own name, which apply_service_words needs to choose its target both
    // now and when the session hook applies the words again.
    Words words{"ads"};
    words.insert(words.end(), w.begin(), w.end());
    std::string error = apply_service_words(s.engine(), words);
    if (!error.empty()) throw ScenarioError(error);
    // Reached only by words that were accepted, so the kept list holds no setting that failed
    // here.
    s.settings().ad_service.push_back(words);
}

void consent_command(Session& s, const Words& w) {
    kit::ads::ConsentModule& consent = service(s).consent();
    if (w.size() == 1 && w[0] == "obtained") {
        // Stores the choice directly in the consent module; like "ads expire", it is not added to
        // the kept settings.
        consent.store_choice(true);
        return;
    }
    Words words{"consent"};
    words.insert(words.end(), w.begin(), w.end());
    std::string error = apply_service_words(s.engine(), words);
    if (!error.empty()) throw ScenarioError(error);
    s.settings().ad_service.push_back(words);
    // An answer given while the form is up answers it.
    if (w.size() == 2 && w[0] == "answer" && w[1] != "wait" && consent.form_showing()) {
        consent.answer(w[1] == "yes");
        s.frames(1);
    }
}

// Either word fails the scenario when there is nothing to act on, so a step cannot pass without
// effect. The frame at the end gives the game time to respond to the close or the reward.
void ad_command(Session& s, const Words& w) {
    need_words(w, 1, "ad close|reward");
    AdService& ads = service(s);
    if (w[0] == "close") {
        if (!ads.close_overlay()) throw ScenarioError("no full-screen ad is on show");
    } else if (w[0] == "reward") {
        if (!ads.earn_reward_now())
            throw ScenarioError("no rewarded ad on show has a reward left to earn");
    } else {
        throw ScenarioError("ad close or reward, not '" + w[0] + "'");
    }
    s.frames(1);
}

// The consent form is looked at first, so with a form and an ad both up the answer is the form.
// The texts have the same shape as the words expect_ad takes.
std::string on_screen(AdService& ads) {
    if (ads.consent().form_showing()) return "consent showing";
    if (auto* ad = ads.overlay_ad())
        return std::string(kit::ads::format_name(ad->format())) + " showing";
    return "none";
}

void expect_ad(Session& s, const Words& w) {
    AdService& ads = service(s);
    std::string found = on_screen(ads);
    if (w.size() == 1 && w[0] == "none") {
        if (found != "none") expectation_failed("ad none", found);
        return;
    }
    if (w.size() != 2 || w[1] != "showing")
        throw ScenarioError("usage: expect ad <format>|consent showing | expect ad none");
    // An unknown format is reported as a mistake in the scenario, before any comparison, and not
    // as a failed expectation. The comparison below is by text, so the format must be spelled as
    // format_name gives it.
    if (w[0] != "consent" && !kit::ads::parse_format(w[0]))
        throw ScenarioError("'" + w[0] + "' is not an ad format or consent");
    if (found != w[0] + " showing") expectation_failed("ad " + w[0] + " showing", found);
}

// Looked up afresh on each call and not kept. Having no facade, or one without a manager, is an
// error of the scenario and not an empty result.
game::AdmobManager& manager() {
    game::AdsController* facade = game::AdsController::Instance.get().get();
    if (!facade || !facade->_admobManager) throw ScenarioError("no ad facade with a manager");
    return *facade->_admobManager;
}

void expect_banner(Session&, const Words& w) {
    need_words(w, 2, "expect banner <slot> visible|hidden");
    int slot = int_arg(w[0]);
    if (w[1] != "visible" && w[1] != "hidden")
        throw ScenarioError("a banner is visible or hidden, not '" + w[1] + "'");
    const auto& views = manager()._bannerViews;
    // A slot that is out of range or has no view counts as hidden and raises no error. With two
    // slots, "expect banner 5 hidden" passes.
    bool visible = slot >= 0 && std::size_t(slot) < views.size() && views[std::size_t(slot)] &&
                   views[std::size_t(slot)]->visible();
    if (visible != (w[1] == "visible"))
        expectation_failed("banner " + w[0] + " " + w[1], visible ? "visible" : "hidden");
}

// A full-screen slot: "empty" (no ad, no load), "loading" (a load in flight), "loaded" (an ad
// that can be shown), "spent" (an ad that can no longer be shown).
void expect_slot(Session&, const Words& w) {
    need_words(w, 3,
               "expect slot interstitial|rewarded|rewardedinterstitial|appopen <i> "
               "empty|loading|loaded|spent");
    auto format = kit::ads::parse_format(w[0]);
    if (!format || *format == AdFormat::banner)
        throw ScenarioError("'" + w[0] + "' is not a full-screen format");
    game::AdmobManager& m = manager();
    // Two lists that share their index: the ad in a slot and whether a load for it is in flight.
    // The slot number is checked against the ads only, so the flags must be at least as long.
    const std::vector<game::FullScreenAdPtr>* ads = nullptr;
    const std::vector<bool>* flags = nullptr;
    switch (*format) {
        case AdFormat::interstitial:
            ads = &m._interstitialAd, flags = &m.isLoadingInterstitialAd;
            break;
        case AdFormat::rewarded:
            ads = &m._rewardedAd, flags = &m.isLoadingRewardedAd;
            break;
        case AdFormat::rewarded_interstitial:
            ads = &m._rewardedInterstitialAd, flags = &m.isLoadingRewardedInterstitialAd;
            break;
        // Banner was refused above, so this branch takes the remaining format, app open.
        default:
            ads = &m._appOpenAd, flags = &m.isLoadingAppopenAd;
            break;
    }
    int i = int_arg(w[1]);
    if (i < 0 || std::size_t(i) >= ads->size()) throw ScenarioError(w[0] + " has no slot " + w[1]);
    const auto& ad = (*ads)[std::size_t(i)];
    // The ad is asked before the flag, so "loading" appears only for a slot without an ad. A slot
    // that holds an ad reads "loaded" or "spent" even if its flag is set.
    std::string found = ad ? (ad->can_show() ? "loaded" : "spent")
                           : ((*flags)[std::size_t(i)] ? "loading" : "empty");
    if (found != w[2]) expectation_failed("slot " + w[0] + " " + w[1] + " " + w[2], found);
}

// Compares by text, so the scenario has to use the spelling of consent_status_name.
void expect_consent(Session& s, const Words& w) {
    need_words(w, 1, "expect consent unknown|notrequired|required|obtained|refused");
    std::string found(kit::ads::consent_status_name(service(s).consent().status()));
    if (found != w[0]) expectation_failed("consent " + w[0], found);
}

void add_ads_commands() {
    add_command("ads", ads_command);
    add_command("consent", consent_command);
    add_command("ad", ad_command);
    add_expectation("ad", expect_ad);
    add_expectation("banner", expect_banner);
    add_expectation("slot", expect_slot);
    add_expectation("consent", expect_consent);
    // Carries the kept settings over to the session's engine, in the order they were given, so a
    // later word for the same setting has the last say. The returned error text is not looked at,
    // since the two commands above keep only accepted words.
    add_session_hook([](Session& s) {
        for (const Words& words : s.settings().ad_service) apply_service_words(s.engine(), words);
        // The presets go into a list outside the engine, and each run of the hook appends to it.
        for (const auto& [field, value] : s.settings().presets)
            game::ad_field_presets->push_back({field, value});
    });
}

// Constructed during static initialization, which hands over add_ads_commands; nothing else in
// this file calls it.
const CommandRegistration ads_commands_registration(add_ads_commands);

}  // namespace

}  // namespace app
