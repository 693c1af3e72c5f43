#pragma once
// Keeps a 2D layer apart from every layer but those it lists, while the component is enabled:
// colliders of `layer` touch, and as sensors report, only colliders of the `meets` layers (its
// own layer included only when listed). Box2D never pairs the rest, so a sensor that listens for
// one kind of thing costs nothing beside the ground it sweeps over. Disabled or destroyed, the
// layer meets every layer again, except where another enabled filter keeps them apart. The
// fields are read as the filter is enabled.
#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class LayerFilter2D : public Component {
  public:
    // --- Scene data ---
    int layer = 0;
    List<int> meets;

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<LayerFilter2D>& t);

  private:
    void apply();
    int applied_ = -1;  // the layer this filter keeps apart while enabled, -1 none
};

}  // namespace zk
