/*
 * Turns a collider's fields and scale into a Bullet shape, held in one ShapeData together with the
 * arrays it points into. shapeOrNothing calls the collider's makeShape and catches the standard
 * exceptions it throws, so its callers get a shape or null. A shape is a snapshot of the fields,
 * and markChanged tells the world when an enabled collider's snapshot is out of date. Mesh shapes
 * also share their triangles and search trees through a short process-wide list guarded by a
 * mutex.
 */
#include "platform/physics3d/Collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/RigidBody.h"
#include "platform/physics3d/bullet/BulletObjects.h"

namespace zk {

namespace detail {
struct TriangleSoup {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btOptimizedBvh> tree;
};

// The shape goes first because it points at the children and the mesh. The vertices, indices and
// tree outlast all of them, since the member `triangles` is released after this body has run.
ShapeData::~ShapeData() {
    delete shape;
    for (btCollisionShape* c : children)
        delete c;
    delete mesh;
}
std::unique_ptr<ShapeData> shapeOrNothing(const Collider& c) {
    try {
        return c.makeShape(c.object().lossyScale());
    } catch (const std::exception& e) {
        Log::error(std::string("physics: ") + e.what());
        return nullptr;
    }
}
}  // namespace detail

namespace {
// Mirrored objects have negative factors, while Bullet's sizes must stay positive: (-2, 1, 1)
// becomes (2, 1, 1).
Vec3 absScale(Vec3 s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

std::unique_ptr<detail::ShapeData> wrap(btCollisionShape* shape) {
    auto d = std::make_unique<detail::ShapeData>();
    d->shape = shape;
    return d;
}
}  // namespace

void Collider::onEnabled() {
    PhysicsWorld::of(engine()).addCollider(*this);
}
void Collider::onDisabled() {
    PhysicsWorld::of(engine()).removeCollider(*this);
}

void Collider::markChanged() {
    if (activeAndEnabled()) PhysicsWorld::of(engine()).colliderChanged(*this);
}

// Null means the collider stands alone. A disabled body also gives null, and the search does not
// go on to another body above it.
RigidBody* Collider::attachedRigidbody() const {
    if (isTrigger || staticOnly()) return nullptr;
    RigidBody* body = object().getComponentInParent<RigidBody>();
    return body && body->activeAndEnabled() ? body : nullptr;
}

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.field("center", &Collider::center);
    t.field("isTrigger", &Collider::isTrigger);
    t.field("friction", &Collider::friction).range(0, 100);
    t.field("bounciness", &Collider::bounciness).range(0, 1);
    t.field("surface", &Collider::surface);
}

// Bullet takes half extents: size (2, 4, 6) at scale (1, -1, 2) gives (1, 2, 6).
std::unique_ptr<detail::ShapeData> BoxCollider::makeShape(Vec3 scale) const {
    Vec3 s = zk::scale(size, absScale(scale)) * 0.5f;
    return wrap(new btBoxShape(btVector3(s.x, s.y, s.z)));
}
void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size);
}

// A sphere cannot be stretched, so the largest factor wins: radius 0.5 at scale (1, 3, 2) becomes
// 1.5.
std::unique_ptr<detail::ShapeData> SphereCollider::makeShape(Vec3 scale) const {
    Vec3 a = absScale(scale);
    return wrap(new btSphereShape(radius * std::max({a.x, a.y, a.z})));
}
void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius).range(0.0001, 1e6);
}

// `height` includes both round caps, while Bullet wants the straight part between them. Along y,
// radius 0.5 and height 2 at scale (1, 2, 1) give r = 0.5 and a cylinder of 4 - 1 = 3. When the
// caps alone reach the height, the cylinder is 0 and the capsule becomes a sphere. A direction
// other than 0 or 2 means y.
std::unique_ptr<detail::ShapeData> CapsuleCollider::makeShape(Vec3 scale) const {
    Vec3 a = absScale(scale);
    float along = direction == 0 ? a.x : (direction == 2 ? a.z : a.y);
    float across = direction == 0 ? std::max(a.y, a.z)
                                  : (direction == 2 ? std::max(a.x, a.y) : std::max(a.x, a.z));
    float r = radius * across;
    float cylinder = std::max(height * along - 2 * r, 0.0f);
    if (direction == 0) return wrap(new btCapsuleShapeX(r, cylinder));
    if (direction == 2) return wrap(new btCapsuleShapeZ(r, cylinder));
    return wrap(new btCapsuleShape(r, cylinder));
}
void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius).range(0.0001, 1e6);
    t.field("height", &CapsuleCollider::height).range(0, 1e6);
    t.field("direction", &CapsuleCollider::direction).range(0, 2);
}

