#pragma once
// Components the core offers on its own, with no service behind them: small, but real enough
// to build demo and test scenes from.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace zk {

// Turns its object about its own axes, on the game clock.
class Spinner : public Component {
  public:
    Vec3 degreesPerSecond;

    void onUpdate() override;
    static void reflect(TypeBuilder<Spinner>& t);
};

// Destroys its object once it has lived `seconds` of game time since it started.
class Lifetime : public Component {
  public:
    float seconds = 1.0f;

    void onStarted() override;
    static void reflect(TypeBuilder<Lifetime>& t);
};

// Registers the types above; safe to call any number of times.
void registerCoreTypes();

}  // namespace zk
