#pragma once
// A camera move for a level's intro: each time its object is shown it glides through `points`
// (world positions, a smooth curve) over `duration` game seconds, looking at the matching
// entry of `targets` (or the last one when there are fewer), and when it arrives it runs
// `onFinished` once (the intro's end hook).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class IntroPath : public Component {
  public:
    List<Vec3> points;
    List<Vec3> targets;
    float duration = 5;
    OperationBinding onFinished;

    float elapsed() const { return elapsed_; }
    bool done() const { return done_; }

    void onEnabled() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<IntroPath>& t);

  private:
    void place(float t);
    float elapsed_ = 0;
    bool done_ = false;
};

// Turns its object steadily (coins, signs).
class Spin : public Component {
  public:
    Vec3 degreesPerSecond{0, 90, 0};
    void onUpdate() override;
    static void reflect(TypeBuilder<Spin>& t);

  private:
    // The last frame's turn, kept while the frames' length and the speed stay the same.
    Vec3 lastAngles_;
    Quat lastTurn_;
    bool turnKnown_ = false;
};

}  // namespace zk
