/*
 * Copies one stored integer into a label; the start and each update go through the same
 * compare-then-write step.
 */
#include "level/StoredNumberText.h"

#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"

namespace zk {

void StoredNumberText::reflect(TypeBuilder<StoredNumberText>& t) {
    t.field("key", &StoredNumberText::key);
    t.field("text", &StoredNumberText::text);
}

void StoredNumberText::onStarted() {
    text.require();
    show();
}

void StoredNumberText::onUpdate() {
    show();
}

void StoredNumberText::show() {
    int value = ProgressStore::ReadInt(key);
    // Without shown_, a first stored value of 0 would equal the initial value_ and never reach the
    // label.
    if (shown_ && value == value_) return;
    value_ = value;
    shown_ = true;
    text->text = std::to_string(value);
}

}  // namespace zk
