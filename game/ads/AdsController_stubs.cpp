// The two network families the game no longer carries. The MAX operations only say so in the
// status log; the VideoNet ones do nothing beyond resetting or storing the loading-panel flags.
// Neither ever shows an ad or invokes a callback.
#include "game/ads/AdsController.h"

namespace game {

namespace {
// Shared by the MAX stubs that log. They leave out PrintStatus's second argument, so `errorLog`
// stays false.
constexpr const char* kMaxRemoved = "Max SDK is removed from project, Please Add";
}  // namespace

void AdsController::ShowBannerAd_Max(int) {
    PrintStatus(kMaxRemoved);
}
void AdsController::HideBannerAd_Max(int) {
    PrintStatus(kMaxRemoved);
}
void AdsController::HideAllBanners_Max() {
    PrintStatus(kMaxRemoved);
}
// Unlike the banner stubs, this one also puts the loading flags back to their defaults, so values
// from an earlier custom call do not outlast it.
void AdsController::ShowInterstitialAd_Max(int) {
    SetDefaultLoadingValues();
    PrintStatus(kMaxRemoved);
}
void AdsController::ShowInterstitialAd_Loading_Max(int) {
    SetDefaultLoadingValues();
    PrintStatus(kMaxRemoved);
}
// Both callbacks are dropped when the call returns, `_failed` included, so a caller must not wait
// for either to learn the outcome.
void AdsController::ShowRewardedAd_Max(int, AdCallback, AdCallback) {
    SetDefaultLoadingValues();
    PrintStatus(kMaxRemoved);
}
void AdsController::ShowRewardedAd_Loading_Max(int, AdCallback, AdCallback) {
    SetDefaultLoadingValues();
    PrintStatus(kMaxRemoved);
}
// The flags are stored although no countdown starts; they stay in place until another call sets
// them.
void AdsController::ShowRewardedAd_Loading_Max_Custom(int, bool showloadingbar, bool showwhenloaded,
                                                      bool showbackground, bool pausetimescale,
                                                      AdCallback, AdCallback) {
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    PrintStatus(kMaxRemoved);
}
// The one MAX stub that does not even log.
void AdsController::ShowDebugger_Max() {}

// The VideoNet banner calls touch no state and, unlike the MAX ones, leave no trace in the status
// log.
void AdsController::ShowBannerAd_VideoNet(int) {}
void AdsController::HideBannerAd_VideoNet(int) {}
void AdsController::DestroyBannerAd_VideoNet(int) {}
void AdsController::ShowInterstitialAd_VideoNet(int) {
    SetDefaultLoadingValues();
}
void AdsController::ShowInterstitialAd_Loading_VideoNet(int) {
    SetDefaultLoadingValues();
}
// Stores the caller's flags but starts no sequence, so no panel appears and the time scale stays
// as it was.
void AdsController::ShowInterstitialAd_Loading_VideoNet_Custom(int, bool showloadingbar,
                                                               bool showwhenloaded,
                                                               bool showbackground,
                                                               bool pausetimescale) {
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
}
void AdsController::ShowRewardedAd_VideoNet(int, AdCallback, AdCallback) {
    SetDefaultLoadingValues();
}
// Takes no index, and the header gives `_failed` no default here, so callers must pass both
// callbacks even though neither is used.
void AdsController::ShowRewardedAd_Loading_VideoNet(AdCallback, AdCallback) {
    SetDefaultLoadingValues();
}
void AdsController::ShowRewardedAd_Loading_VideoNet_Custom(bool showloadingbar, bool showwhenloaded,
                                                           bool showbackground, bool pausetimescale,
                                                           AdCallback, AdCallback) {
    SetCustomLoadingValues(showloadingbar, showwhenloaded, showbackground, pausetimescale);
}

}  // namespace game
