/*
 * Evaluates a keyed curve by scanning for the first key at or after the time, and names the record
 * fields of keys and curves for the class database.
 */
#include "engine/anim/curve.h"

namespace engine {

float Curve::evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CurveKey &a = keys[i - 1], &b = keys[i];
        if (time > b.time) continue;
        float span = b.time - a.time;
        // Keys (1, 10) and (3, 20) at time 2 give 10 + 10 * 1 / 2 = 15.
        return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
    }
    return keys.back().value;
}

void CurveKey::describe(RecordBuilder<CurveKey>& r) {
    r.field("time", &CurveKey::time).field("value", &CurveKey::value);
}

void Curve::describe(RecordBuilder<Curve>& r) {
    r.field("keys", &Curve::keys);
}

}  // namespace engine
