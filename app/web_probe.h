// The page's read-only probe (browser build only): once the page has asked for it (the first call
// of Module.probe() sets Module.probeWanted), after each frame Module.probeText holds, as JSON,
// what the browser test reads of the game - the active scene, the screen size, the centre and size
// of every control a finger can press now (by its path from the root, as scenario files name
// objects; in the UI's pixels: origin bottom-left, y up), the active bus's speed, position and
// heading (its forward and right directions) and what its driver asks of it (throttle, steer), and
// the stored values. Pushed at the end of a frame, so nothing calls into the game while its loop
// waits for the browser's next frame; a page nobody probes pays nothing for it.
#pragma once

#include "engine/core/engine.h"

namespace app {

void publish_probe(engine::Engine& e);

// Marks a step of the page's start in the browser's own timeline (performance.mark, named
// "busgame:" and the step), beside the page's marks from its HTML to the game's main().
void mark_start_step(const char* step);

}  // namespace app
