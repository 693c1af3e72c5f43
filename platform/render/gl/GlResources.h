#pragma once
// GPU copies of meshes, textures and UI images, kept while they are used and refreshed when
// their version moves; render targets sized to the frame. GL backend files only.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/GlApi.h"

namespace zk {
class Mesh;
class Texture;
struct UiImage;
}  // namespace zk

namespace zk::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    // The only copy of a mesh that let its arrays go: kept, however long unused, until the
    // mesh is gone.
    bool onlyCopy = false;
    std::weak_ptr<const void> owner;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
    bool blendMipmaps = true;  // its minifying filter
};

class ResourceCache {
  public:
    ~ResourceCache();
    const GpuMesh& mesh(const Mesh& mesh);
    // A material's texture, uploaded with mipmaps; `blendMipmaps` picks its minifying filter
    // (set again only when it changes, the texture left bound then).
    GLuint texture(const Texture& texture, bool blendMipmaps = true);
    GLuint uiImage(const UiImage& image);
    GLuint white();
    // Builds and drops a small mipmapped texture, so that the driver makes what mipmap
    // generation needs now: software GL compiles it on first use, over 100 ms, which would
    // otherwise fall in the first frame of the first scene with a textured material.
    void warmUp();
    // Frees what was not used during the last `frames` frames.
    void endFrame(std::uint64_t frames = 180);

  private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::unordered_map<const UiImage*, GpuTexture> uiImages_;
    GLuint white_ = 0;
    std::uint64_t frame_ = 1;
};

// The vertices and indices built on the CPU each frame (particles, dynamic batches, the UI)
// stream through one pair of buffers allocated once: each draw's data is copied in after the
// last with glBufferSubData, and a frame starts on fresh storage of the same size (orphaning),
// so the driver neither reallocates per draw nor waits for draws still reading the old data.
// The storage grows, by doubling, only when one frame needs more than it holds.
class StreamBuffer {
  public:
    struct Range {
        GLintptr vertexOffset = 0, indexOffset = 0;  // bytes into each buffer
    };
    void create();
    void release();
    GLuint vertexBuffer() const { return vbo_; }
    GLuint indexBuffer() const { return ibo_; }
    // Binds both buffers; `vao` is the array whose element buffer it becomes.
    void bind(GLuint vao);
    void beginFrame();
    // Copies one draw's data in (the buffers bound); where it went.
    Range append(const void* vertices, std::size_t vertexBytes, const void* indices,
                 std::size_t indexBytes);
    std::size_t vertexCapacity() const { return vertex_.capacity; }
    std::size_t indexCapacity() const { return index_.capacity; }

  private:
    struct Part {
        std::size_t capacity = 0, used = 0;
        bool fresh = true;  // the next write goes to new storage
        // Where `bytes` go in `target`; new storage when they do not fit after what is there.
        GLintptr place(GLenum target, std::size_t bytes);
    };
    GLuint vbo_ = 0, ibo_ = 0;
    Part vertex_, index_;
};

// A colour + depth target, optionally multisampled; colour is a texture when single-sampled.
struct RenderTarget {
    GLuint fbo = 0, color = 0, colorBuffer = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool withDepth = true;
    // (Re)makes the target when the size or sample count differ; false if incomplete.
    bool ensure(int width, int height, int samples, bool withDepth);
    void release();
};

// Depth-only target with a comparison sampler for the shadow map.
struct ShadowTarget {
    GLuint fbo = 0, depth = 0;
    int size = 0;
    bool ensure(int size);
    void release();
};

}  // namespace zk::gl
