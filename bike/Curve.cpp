/*
 * Evaluates a keyed curve from the two keys around the given time, and describes both structs'
 * fields for reflection.
 */
#include "bike/Curve.h"

namespace zk {

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0;
    const auto& k = keys.items();
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    std::size_t i = 1;
    // The end checks leave t before the last key, so this stops there at the latest. Keys must be
    // in ascending time.
    while (k[i].time < t)
        ++i;
    const CurveKey& a = k[i - 1];
    const CurveKey& b = k[i];
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float u = (t - a.time) / span;
    float u2 = u * u, u3 = u2 * u;
    // Tangents are slopes per unit of time, hence the `span` factor. Keys (0, 20) and (100, 1)
    // with flat tangents give 17.03 at t = 25.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * a.outTangent +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * b.inTangent;
}

void CurveKey::reflect(StructBuilder<CurveKey>& b) {
    b.field("time", &CurveKey::time);
    b.field("value", &CurveKey::value);
    b.field("inTangent", &CurveKey::inTangent);
    b.field("outTangent", &CurveKey::outTangent);
}

void Curve::reflect(StructBuilder<Curve>& b) {
    b.field("keys", &Curve::keys);
}

}  // namespace zk
