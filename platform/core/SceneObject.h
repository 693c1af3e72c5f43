#pragma once
// A scene object: name, tag, layer, shown or hidden, a node (placement in a parent's space and
// its children) and components. Owned by the engine; everyone else holds Ref<SceneObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Life.h"
#include "platform/core/Math.h"

namespace zk {

class Component;
class Engine;

class SceneObject {
  public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    const Life& life() const { return life_; }
    bool alive() const { return life_->alive; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    // "a/b/c" from the scene root.
    std::string path() const;

    // Shown state. Hiding a parent hides its whole subtree; each object keeps its own flag.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Node: placement relative to the parent.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents; keepWorld keeps the world placement, otherwise the local one.
    void setParent(SceneObject* parent, bool keepWorld = true);
    SceneObject* findChild(std::string_view path) const;  // "a/b/c" below this object
    bool isDescendantOf(const SceneObject& ancestor) const;
    int siblingIndex() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    void setLocalRotation(Quat r) {
        localRotation_ = r.normalized();
        moved();
    }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        moved();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }

    // World placement: kept on the node and worked out again only after the node or an
    // ancestor moved, so a read is a lookup.
    Vec3 position() const {
        refreshPose();
        return worldPosition_;
    }
    Quat rotation() const {
        refreshPose();
        return worldRotation_;
    }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const {
        refreshPose();
        return worldScale_;
    }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    // Both at once, as setPosition then setRotation would set them.
    void setPositionAndRotation(Vec3 world, Quat rotation);

    // Watched nodes report their moves: the first time a watched node's world placement goes
    // out of date after it was last read (by its own move or an ancestor's), the node is added
    // to its watchers' list. A physics world watches the nodes of its still colliders and
    // re-places only the ones listed. All watchers of a node share one list.
    void addMoveWatcher(std::vector<SceneObject*>& moved) {
        ++moveWatchers_;
        moved_ = &moved;
    }
    void removeMoveWatcher() {
        if (moveWatchers_ > 0 && --moveWatchers_ == 0) moved_ = nullptr;
    }
    bool watched() const { return moveWatchers_ > 0; }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    const Mat4& localToWorld() const {
        if (stale_ & kStaleMatrix) refreshMatrix();
        return worldMatrix_;
    }
    // The pose to draw with: the node's, carried along with the nearest object of the chain
    // (this one or an ancestor) that a component draws elsewhere this frame.
    Mat4 drawnLocalToWorld() const;
    void drawnPose(Vec3& position, Quat& rotation) const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    void translate(Vec3 delta) { setPosition(position() + delta); }
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeHidden = false) const;
    Component* getComponent(std::string_view typeName) const;
    // Adds a component; on a live object it is created and enabled at once, started before
    // its first update.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);

    bool persistent() const { return persistent_; }

  private:
    friend class Engine;
    friend class SceneBlueprint;
    void refreshActive(bool parentActive);

    // A stale node's subtree is stale too (a node is brought up to date only after its
    // parent), so marking stops at the first node that already is.
    static constexpr unsigned char kStalePose = 1, kStaleMatrix = 2,
                                   kStaleAll = kStalePose | kStaleMatrix;
    void moved() {
        if (stale_ != kStaleAll) markSubtreeStale();
    }
    void markSubtreeStale();
    void refreshPose() const {
        if (stale_ & kStalePose) refreshPoseNow();
    }
    void refreshPoseNow() const;
    void refreshMatrix() const;
    // A local point placed by this node's world pose, which must be up to date.
    Vec3 placePoint(Vec3 local) const {
        Vec3 p = worldRotation_ * zk::scale(local, worldScale_) + Vec3{};
        return worldPosition_ + p;
    }

    Engine* engine_;
    Life life_ = makeLife();
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once live in the engine and shown up the chain
    bool live_ = false;               // part of the running game (not staged by a loader)
    bool persistent_ = false;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    mutable unsigned char stale_ = kStaleAll;
    std::uint16_t moveWatchers_ = 0;
    std::vector<SceneObject*>* moved_ = nullptr;  // where a watched node reports its moves
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
    mutable Mat4 worldMatrix_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace zk

#include <typeinfo>
#include <unordered_map>

#include "platform/core/Component.h"

namespace zk {

// dynamic_cast<T*> of a component, answered from a table of the classes met so far: a failed
// cast walks the class tree and compares type names every time, and the frame's lookups and
// the UI's layout ask the same few questions of the same classes over and over.
template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        if (!c) return nullptr;
        thread_local std::unordered_map<const std::type_info*, bool> isT;
        const std::type_info* type = &typeid(*c);
        auto it = isT.find(type);
        if (it == isT.end()) it = isT.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        return it->second ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy_ && live_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* child : children_) {
        if (T* t = child->getComponentInChildren<T>(includeHidden)) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeHidden) const {
    std::vector<T*> out;
    if (!includeHidden && !activeInHierarchy_ && live_) return out;
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    for (SceneObject* child : children_) {
        auto more = child->getComponentsInChildren<T>(includeHidden);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace zk