std::unique_ptr<detail::ShapeData> ConvexHullCollider::makeShape(Vec3 scale) const {
    if (points.size() < 4) throw SceneError(describe() + ": a convex hull needs four points");
    auto* hull = new btConvexHullShape();
    for (Vec3 p : points)
        hull->addPoint(btVector3(p.x, p.y, p.z), false);
    // Bullet rounds a hull outward by its margin; keep the surface where the points are.
    hull->setMargin(0.005f);
    // The points were added without updating the bounds, which would cost a full pass for each;
    // one pass here covers them all, with the new margin.
    hull->recalcLocalAabb();
    Vec3 a = absScale(scale);
    hull->setLocalScaling(btVector3(a.x, a.y, a.z));
    return wrap(hull);
}
void ConvexHullCollider::reflect(TypeBuilder<ConvexHullCollider>& t) {
    t.field("points", &ConvexHullCollider::points);
}

namespace {
// The latest meshes' triangles and trees. A tree is made of the triangles alone, so a mesh
// whose scaled vertices and indices are the same to the bit takes the kept one, as if built
// again.
constexpr std::size_t kKeptSoups = 4;
std::mutex g_soupsMutex;
std::deque<std::shared_ptr<const detail::TriangleSoup>> g_soups;
// Counts the meshes that took a kept soup; clearing the list does not reset it.
std::size_t g_soupsTaken = 0;
}  // namespace

// Shapes already made stay valid, as each holds its own reference to its soup. The next mesh
// simply builds its tree anew.
void MeshCollider::forgetKeptTrees() {
    std::lock_guard lock(g_soupsMutex);
    g_soups.clear();
}

std::size_t MeshCollider::keptTreesTaken() {
    std::lock_guard lock(g_soupsMutex);
    return g_soupsTaken;
}

// The scale is baked into the vertices with its sign, so a mirrored mesh really is mirrored, and
// one mesh at two scales makes two soups. All checks on the data run before any Bullet object
// exists.
std::unique_ptr<detail::ShapeData> MeshCollider::makeShape(Vec3 scale) const {
    if (triangles.empty() || triangles.size() % 3 != 0) {
        throw SceneError(describe() + ": triangles must hold three indices per triangle");
    }
    auto soup = std::make_shared<detail::TriangleSoup>();
    for (Vec3 v : vertices) {
        soup->vertices.insert(soup->vertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertices.size()) {
            throw SceneError(describe() + ": triangle index " + std::to_string(i) +
                             " is out of range");
        }
        soup->indices.push_back(i);
    }
    // A shared reference, so the soup survives after the lock is released even if another thread
    // drops it from the list. A hit does not move the soup forward: the list discards by age, not
    // by last use.
    std::shared_ptr<const detail::TriangleSoup> kept;
    {
        std::lock_guard lock(g_soupsMutex);
        for (const auto& k : g_soups) {
            if (k->vertices == soup->vertices && k->indices == soup->indices) {
                kept = k;
                ++g_soupsTaken;
                break;
            }
        }
    }
    auto d = std::make_unique<detail::ShapeData>();
    // The mesh built next points straight into these arrays, so `d->triangles` must end up holding
    // this same soup, which it does on both paths. The vertex count taken from the collider also
    // fits a kept soup, because its vertices compared equal.
    const detail::TriangleSoup& use = kept ? *kept : *soup;
    // Bullet only reads the arrays of a mesh that does not move.
    d->mesh = new btTriangleIndexVertexArray(
        static_cast<int>(use.indices.size() / 3), const_cast<int*>(use.indices.data()),
        3 * sizeof(int), static_cast<int>(vertices.size()), const_cast<float*>(use.vertices.data()),
        3 * sizeof(float));
    // The shape has no tree until setOptimizedBvh below hands it one. Bullet does not take
    // ownership of a tree given that way, so several shapes can use it.
    auto* shape = new btBvhTriangleMeshShape(d->mesh, true, /*buildBvh=*/false);
    d->shape = shape;
    if (!kept) {
        // As the shape builds its own: over its mesh, within the mesh's bounds.
        soup->tree = std::make_unique<btOptimizedBvh>();
        // Building happens outside the lock, so a large mesh does not hold up other threads. Two
        // threads that miss on the same mesh each build a soup, and both work.
        soup->tree->build(d->mesh, true, shape->getLocalAabbMin(), shape->getLocalAabbMax());
        kept = soup;
        std::lock_guard lock(g_soupsMutex);
        g_soups.push_front(kept);
        if (g_soups.size() > kKeptSoups) g_soups.pop_back();
    }
    shape->setOptimizedBvh(kept->tree.get());
    d->triangles = std::move(kept);
    return d;
}
void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.field("vertices", &MeshCollider::vertices);
    t.field("triangles", &MeshCollider::triangles);
}

