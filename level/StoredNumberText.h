#pragma once
// A label that shows a number kept in the progress store (the in-ride coin counter shows the
// player's coins): it reads the key every frame from the store's memory mirror and rewrites
// the text only when the number changed, so the label's mesh is rebuilt only then.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class Text;

class StoredNumberText : public Component {
  public:
    std::string key;  // the progress key, e.g. "Cash"
    Ref<Text> text;   // the label written

    void onStarted() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<StoredNumberText>& t);

  private:
    void show();
    bool shown_ = false;
    int value_ = 0;
};

}  // namespace zk
