/*
 * Keeps a node of the scene tree: its links, its components, and a local pose from which world
 * values are worked out. A pose change marks the subtree stale, and a later refresh brings the
 * parent up to date first, then caches the result here. Shown state runs downward instead, from
 * parent to children, and the engine is told of each change on the way. The engine also holds the
 * list of live roots and the walk list that nested activity walks share. Drawing can use a pose
 * other than the node's, and two components can be ordered by their place in the tree.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/EnabledList.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace zk {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    life_->alive = false;
}

std::string SceneObject::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

// Sets the object's own switch; the shown state also depends on the parents. Before the object is
// live the switch is just stored, with no word to the engine.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!live_ || destroyed_) return;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Walks the subtree after a change of shown state and tells the engine who changed.
void SceneObject::refreshActive(bool parentActive) {
    // Switching on an object under an inactive parent leaves this false, so the engine hears
    // nothing until the parent is shown.
    bool now = parentActive && activeSelf_ && live_ && !destroyed_;
    bool was = activeInHierarchy_;
    if (now != was) {
        activeInHierarchy_ = now;
        if (now) {
            engine_->objectActivated(*this);
        } else {
            engine_->objectDeactivated(*this);
        }
    }
    // The children as they are now: hooks may add children while we walk. They are copied onto
    // the engine's walk list, which the walks of the levels below extend past our stretch and
    // cut back to it.
    std::vector<SceneObject*>& walk = engine_->activeWalk_;
    // Positions are kept as indexes because deeper walks grow the same vector and may move its
    // storage. With 2 children here and 3 under the first, this level holds 0 to 2 and the next 2
    // to 5, then cuts back to 2.
    std::size_t from = walk.size();
    walk.insert(walk.end(), children_.begin(), children_.end());
    std::size_t to = walk.size();
    // A destructor does the cut, so the list is restored even when a hook throws.
    struct CutBack {
        std::vector<SceneObject*>& list;
        std::size_t size;
        ~CutBack() { list.resize(size); }
    } cutBack{walk, from};
    for (std::size_t i = from; i < to; ++i) {
        SceneObject* c = walk[i];
        // A hook may have moved the child to another parent, whose state then governs it. The
        // member is read afresh for each child, since a hook can also change this object's state
        // during the loop.
        if (c->parent_ == this) c->refreshActive(activeInHierarchy_);
    }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isDescendantOf(*this))) {
        throw SceneError("cannot put '" + path() + "' under its own descendant '" + parent->path() +
                         "'");
    }
    // The world pose must be read before the links change; afterwards the same calls would answer
    // for the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (live_) {
        // The engine's root list holds live objects, so a parentless object that is not yet live
        // has no entry to remove or add.
        auto& roots = engine_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    moved();
    engine_->structureChanged();
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (live_) {
        engine_->roots_.push_back(this);
    }
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // The local scale is the wanted world scale divided by the parent's, axis by axis: 6 under
        // a parent of 2 gives 3. Where the parent's scale is 0, the world value is stored as it
        // is.
        setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Follows names one level at a time and returns this object for an empty path. The first
// undestroyed child with a matching name is taken without going back, so with two children "a",
// "a/b" fails if just the second has a "b".
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : cur->children_) {
            if (!c->destroyed_ && c->name_ == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Gives -1 for a parentless object that is not in the engine's root list.
int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::markSubtreeStale() {
    // A node whose pose is stale already was listed when it went stale.
    if (moved_ && !(stale_ & kStalePose)) moved_->push_back(this);
    stale_ = kStaleAll;
    for (SceneObject* c : children_)
        c->moved();
}

// The same sums the chain of parents would give, once per change.
void SceneObject::refreshPoseNow() const {
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent's cached values are read directly below, so they have to be fresh first.
        parent_->refreshPose();
        worldPosition_ = parent_->placePoint(localPosition_);
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = zk::scale(parent_->worldScale_, localScale_);
    }
    // The matrix keeps its own stale bit, as it is rebuilt separately.
    stale_ &= ~kStalePose;
}

void SceneObject::refreshMatrix() const {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    // Multiplying whole matrices keeps the skew that a rotated child gets under an unevenly scaled
    // parent, which the per-axis world scale cannot express.
    worldMatrix_ = parent_ ? parent_->localToWorld() * local : local;
    stale_ &= ~kStaleMatrix;
}

void SceneObject::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    moved();
}

void SceneObject::setRotation(Quat world) {
    localRotation_ =
        parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
    moved();
}

void SceneObject::setPositionAndRotation(Vec3 world, Quat rotation) {
    if (parent_) {
        localPosition_ = parent_->inverseTransformPoint(world);
        // The parent's cached rotation can be read directly because inverseTransformPoint has just
        // refreshed its pose.
        localRotation_ = (parent_->worldRotation_.inverse() * rotation).normalized();
    } else {
        localPosition_ = world;
        localRotation_ = rotation.normalized();
    }
    moved();
}

namespace {

// The nearest object of the chain from `o` up that a component draws elsewhere this frame, and
// the pose it is drawn at; nullptr when the whole chain is drawn at its nodes.
const SceneObject* drawnAncestor(const SceneObject* o, Vec3& position, Quat& rotation) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (!c->destroyed() && c->drawnPose(position, rotation)) return o;
    return nullptr;
}

}  // namespace

Mat4 SceneObject::drawnLocalToWorld() const {
    Vec3 p;
    Quat r;
    const SceneObject* o = drawnAncestor(this, p, r);
    if (!o) return localToWorld();
    Quat undo = o->rotation().inverse();
    Mat4 back = Mat4::trs(undo * -o->position(), undo, {1, 1, 1});
    return Mat4::trs(p, r, {1, 1, 1}) * back * localToWorld();
}

void SceneObject::drawnPose(Vec3& position, Quat& rotation) const {
    position = this->position();
    rotation = this->rotation();
    Vec3 p;
    Quat r;
    const SceneObject* o = drawnAncestor(this, p, r);
    if (!o) return;
    Quat undo = o->rotation().inverse();
    position = p + r * (undo * (position - o->position()));
    rotation = r * undo * rotation;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    refreshPose();
    return placePoint(local);
}

// Undoes position, then rotation, then scale: unrotated, world x 16 with the object at 10 and
// scale 2 gives 3. An axis with zero scale has no inverse and gives 0.
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    refreshPose();
    Vec3 d = worldRotation_.inverse() * (world - worldPosition_);
    Vec3 s = worldScale_;
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void SceneObject::lookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // was.
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, up));
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (!c->destroyed() && c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

Component* SceneObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and type are set before the fields are bound, and binding climbs from the component's
    // actual type through its bases, so inherited fields are bound too.
    raw->object_ = this;
    raw->type_ = Registry::instance().of(typeid(*raw));
    for (const TypeInfo* t = raw->type_; t; t = t->base) {
        for (const auto& f : t->fields)
            f.bind(*raw);
    }
    components_.push_back(std::move(component));
    // The component is already in the list when the engine is told, so a lookup made from there
    // can find it.
    if (live_ && !destroyed_) engine_->componentAdded(*raw);
    return raw;
}

}  // namespace zk

namespace zk {

namespace {
// Lists sibling positions from the root down: the third child of the first root gives {0, 2}.
std::vector<int> sceneIndexChain(const SceneObject& o) {
    std::vector<int> chain;
    for (const SceneObject* p = &o; p; p = p->parent())
        chain.push_back(p->siblingIndex());
    std::reverse(chain.begin(), chain.end());
    return chain;
}
int componentIndex(const Component& c) {
    const auto& list = c.object().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return static_cast<int>(i);
    return -1;
}
}  // namespace

// A strict order, false for a component against itself. {0, 2, 1} comes before {0, 3} because 2 is
// less than 3. Positions are looked up at each call, so moving an object can change the answer.
bool beforeInScene(const Component& a, const Component& b) {
    if (&a.object() == &b.object()) return componentIndex(a) < componentIndex(b);
    std::vector<int> ca = sceneIndexChain(a.object()), cb = sceneIndexChain(b.object());
    // An ancestor's components come before its descendants': the shorter chain wins a tie.
    return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end());
}

}  // namespace zk
