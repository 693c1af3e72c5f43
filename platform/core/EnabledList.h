#pragma once
// The enabled components of one kind in one engine, kept by their own enable and disable
// hooks, so that a system finds them each frame without walking the scene.
//
//   void onEnabled() override { EnabledList<Camera>::of(engine()).add(this); }
//   void onDisabled() override { EnabledList<Camera>::of(engine()).remove(this); }
//   for (Camera* c : EnabledList<Camera>::of(engine).items()) ...   // in the order enabled
#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace zk {

template <class T>
class EnabledList {
  public:
    static EnabledList& of(Engine& engine) {
        if (auto* list = engine.service<EnabledList>()) return *list;
        auto list = std::make_shared<EnabledList>();
        engine.setService<EnabledList>(list);
        return *list;
    }

    void add(T* item) {
        if (slot_.count(item)) return;
        slot_[item] = items_.size();
        items_.push_back(item);
    }
    // A gap, closed at the next read: a scene unload removes thousands in a row. Gaps are also
    // closed once they are half the list, so that a list nobody reads (the renderer of a
    // headless run reads none) does not grow by a scene's worth at every scene change.
    void remove(T* item) {
        auto it = slot_.find(item);
        if (it == slot_.end()) return;
        items_[it->second] = nullptr;
        slot_.erase(it);
        if (++gaps_ * 2 > items_.size()) closeGaps();
    }
    const std::vector<T*>& items() {
        closeGaps();
        return items_;
    }
    // Entries held, gaps included: at most twice the enabled items (and one).
    std::size_t held() const { return items_.size(); }

  private:
    void closeGaps() {
        if (gaps_ == 0) return;
        std::erase(items_, nullptr);
        for (std::size_t i = 0; i < items_.size(); ++i)
            slot_[items_[i]] = i;
        gaps_ = 0;
    }

    std::vector<T*> items_;
    std::unordered_map<T*, std::size_t> slot_;
    std::size_t gaps_ = 0;
};

// Whether `a` comes before `b` in a walk of the scene from its roots (parents before children,
// siblings in order), as finding components by walking the scene would list them.
bool beforeInScene(const Component& a, const Component& b);

}  // namespace zk
