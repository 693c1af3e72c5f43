#pragma once
// Triangle meshes: positions, normals, UVs and vertex colours, shared between renderers. A
// mesh built in code (terrain) is changed with setData; the GPU copy follows `version`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Math.h"

namespace zk {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position (or empty: computed flat by recalculate)
    std::vector<Vec2> uvs;      // one per position, or empty
    std::vector<Color> colors;  // one per position, or empty (white)
    std::vector<std::uint32_t> indices;  // triangles; front faces wind counter-clockwise
                                         // seen from outside in a right-handed reading
};

class Mesh {
  public:
    explicit Mesh(MeshData data = {}, std::string name = {});

    // Empty once a `gpuOnly` mesh is on the GPU (see arraysUploaded).
    const MeshData& data() const { return data_; }
    // Replaces the data; missing normals are computed, missing UVs and colours filled in.
    // Indices beyond the vertex list are dropped with an error.
    void setData(MeshData data);
    const std::string& name() const { return name_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    std::size_t vertexCount() const { return vertexCount_; }
    std::size_t triangleCount() const { return triangleCount_; }

    // A mesh whose vertices nothing reads on the CPU once the GPU has them (a level's ground,
    // road, props, the bikes and the rider): the GPU's copy is then the only one, and a
    // phone keeps a level's geometry once rather than twice. Without a GPU nothing uploads
    // it, and its arrays stay.
    bool gpuOnly = false;
    // The GPU backend has copied the arrays of this version. A `gpuOnly` mesh lets them go
    // (its counts and bounds stay) and returns a handle that expires with the mesh: the GPU
    // copy, which cannot be made again, is then kept for as long as the mesh lives. Empty
    // for any other mesh.
    std::weak_ptr<const void> arraysUploaded() const;
    bool arraysReleased() const { return released_ != nullptr; }
    // Local-space bounding sphere.
    Vec3 boundsCentre() const { return centre_; }
    float boundsRadius() const { return radius_; }

  private:
    // Mutable: the arrays are the CPU's copy of what the GPU holds; giving them back once the
    // GPU has its own changes nothing a drawn frame shows.
    mutable MeshData data_;
    mutable std::shared_ptr<const void> released_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
    std::size_t vertexCount_ = 0, triangleCount_ = 0;
    Vec3 centre_;
    float radius_ = 0;
};

// Smooth normals from the triangles (area weighted).
std::vector<Vec3> computeNormals(const std::vector<Vec3>& positions,
                                 const std::vector<std::uint32_t>& indices);

// Meshes by name, built once by a registered generator ("box", "sphere", ...).
class MeshLibrary {
  public:
    using Generator = std::function<MeshData()>;
    static void registerGenerator(const std::string& name, Generator generator);
    static bool knows(const std::string& name);
    static std::shared_ptr<Mesh> get(const std::string& name);  // nullptr + warning if unknown
    static constexpr std::string_view kind = "mesh";
};

template <>
struct Codec<std::shared_ptr<Mesh>> : NamedAssetCodec<Mesh, MeshLibrary> {
    static std::string typeName() { return "Mesh"; }
};

}  // namespace zk
