#pragma once
// Shows one child of its object at a time (the countdown's "3", "2", "1", "GO!"); the page
// shown pops in from `popScale` to full size over `popSeconds` of game time.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class Pages : public Component {
  public:
    float popScale = 1.8f;
    float popSeconds = 0.25f;

    // Shows child `index` and hides the others; an index out of range hides them all.
    void ShowPage(int index);
    int page() const { return page_; }

    void onEnabled() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<Pages>& t);

  private:
    int page_ = -1;
    float age_ = 0;
};

}  // namespace zk
