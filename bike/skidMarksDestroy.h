#pragma once
// On each skid-mark copy: fades the copy's own material by `alphaFade` every frame and removes
// the copy `destoryThisTime` seconds after it was laid.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace zk {

class skidMarksDestroy : public Component {
  public:
    int destoryThisTime = 3;
    float alphaFade = 0.001f;
    Color color = Color::black();
    std::shared_ptr<Material> skidMat;  // the copy's own material, made at start

    void onStarted() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<skidMarksDestroy>& t);
};

}  // namespace zk
