// The advertising proving ground ("AdGround"): the ad test panel (Testingads) with a button for
// every facade operation, banner slots 0 to 2 and switches for the service's fill and failures;
// beside it the alert dialog (AlertMessage) with buttons that show each kind, a reward-ready
// button (RewardReadyCheck) and a share button (AndroidShareURL). When no ad facade lives yet,
// the scene builds the persistent advertising object itself, as the start-up scene does.
#pragma once

#include "engine/core/engine.h"

namespace app {

void register_ad_ground(engine::SceneCatalog& catalog);

}  // namespace app
