// A curve of one number over time, as a scene author draws it: keys of (time, value), evaluated
// linearly between keys and held flat before the first and after the last. A record of the class
// database, so a behaviour's curve field reads as `curve.keys[1].value`.
#pragma once

#include <vector>

#include "engine/core/registry.h"

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    static void describe(RecordBuilder<CurveKey>& r);
};

struct Curve {
    std::vector<CurveKey> keys;  // in time order

    // 0 for a curve without keys.
    float evaluate(float time) const;
    // The time of the last key; 0 without keys.
    float end_time() const { return keys.empty() ? 0 : keys.back().time; }

    static void describe(RecordBuilder<Curve>& r);
};

}  // namespace engine
