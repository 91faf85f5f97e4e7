// The page's read-only probe (browser build only): after each frame the page's Module.probeText
// holds, as JSON, what the browser test reads of the game - the start scene, the screen size, the
// centres of the on-screen controls that show (in the UI's pixels: origin bottom-left, y up),
// the active bus's speed and position, and the stored values. Pushed once a frame, so nothing
// calls into the game while its loop waits for the browser's next frame.
#pragma once

#include "engine/core/engine.h"

namespace app {

void publish_probe(engine::Engine& e);

}  // namespace app
