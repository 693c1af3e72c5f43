#pragma once
// A curve through keys (time, value) with a tangent on each side; cubic Hermite between keys,
// flat before the first and after the last.
#include "platform/core/Codec.h"
#include "platform/core/Ref.h"

namespace zk {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    static void reflect(StructBuilder<CurveKey>& b);
};

struct Curve {
    List<CurveKey> keys;

    float evaluate(float time) const;
    static void reflect(StructBuilder<Curve>& b);
};

}  // namespace zk
