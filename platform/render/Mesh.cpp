/*
 * Checks and completes mesh data, and builds named meshes on first request. Constructor and later
 * edits both go through setData, which repairs the arrays, caches counts and bounds, and raises
 * the version. The cached values let a mesh give up its arrays after upload and still answer for
 * its size. Generators and finished meshes sit in two process-wide maps keyed by name.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/core/Log.h"

namespace zk {

namespace {
std::uint64_t nextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
// Built on first use, so generators can be registered during static initialisation in any order.
std::map<std::string, MeshLibrary::Generator>& generators() {
    static std::map<std::string, MeshLibrary::Generator> g;
    return g;
}
std::map<std::string, std::shared_ptr<Mesh>>& cache() {
    static std::map<std::string, std::shared_ptr<Mesh>> c;
    return c;
}
}  // namespace

std::vector<Vec3> computeNormals(const std::vector<Vec3>& positions,
                                 const std::vector<std::uint32_t>& indices) {
    std::vector<Vec3> n(positions.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
             c = positions[indices[i + 2]];
        // Left unnormalised: its length is twice the triangle's area, so larger faces pull harder
        // on the normals they share.
        Vec3 face = cross(b - a, c - a);
        n[indices[i]] += face;
        n[indices[i + 1]] += face;
        n[indices[i + 2]] += face;
    }
    // Vertices in no triangle, or whose faces cancel out, have no direction to normalise and point
    // up.
    for (auto& v : n)
        v = v.lengthSquared() > 0 ? v.normalized() : Vec3::up();
    return n;
}

Mesh::Mesh(MeshData data, std::string name) : name_(std::move(name)), id_(nextMeshId()) {
    setData(std::move(data));
}

void Mesh::setData(MeshData data) {
    std::size_t count = data.positions.size();
    // Drops an incomplete last triangle: 7 indices become 6.
    if (data.indices.size() % 3 != 0)
        data.indices.resize(data.indices.size() - data.indices.size() % 3);
    // Must run before computeNormals, which uses the indices without checking them.
    bool bad = std::any_of(data.indices.begin(), data.indices.end(),
                           [count](std::uint32_t i) { return i >= count; });
    if (bad) {
        Log::error("mesh '" + name_ + "': an index lies beyond its " + std::to_string(count) +
                   " vertices; its triangles are dropped");
        // One bad index costs the mesh all its triangles, though its vertices stay.
        data.indices.clear();
    }
    if (data.normals.size() != count) data.normals = computeNormals(data.positions, data.indices);
    if (data.uvs.size() != count) data.uvs.assign(count, Vec2{});
    if (data.colors.size() != count) data.colors.assign(count, Color::white());
    // A mesh is built once and kept for as long as its scene lives: arrays grown by appending
    // hold up to twice what they use, so they give the rest back here.
    data.positions.shrink_to_fit();
    data.normals.shrink_to_fit();
    data.uvs.shrink_to_fit();
    data.colors.shrink_to_fit();
    data.indices.shrink_to_fit();
    data_ = std::move(data);
    // The arrays are back, so the mesh no longer counts as released, and handles given out for the
    // earlier data expire.
    released_.reset();
    vertexCount_ = data_.positions.size();
    triangleCount_ = data_.indices.size() / 3;

    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vec3 p : data_.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Middle of the bounding box; the radius then reaches the farthest vertex, so the sphere
    // encloses them all but need not be the smallest.
    centre_ = count ? (lo + hi) * 0.5f : Vec3{};
    radius_ = 0;
    for (Vec3 p : data_.positions)
        radius_ = std::max(radius_, distance(p, centre_));
    ++version_;
}

std::weak_ptr<const void> Mesh::arraysUploaded() const {
    if (!gpuOnly) return {};
    if (!released_) {
        // Only the lifetime of this object matters, not its value. Repeated calls return the same
        // handle.
        released_ = std::make_shared<const bool>(true);
        data_ = MeshData{};
    }
    return released_;
}

void MeshLibrary::registerGenerator(const std::string& name, Generator generator) {
    // Replacing a generator doesn't affect a mesh already built under that name, as get() looks in
    // the cache first.
    generators()[name] = std::move(generator);
}

bool MeshLibrary::knows(const std::string& name) {
    return generators().count(name) > 0;
}

std::shared_ptr<Mesh> MeshLibrary::get(const std::string& name) {
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    auto g = generators().find(name);
    if (g == generators().end()) {
        Log::warning("no " + std::string(kind) + " named '" + name + "'");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(g->second(), name);
    // The cache shares ownership, so the mesh outlives its last user. Failed lookups aren't
    // stored, so a name registered later is still found.
    cache()[name] = mesh;
    return mesh;
}

}  // namespace zk
