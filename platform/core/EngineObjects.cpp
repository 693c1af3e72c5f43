// The engine's side of object and component lifecycles: going live, shown and hidden,
// enabled and disabled, destroyed, and the lookups.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/RoutineRecord.h"
#include "platform/core/SceneError.h"

namespace zk {

// Runs a single object through goLive as a batch of one. With a null `parent` it becomes a scene
// root, and its create and enable hooks have already run by the time the caller gets the
// reference.
SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    std::vector<SceneObject*> roots{obj.get()};
    // Taken before `obj` is moved from. The move hands over ownership but leaves the object at its
    // address, so `ref` and the pointer in `roots` stay good.
    SceneObject& ref = *obj;
    std::vector<std::unique_ptr<SceneObject>> list;
    list.push_back(std::move(obj));
    goLive(std::move(list), roots, parent);
    return ref;
}

// objects_ owns the object from here until processDestroys erases it. Growth of the vector moves
// the owning pointers, not the objects, so plain pointers to them hold.
SceneObject& Engine::adopt(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    objects_.push_back(std::move(object));
    return ref;
}

// Staged objects (parents before children) join the running game: every component of the
// batch is created before any is enabled, and all start before their first update.
void Engine::goLive(std::vector<std::unique_ptr<SceneObject>> newObjects,
                    const std::vector<SceneObject*>& newRoots, SceneObject* parent) {
    ++structureGeneration_;
    std::vector<SceneObject*> batch;
    // The owning pointers are empty after this loop, so the later passes go through `batch`.
    for (auto& o : newObjects)
        batch.push_back(&adopt(std::move(o)));
    for (SceneObject* r : newRoots) {
        if (parent) {
            r->parent_ = parent;
            r->moved();
            parent->children_.push_back(r);
        } else {
            roots_.push_back(r);
        }
    }
    // Parents come first, so a parent's activeInHierarchy_ is settled before its child reads it:
    // under a parent that is off, a child with activeSelf_ true still ends up inactive.
    // Registration finishes for the whole batch before the first hook runs.
    for (SceneObject* o : batch) {
        o->live_ = true;
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        o->activeInHierarchy_ = parentActive && o->activeSelf_;
        for (const auto& c : o->components_) {
            components_.push_back(c.get());
            addToHookLists(*c);
            c->registered_ = true;
        }
    }
    for (SceneObject* o : batch) {
        // Waits until the roots are linked: a persistent object that was just put under a parent
        // is passed over here.
        if (o->persistent_ && !o->parent_) markPersistent(*o);
    }
    for (SceneObject* o : batch) {
        if (!o->activeInHierarchy_) continue;
        // Goes by index and reads the size anew each time, because a hook may add a component to
        // this object and grow the vector under an iterator. Meeting a component twice does no
        // harm, as created_ stops the second call.
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            createComponent(*o->components_[i]);
    }
    for (SceneObject* o : batch) {
        // Asked again because the create hooks may have deactivated or destroyed the object since
        // the last pass.
        if (!o->activeInHierarchy_ || !o->alive()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            enableComponent(*o->components_[i]);
    }
}

// On an inactive object the component is only registered; its create and enable hooks wait for
// objectActivated.
void Engine::componentAdded(Component& c) {
    ++structureGeneration_;
    components_.push_back(&c);
    addToHookLists(c);
    c.registered_ = true;
    if (c.object_->activeInHierarchy_) {
        createComponent(c);
        enableComponent(c);
    }
}

void Engine::createComponent(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the hook, so a nested call returns at once and onCreated runs at most once.
    c.created_ = true;
    guard(&c, "create", [&] { c.onCreated(); });
}

// Does nothing unless the component is switched on, not destroyed, not already enabled, and on an
// object active in the hierarchy, so callers may call it freely. Creating first keeps onCreated
// ahead of onEnabled.
void Engine::enableComponent(Component& c) {
    if (c.enabledCalled_ || !c.enabled_ || c.destroyed_ || !c.object_->activeInHierarchy_) return;
    createComponent(c);
    ++structureGeneration_;
    joinHookLists(c);
    // Set before the hook, so that a component disabling itself inside onEnabled still gets its
    // onDisabled.
    c.enabledCalled_ = true;
    guard(&c, "enable", [&] { c.onEnabled(); });
    // A component that has started before is not queued again when it is re-enabled.
    if (!c.started_) startQueue_.push_back(&c);
}

// Pairs with enableComponent: onDisabled runs only after an enable, and clearing the flag first
// keeps a nested call from running it twice.
void Engine::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    ++structureGeneration_;
    c.enabledCalled_ = false;
    guard(&c, "disable", [&] { c.onDisabled(); });
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.enabled_) {
        enableComponent(c);
    } else {
        disableComponent(c);
    }
}

// Two passes, as in goLive, so onEnabled can rely on the object's other components being created.
// Only this object's own components are handled, not its children's.
void Engine::objectActivated(SceneObject& o) {
    ++structureGeneration_;
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        createComponent(*o.components_[i]);
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        enableComponent(*o.components_[i]);
}

void Engine::objectDeactivated(SceneObject& o) {
    ++structureGeneration_;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        disableComponent(c);
        // Deactivating the object ends its components' routines; switching off a single component
        // through componentEnabledChanged does not.
        stopRoutines(c);
    }
}

