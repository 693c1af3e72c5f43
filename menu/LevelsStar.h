#pragma once
// The star pictures of one career (LevelsStar) or stunt (LevelsStarStunt) level button, first
// star first; the level lists show as many as the level's best run earned.
#include "platform/core/Codec.h"
#include "platform/core/Ref.h"

namespace zk {

struct LevelsStar {
    List<Ref<SceneObject>> stars;

    static void reflect(StructBuilder<LevelsStar>& b) { b.field("stars", &LevelsStar::stars); }
};

struct LevelsStarStunt {
    List<Ref<SceneObject>> starsStunt;

    static void reflect(StructBuilder<LevelsStarStunt>& b) {
        b.field("starsStunt", &LevelsStarStunt::starsStunt);
    }
};

}  // namespace zk
