/*
 * Keeps the GL copies of meshes, textures and UI images, streams per-frame geometry, and makes the
 * offscreen colour and shadow targets. ResourceCache looks an object up by id (a UI image by
 * address), uploads it when its version differs from the one last sent, and stamps it with the
 * current frame, by which endFrame later drops what has gone unused. StreamBuffer needs create
 * once, beginFrame each frame, and bind before append, which copies a batch in and returns its
 * offsets. The two targets rebuild themselves in ensure when the requested shape changes.
 * Everything here needs the GL context current, the cache's destructor included once it holds
 * something.
 */
#include "platform/render/gl/GlResources.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"

namespace zk::gl {

namespace {
// The interleaved vertex of static meshes, 12 + 12 + 8 + 4 = 36 bytes. ResourceCache::mesh
// describes this layout to GL member by member, so a change here needs the matching attribute
// pointer changed there.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255. The
// clamp comes first because converting a float outside the byte's range is undefined.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(clampf(v, 0, 1) * 255.0f + 0.5f);
}

// The smaller levels of an RGBA texture whose sides are powers of two, each texel the
// rounded mean of the 2 x 2 above it, uploaded level by level (false, nothing uploaded, for
// other sides). Software GL makes mipmaps by drawing each level from the one before: the
// menu's three small textures (the largest 256 x 256) took 10 to 40 ms of its first frame on a
// busy machine that way, well under a millisecond this way.
bool uploadMipmaps(int w, int h, const std::uint8_t* pixels) {
    // A power of two has a single bit set, so v & (v - 1) clears it to zero: 8 & 7 is 0, while 6 &
    // 5 is 4. A 1 x 1 texture is turned away as well, having no smaller level to make.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    if (!pow2(w) || !pow2(h) || (w == 1 && h == 1)) return false;
    std::vector<std::uint8_t> above(pixels, pixels + std::size_t(w) * std::size_t(h) * 4), level;
    // Level 0 must already be uploaded to the bound texture. The loop runs until both sides are 1,
    // so 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1, the full chain that mipmapped sampling requires.
    for (int l = 1; w > 1 || h > 1; ++l) {
        int lw = std::max(1, w / 2), lh = std::max(1, h / 2);
        level.assign(std::size_t(lw) * std::size_t(lh) * 4, 0);
        // A side already down to 1 has no second row or column to read. Its step becomes 0, so the
        // same texels count twice and the divisor stays 4: for a 2 x 1 level holding 10 and 13,
        // the sum is 46 and (46 + 2) / 4 = 12.
        int dx = w > 1 ? 1 : 0, dy = h > 1 ? 1 : 0;
        for (int y = 0; y < lh; ++y) {
            for (int x = 0; x < lw; ++x) {
                std::size_t r0 = std::size_t(2 * y) * std::size_t(w), r1 = r0 + std::size_t(dy * w);
                std::size_t c0 = std::size_t(2 * x), c1 = c0 + std::size_t(dx);
                for (std::size_t c = 0; c < 4; ++c) {
                    unsigned sum = above[(r0 + c0) * 4 + c] + above[(r0 + c1) * 4 + c] +
                                   above[(r1 + c0) * 4 + c] + above[(r1 + c1) * 4 + c];
                    level[(std::size_t(y) * std::size_t(lw) + std::size_t(x)) * 4 + c] =
                        std::uint8_t((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        // The level just made becomes the source of the next; swapping hands the old storage back
        // for reuse instead of copying.
        above.swap(level);
        w = lw, h = lh;
    }
    return true;
}

// `channels` 1 is coverage only: the texture samples as white with that alpha.
void upload(GLuint id, int w, int h, const std::uint8_t* pixels, bool nearest, bool mipmaps,
            int channels = 4) {
    // Leaves the texture bound on the active unit; the filter calls below, uploadMipmaps and
    // glGenerateMipmap all act on that binding.
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 pixels wide
    // would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no texture swizzle: coverage goes up as white with that alpha.
    std::vector<std::uint8_t> expanded;
    if (channels == 1) {
        expanded.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
        for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
             i < n; ++i)
            expanded[i * 4 + 3] = pixels[i];
        // The expanded copy is declared outside this block so that it still exists when
        // glTexImage2D reads through the pointer below.
        pixels = expanded.data();
        channels = 4;
    }
#endif
    if (channels == 1) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
    // Nearest filtering reads level 0 alone, so such a texture is complete without mipmaps and
    // none are made for it below, even when they were asked for.
    GLint min = nearest ? GL_NEAREST : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // The mipmaps flag also decides wrapping: material textures may tile, while UI images clamp so
    // that an edge does not blend with the opposite one.
    GLint wrap = mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipmaps && !nearest) {
        if (channels == 4 && uploadMipmaps(w, h, pixels)) return;
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}
}  // namespace

// Looping over empty maps makes no GL call, so a cache that never uploaded anything can be
// destroyed even when the GL functions were never loaded.
ResourceCache::~ResourceCache() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [id, t] : uiImages_)
        glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

// Normals, uvs and colours are read at every position's index without a length check, so the mesh
// must supply them all for each position.
const GpuMesh& ResourceCache::mesh(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    g.lastUsed = frame_;
    // This test comes before the one for released arrays: a mesh whose arrays went after this
    // cache uploaded them still draws from its buffers here.
    if (g.vao && g.version == mesh.version()) return g;
    // Arrays that went after another cache's upload (another context's) cannot come here
    // again: such a mesh draws nothing in this one.
    if (mesh.arraysReleased()) {
        g.version = mesh.version();
        return g;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const MeshData& d = mesh.data();
    std::vector<PackedVertex> vertices(d.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        PackedVertex& v = vertices[i];
        v.position[0] = d.positions[i].x, v.position[1] = d.positions[i].y,
        v.position[2] = d.positions[i].z;
        v.normal[0] = d.normals[i].x, v.normal[1] = d.normals[i].y, v.normal[2] = d.normals[i].z;
        v.uv[0] = d.uvs[i].x, v.uv[1] = d.uvs[i].y;
        v.color[0] = toByte(d.colors[i].r), v.color[1] = toByte(d.colors[i].g);
        v.color[2] = toByte(d.colors[i].b), v.color[3] = toByte(d.colors[i].a);
    }
    // The vertex array object records the index buffer and the attribute pointers, so it is bound
    // first. Each pointer also captures the buffer then bound to GL_ARRAY_BUFFER, so that has to
    // be bound before the pointers are set.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(std::uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    auto stride = GLsizei(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised, so the shader sees byte 255 as 1.0 and 128 as about 0.502.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    // Unbound so that a later index buffer binding does not land in this mesh's vertex array.
    glBindVertexArray(0);
    // Counted before arraysUploaded is called, since d may refer to arrays that go away in that
    // call.
    g.indexCount = GLsizei(d.indices.size());
    g.version = mesh.version();
    g.owner = mesh.arraysUploaded();
    // The arrays were still there at the test above, so true here means they went with this
    // upload. The mesh could not be sent again, and endFrame then keeps the buffers until the
    // owner expires.
    g.onlyCopy = mesh.arraysReleased();
    return g;
}

GLuint ResourceCache::texture(const Texture& t, bool blendMipmaps) {
    GpuTexture& g = textures_[t.id()];
    g.lastUsed = frame_;
    if (!g.id) glGenTextures(1, &g.id);
    if (g.version != t.version()) {
        upload(g.id, t.width(), t.height(), t.pixels().data(), t.nearestFilter, true);
        g.version = t.version();
        // upload has just set the filter that blends between mipmap levels, and this records it.
        // If the caller wants no blending, the test below sees the difference and switches the
        // filter once; later calls with the same wish set nothing.
        g.blendMipmaps = true;
    }
    if (!t.nearestFilter && g.blendMipmaps != blendMipmaps) {
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        blendMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        g.blendMipmaps = blendMipmaps;
    }
    return g.id;
}

GLuint ResourceCache::uiImage(const UiImage& image) {
    GpuTexture& g = uiImages_[&image];
    g.lastUsed = frame_;
    if (!g.id) glGenTextures(1, &g.id);
    // GL reads width * height * channels bytes from the pointer without knowing the vector's size,
    // so a short array must be caught here: a 512 x 512 coverage image needs 262144. An invalid
    // image draws as plain white.
    bool valid = image.width > 0 && image.height > 0 &&
                 (image.channels == 1 || image.channels == 4) &&
                 image.pixels.size() >= std::size_t(image.width) * std::size_t(image.height) *
                                            std::size_t(image.channels);
    if (!valid) return white();
    // An image left at version 0 is uploaded on every use. From 1 on, only a changed version or
    // size sends it again.
    if (g.version != image.version || g.width != image.width || g.height != image.height ||
        g.version == 0) {
        upload(g.id, image.width, image.height, image.pixels.data(), false, false, image.channels);
        g.version = image.version;
        g.width = image.width;
        g.height = image.height;
    }
    return g.id;
}

// Made on first request and kept until the cache is destroyed; endFrame does not sweep it.
GLuint ResourceCache::white() {
    if (!white_) {
        const std::uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        upload(white_, 1, 1, px, true, false);
    }
    return white_;
}

// Has the driver make mipmaps once for a throwaway texture, so that whatever it sets up for that
// is done at start rather than in the first frame that needs it.
void ResourceCache::warmUp() {
    const std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    GLuint id = 0;
    glGenTextures(1, &id);
    // Sides that are not powers of two take the driver's mipmaps (see upload).
    upload(id, 4, 4, px.data(), false, false);
    // Called directly because upload, asked for mipmaps at 4 x 4, would compute them on the CPU
    // and never reach the driver's path.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &id);
}

void ResourceCache::endFrame(std::uint64_t frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        const GpuMesh& g = it->second;
        // Buffers that are the only copy go by their owner, however long unused; others go by age.
        // With frames at 100, a mesh last drawn in frame 20 survives the end of frame 120 and goes
        // at the end of 121.
        if (g.onlyCopy ? g.owner.expired() : frame_ - g.lastUsed > frames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame_ - it->second.lastUsed > frames) {
                glDeleteTextures(1, &it->second.id);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(textures_);
    sweep(uiImages_);
    // Advanced after the sweeps, so whatever this frame used has age 0 in them.
    ++frame_;
}

void StreamBuffer::create() {
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
}

void StreamBuffer::release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vbo_ = ibo_ = 0;
    vertex_ = {};
    index_ = {};
}

// The vertex array comes first because the index buffer binding is stored in it. append writes
// through both bindings, so they must stay in place until the batches are done.
void StreamBuffer::bind(GLuint vao) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

void StreamBuffer::beginFrame() {
    // What the last frame wrote may still be read; this frame's writes start on fresh storage.
    vertex_.fresh = index_.fresh = true;
}

// Reserves room in the buffer bound to target and returns its byte offset. Replacing the storage
// leaves draws already issued intact, as GL keeps the old storage for them, but offsets handed out
// earlier no longer apply to new draws.
GLintptr StreamBuffer::Part::place(GLenum target, std::size_t bytes) {
    // Offsets stay on 16 bytes, whatever vertex layout or index size comes next.
    std::size_t size = (bytes + 15) & ~std::size_t(15);
    // With 65536 bytes of capacity and 60000 used, a request for 8000 does not fit: storage
    // becomes 131072 and the request lands at offset 0. A fresh frame keeps its capacity unless
    // this one request exceeds it.
    if (fresh || used + size > capacity) {
        // A frame that outgrows the storage gets twice as much from then on.
        std::size_t grown = std::max<std::size_t>(fresh ? capacity : capacity * 2, 64 * 1024);
        while (grown < size)
            grown *= 2;
        capacity = grown;
        glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        used = 0;
        fresh = false;
    }
    auto at = GLintptr(used);
    used += size;
    return at;
}

// Indices count from the batch's own first vertex, so the caller must set its attribute pointers
// from vertexOffset after each append and before drawing.
StreamBuffer::Range StreamBuffer::append(const void* vertices, std::size_t vertexBytes,
                                         const void* indices, std::size_t indexBytes) {
    Range r;
    r.vertexOffset = vertex_.place(GL_ARRAY_BUFFER, vertexBytes);
    // Copies the true byte count, not the rounded one, which could read past the caller's data.
    glBufferSubData(GL_ARRAY_BUFFER, r.vertexOffset, GLsizeiptr(vertexBytes), vertices);
    r.indexOffset = index_.place(GL_ELEMENT_ARRAY_BUFFER, indexBytes);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, r.indexOffset, GLsizeiptr(indexBytes), indices);
    return r;
}

// A rebuild loses the old contents and leaves the new framebuffer bound, while a match changes no
// binding, so callers bind the target themselves afterwards.
bool RenderTarget::ensure(int w, int h, int s, bool d) {
    if (fbo && w == width && h == height && s == samples && d == withDepth) return true;
    release();
    width = w, height = h, samples = s, withDepth = d;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Multisampled colour goes into a renderbuffer, since GLES 3.0 has no multisampled textures;
    // it is read by blitting.
    if (samples > 0) {
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
    } else {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Depth takes the same sample count as colour; a framebuffer with mixed counts is not
        // complete.
        if (samples > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        Log::error("renderer: a " + std::to_string(w) + " x " + std::to_string(h) +
                   " target with " + std::to_string(s) + " samples is not complete");
    }
    return ok;
}

void RenderTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second release do nothing and send the next ensure down the rebuilding
    // path.
    fbo = color = colorBuffer = depth = 0;
    width = height = 0;
}

bool ShadowTarget::ensure(int s) {
    if (fbo && s == size) return true;
    release();
    size = s;
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // Large maps keep 16 bits of depth, half the memory (8 MB rather than 16 at 2048): the
    // sun's depth range is a few hundred metres, so that is still finer than a centimetre.
    bool large = s >= 2048;
    glTexImage2D(GL_TEXTURE_2D, 0, large ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, s, s, 0,
                 GL_DEPTH_COMPONENT, large ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of comparing a reference depth with the stored one, which is
    // what a shadow sampler expects, rather than the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // There is no colour attachment, so drawing and reading colour are switched off. Both settings
    // belong to the bound framebuffer and must precede the check, which on desktop GL 3.3 fails
    // when a draw buffer names an empty attachment.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::error("renderer: the " + std::to_string(s) + " shadow map is not complete");
    return ok;
}

void ShadowTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteTextures(1, &depth);
    fbo = depth = 0;
    size = 0;
}

}  // namespace zk::gl