// Disables first, while the component still counts as existing, then marks it so that a nested
// destroy returns. onDestroyed is skipped for a component that was never created. The memory stays
// until processDestroys compacts the lists.
void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    ++structureGeneration_;
    disableComponent(c);
    stopRoutines(c);
    cancelDelayedCalls(c, "");
    c.destroyed_ = true;
    if (c.created_) guard(&c, "destroy", [&] { c.onDestroyed(); });
    // Cleared after the hook, so weak references still find the component alive during
    // onDestroyed.
    c.life_->alive = false;
    needsCompaction_ = true;
}

// Works from the leaves up: for A with children B and C, the order is B, C, then A's own
// components.
void Engine::destroyTree(SceneObject& o) {
    if (o.destroyed_) return;
    ++structureGeneration_;
    // A copy, because each child erases itself from children_ as it is destroyed.
    std::vector<SceneObject*> kids = o.children_;
    for (SceneObject* k : kids)
        destroyTree(*k);
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        destroyComponentNow(*o.components_[i]);
    o.destroyed_ = true;
    o.activeInHierarchy_ = false;
    o.life_->alive = false;
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
        o.parent_ = nullptr;
        o.moved();
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
    }
    needsCompaction_ = true;
}

// Only queues the request; processDestroys carries it out. A delay of zero or less means the
// end-of-frame queue. At gameTime 10 a delay of 2.5 falls due at 12.5. The life token lets a later
// pass recognise a target that is already gone, so queuing an object twice is harmless.
void Engine::destroy(SceneObject& object, float delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0) {
        timedDestroys_.push_back(
            {time_.gameTime + delaySeconds, delaySeconds, &object, object.life()});
    } else {
        endOfFrameDestroys_.push_back({0, 0, &object, object.life()});
    }
}

void Engine::destroy(Component& component) {
    if (!component.destroyed_) componentDestroys_.push_back({&component, component.life()});
}

void Engine::destroyImmediate(SceneObject& object) {
    destroyTree(object);
}

// The flag goes on the topmost ancestor, so asking for a child keeps its whole tree, with a
// warning that names the root.
void Engine::markPersistent(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    if (root != &object) {
        // Built up from a std::string: GCC 12 at -O3 warns falsely (-Wrestrict) on
        // "literal" + std::string&&.
        std::string text = "'";
        text += object.path() + "' is not a root: its root '" + root->name() +
                "' survives scene changes instead";
        Log::warning(text);
    }
    root->persistent_ = true;
}

// Destroys what is due, then what was queued, and last frees the memory. Until that last step,
// pointers to destroyed objects can still be read.
void Engine::processDestroys() {
    if (!timedDestroys_.empty()) {
        std::vector<PendingDestroy> due;
        auto keep = std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                   [&](const PendingDestroy& d) {
                                       if (!d.life->alive) return true;
                                       if (timerDue(time_.gameTime, d.due, d.delay)) {
                                           // Only collected here: destroying runs hooks, and those
                                           // may add to timedDestroys_ while remove_if is walking
                                           // it.
                                           due.push_back(d);
                                           return true;
                                       }
                                       return false;
                                   });
        timedDestroys_.erase(keep, timedDestroys_.end());
        for (auto& d : due) {
            // An earlier entry may have destroyed this object as part of its tree.
            if (d.life->alive) destroyTree(*d.object);
        }
    }
    // Repeats because hooks can queue further destroys. Each queue is moved to a local first, so
    // such additions never touch the vector being walked.
    while (!endOfFrameDestroys_.empty() || !componentDestroys_.empty()) {
        auto objs = std::move(endOfFrameDestroys_);
        endOfFrameDestroys_.clear();
        for (auto& d : objs) {
            if (d.life->alive) destroyTree(*d.object);
        }
        auto comps = std::move(componentDestroys_);
        componentDestroys_.clear();
        for (auto& [c, life] : comps) {
            if (life->alive) destroyComponentNow(*c);
        }
    }
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    ++structureGeneration_;
    auto dead = [](Component* c) { return c->destroyed_; };
    // The plain pointers must go before their owners are erased below; `dead` itself reads through
    // them.
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                      components_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead),
                      startQueue_.end());
    for (HookList* list : {&updates_, &lateUpdates_, &physicsSteps_}) {
        auto& m = list->members;
        m.erase(std::remove_if(m.begin(), m.end(), dead), m.end());
        auto& j = list->joining;
        j.erase(std::remove_if(j.begin(), j.end(), dead), j.end());
    }
    // Records of dead components go before the components themselves.
    reapRoutines();
    for (auto& o : objects_) {
        // The components of a destroyed object are freed along with it in the erase that follows.
        if (o->destroyed_) continue;
        auto& comps = o->components_;
        comps.erase(
            std::remove_if(comps.begin(), comps.end(),
                           [](const std::unique_ptr<Component>& c) { return c->destroyed_; }),
            comps.end());
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; }),
        objects_.end());
}

// --- Lookups ---

SceneObject* Engine::findPath(std::string_view path) const {
    // For "a/b/c" the root name is "a" and findChild gets "b/c"; without a slash the whole text is
    // the root name.
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->destroyed_ || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name, so when one lacks the child the search goes on to the next.
        if (SceneObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// A slash makes the text a path from a root. A plain name matches at any depth, and the first
// active object in the order of adoption wins.
SceneObject* Engine::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findPath(nameOrPath);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name() == nameOrPath) return o.get();
    }
    return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag() == tag) return o.get();
    }
    return nullptr;
}

// Uses the same filter as findWithTag; the result is in order of adoption, and empty when nothing
// matches.
std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag() == tag) out.push_back(o.get());
    }
    return out;
}

}  // namespace zk
