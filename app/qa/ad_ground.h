// The advertising proving ground ("AdGround"): the ad test panel (Testingads) with a button for
// every facade operation, banner slots 0 to 2 and switches for the service's fill and failures;
// beside it buttons that show each kind of alert (AlertMessage), a reward-ready button
// (RewardReadyCheck) and a share button (AndroidShareURL). When no ad facade or alert dialog lives
// yet, the scene builds the persistent advertising object and the plugin holder with the dialog
// itself, as the start-up scene does.
#pragma once

#include "engine/core/engine.h"

namespace app {

void register_ad_ground(engine::SceneCatalog& catalog);

}  // namespace app
