#pragma once
// A pickup (a coin or a fuel can) the car collects by driving through its sensor: a coin pays
// its Score into the run, and either kind rises and fades out, staying collectable meanwhile. It
// rises and fades in the physics steps, where the car's sensor meets it, so that whether a
// rising coin meets the car again does not depend on the frame rate.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class GameManagerMini;
class MeshRenderer;

enum class ScoreType : std::int32_t { Coin = 0, Fuel = 1 };

class ScoreItem : public Component {
  public:
    int Score = 100;
    Ref<GameManagerMini> man;  // found when the scene starts
    Ref<MeshRenderer> sprite;  // own, taken when the scene starts
    Vec3 Up__Vector3{0, 7, 0};
    float speed = 2.3f;
    float FadeSpeed = 2.3f;  // opacity lost per second once collected
    ScoreType type = ScoreType::Coin;
    Ref<SceneObject> trans;  // own node, taken when the scene starts
    bool Fade = false;
    bool canCompute = false;

    void onStarted() override;
    void onTriggerEnter(SceneObject& other) override;
    void onPhysicsStep() override;
    static void reflect(TypeBuilder<ScoreItem>& t);
};

}  // namespace zk