// Samples run along x first: with samplesX = 5, sample (2, 3) is heights[17]. Without heights the
// hills peak halfway between multiples of the spacing, where both cosines are -1 and 0.25 * 2 * 2
// gives the full hillHeight.
float TerrainCollider::sampleHeight(int ix, int iz) const {
    if (!heights.empty()) return heights[iz * samplesX + ix];
    if (hillHeight == 0 || hillSpacing <= 0) return 0;
    // Hills of raised cosines: zero on every multiple of the spacing, so edges meet flat ground.
    constexpr float twoPi = 2 * std::numbers::pi_v<float>;
    float x = ix * cellSize, z = iz * cellSize;
    return hillHeight * 0.25f * (1 - std::cos(twoPi * x / hillSpacing)) *
           (1 - std::cos(twoPi * z / hillSpacing));
}

std::unique_ptr<detail::ShapeData> TerrainCollider::makeShape(Vec3 scale) const {
    if (samplesX < 2 || samplesZ < 2) throw SceneError(describe() + ": needs 2 by 2 samples");
    if (!heights.empty() && heights.size() != samplesX * samplesZ) {
        throw SceneError(describe() + ": heights holds " + std::to_string(heights.size()) +
                         " values, samplesX * samplesZ is " + std::to_string(samplesX * samplesZ));
    }
    auto d = std::make_unique<detail::ShapeData>();
    // Bullet keeps a pointer to the heights and does not copy them, so they live in the ShapeData
    // and must not be resized once the field exists.
    d->heights.resize(static_cast<std::size_t>(samplesX) * samplesZ);
    float lo = 1e30f, hi = -1e30f;
    for (int iz = 0; iz < samplesZ; ++iz) {
        for (int ix = 0; ix < samplesX; ++ix) {
            float h = sampleHeight(ix, iz);
            d->heights[static_cast<std::size_t>(iz) * samplesX + ix] = h;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    }
    // Level ground would give bounds without thickness, so the top is raised slightly.
    if (hi - lo < 1e-4f) hi = lo + 1e-4f;
    auto* field = new btHeightfieldTerrainShape(samplesX, samplesZ, d->heights.data(), 1.0f, lo, hi,
                                                1, PHY_FLOAT, false);
    Vec3 a = absScale(scale);
    // Bullet spaces samples one unit apart, so the cell size goes in through the scaling.
    field->setLocalScaling(btVector3(cellSize * a.x, a.y, cellSize * a.z));
    // Five samples with cell size 2 span 8 at scale 1, so the x offset is 4; heights from 1 to 3
    // give a y offset of 2.
    d->shape = field;
    // Bullet centres the field on its bounds; our origin is the first sample's corner.
    d->offset = {(samplesX - 1) * cellSize * a.x * 0.5f, (lo + hi) * 0.5f * a.y,
                 (samplesZ - 1) * cellSize * a.z * 0.5f};
    return d;
}
void TerrainCollider::reflect(TypeBuilder<TerrainCollider>& t) {
    t.field("samplesX", &TerrainCollider::samplesX).range(2, 4096);
    t.field("samplesZ", &TerrainCollider::samplesZ).range(2, 4096);
    t.field("cellSize", &TerrainCollider::cellSize).range(0.001, 1e4);
    t.field("heights", &TerrainCollider::heights);
    t.field("hillHeight", &TerrainCollider::hillHeight);
    t.field("hillSpacing", &TerrainCollider::hillSpacing).range(0.001, 1e6);
}

}  // namespace zk
