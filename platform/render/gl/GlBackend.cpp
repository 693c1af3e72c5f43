// GL backend of the renderer (GL 3.3 core or GLES 3.0).
//
// A frame: the shadow map from the sun; each camera into the 3D target (render-scaled,
// multisampled per the quality level): sky, opaque front to back, transparent and particles
// back to front; the 3D target resolved and scaled into the full-size present target; the UI
// drawn over it; the present target copied to the window. Screenshots read the present target.
// Not done yet: point or spot lights, normal maps, per-object shadow settings of receivers
// beyond on/off, physics interpolation of the drawn poses.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderMath.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlShaders.h"

namespace zk {

namespace {

using namespace gl;

struct LitProgram {
    GLuint id = 0;
    GLint model, viewProj, normalMatrix, lightViewProj, mainTex, shadowMap, color, lit, lightDir,
        lightColor, ambientSky, ambientGround, shadows, shadowStrength, shadowTexel, cameraPos,
        fogOn, fogColor, fogRange;
    void locate() {
        auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
        model = u("uModel"), viewProj = u("uViewProj"), normalMatrix = u("uNormalMatrix");
        lightViewProj = u("uLightViewProj"), mainTex = u("uMainTex"), shadowMap = u("uShadowMap");
        color = u("uColor"), lit = u("uLit"), lightDir = u("uLightDir"),
        lightColor = u("uLightColor");
        ambientSky = u("uAmbientSky"), ambientGround = u("uAmbientGround"), shadows = u("uShadows");
        shadowStrength = u("uShadowStrength"), shadowTexel = u("uShadowTexel");
        cameraPos = u("uCameraPos"), fogOn = u("uFogOn"), fogColor = u("uFogColor");
        fogRange = u("uFogRange");
    }
};

void normalMatrix(const Mat4& model, float out[9]) {
    Mat4 n = transpose(inverse(model));
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = n.m[c * 4 + r];
    }
}

class GlBackend : public RenderBackend {
  public:
    explicit GlBackend(Window& window) : window_(window) {}
    ~GlBackend() override {
        if (!glDeleteProgram) return;  // never loaded
        scene_.release();
        resolve_.release();
        present_.release();
        shadow_.release();
        for (GLuint p : {lit_.id, depthProgram_, skyProgram_, uiProgram_}) {
            if (p) glDeleteProgram(p);
        }
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &dynVao_);
        glDeleteBuffers(1, &dynVbo_);
        glDeleteBuffers(1, &dynIbo_);
    }

    bool start() {
        if (!gl::load(window_)) return false;
        bool es = window_.glEs();
        lit_.id = compileProgram(kLitVertex, kLitFragment, es, "lit");
        depthProgram_ = compileProgram(kDepthVertex, kDepthFragment, es, "depth");
        skyProgram_ = compileProgram(kSkyVertex, kSkyFragment, es, "sky");
        uiProgram_ = compileProgram(kUiVertex, kUiFragment, es, "ui");
        if (!lit_.id || !depthProgram_ || !skyProgram_ || !uiProgram_) return false;
        lit_.locate();
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &dynVao_);
        glGenBuffers(1, &dynVbo_);
        glGenBuffers(1, &dynIbo_);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        // An unused shadow sampler still needs a depth texture behind it.
        noShadow_.ensure(1);
        cache_.warmUp();
        Log::info(std::string("renderer: ") +
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return true;
    }

    std::string_view name() const override { return "gl"; }
    void finish() override { glFinish(); }

    void draw(const FrameScene& f, const UiDrawList& ui) override {
        int w = std::max(1, window_.width()), h = std::max(1, window_.height());
        float scale = clampf(f.renderScale, 0.1f, 2.0f);
        int sw = std::max(1, int(std::lround(float(w) * scale)));
        int sh = std::max(1, int(std::lround(float(h) * scale)));
        int samples = std::min(f.msaa, int(maxSamples_));
        // At full scale the 3D frame needs no target of its own: single-sampled it is drawn
        // into the present target, multisampled it is resolved straight into it.
        bool fullSize = sw == w && sh == h;
        bool direct = fullSize && samples == 0;
        if (!present_.ensure(w, h, 0, direct)) return;
        if (direct) {
            scene_.release();
        } else if (!scene_.ensure(sw, sh, samples, true)) {
            return;
        }
        if (samples > 0 && !fullSize) {
            if (!resolve_.ensure(sw, sh, 0, false)) return;
        } else {
            resolve_.release();
        }
        const RenderTarget& scene = direct ? present_ : scene_;

        bool shadows = f.shadowMapSize > 0 && shadow_.ensure(f.shadowMapSize);
        if (shadows) drawShadowMap(f);

        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, sw, sh);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraView& cam : f.cameras)
            drawCamera(f, cam, scale, shadows);

        // Resolve and scale into the present target.
        glDisable(GL_SCISSOR_TEST);
        if (!direct) {
            GLuint source = scene_.fbo;
            if (samples > 0 && !fullSize) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
                glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                source = resolve_.fbo;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, present_.fbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                              fullSize ? GL_NEAREST : GL_LINEAR);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo);
        drawUi(ui, w, h);

        glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        cache_.endFrame();
        drawn_ = true;
    }

    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
        if (!drawn_) return false;
        width = present_.width;
        height = present_.height;
        std::vector<std::uint8_t> raw(std::size_t(width) * std::size_t(height) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL rows run bottom up; images run top down.
        rgba.resize(raw.size());
        std::size_t row = std::size_t(width) * 4;
        for (int y = 0; y < height; ++y) {
            std::copy_n(raw.data() + std::size_t(height - 1 - y) * row, row,
                        rgba.data() + std::size_t(y) * row);
        }
        return true;
    }

  private:
    void drawMesh(const Mesh& mesh) {
        const GpuMesh& g = cache_.mesh(mesh);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }

    void drawShadowMap(const FrameScene& f) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
        glViewport(0, 0, shadow_.size, shadow_.size);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both faces cast: open meshes (planes, terrain) must shadow too.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depthProgram_);
        GLint model = glGetUniformLocation(depthProgram_, "uModel");
        glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uViewProj"), 1, GL_FALSE,
                           f.lightViewProjection.m);
        for (const DrawItem& item : f.shadowCasters) {
            glUniformMatrix4fv(model, 1, GL_FALSE, item.model.m);
            drawMesh(*item.mesh);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void drawSky(const FrameScene& f, const CameraView& cam) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram_);
        Mat4 inv = inverse(cam.viewProjection);
        glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, inv.m);
        auto c3 = [&](const char* n, Color c) {
            glUniform3f(glGetUniformLocation(skyProgram_, n), c.r, c.g, c.b);
        };
        c3("uTop", f.skyTop);
        c3("uHorizon", f.skyHorizon);
        c3("uBottom", f.skyBottom);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    void setFrameUniforms(const FrameScene& f, const CameraView& cam, bool shadows) {
        glUseProgram(lit_.id);
        glUniformMatrix4fv(lit_.viewProj, 1, GL_FALSE, cam.viewProjection.m);
        glUniformMatrix4fv(lit_.lightViewProj, 1, GL_FALSE, f.lightViewProjection.m);
        glUniform1i(lit_.mainTex, 0);
        glUniform1i(lit_.shadowMap, 1);
        Vec3 d = f.lightDirection;
        glUniform3f(lit_.lightDir, d.x, d.y, d.z);
        float i = f.lightIntensity;
        glUniform3f(lit_.lightColor, f.lightColor.r * i, f.lightColor.g * i, f.lightColor.b * i);
        glUniform3f(lit_.ambientSky, f.ambientSky.r, f.ambientSky.g, f.ambientSky.b);
        glUniform3f(lit_.ambientGround, f.ambientGround.r, f.ambientGround.g, f.ambientGround.b);
        glUniform1f(lit_.shadowStrength, f.shadowStrength);
        glUniform1f(lit_.shadowTexel, shadows ? 1.0f / float(shadow_.size) : 0.0f);
        glUniform3f(lit_.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        glUniform1i(lit_.fogOn, f.fog ? 1 : 0);
        glUniform3f(lit_.fogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
        glUniform2f(lit_.fogRange, f.fogStart, f.fogEnd);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.depth : noShadow_.depth);
        glActiveTexture(GL_TEXTURE0);
    }

    void setMaterial(const Material& m, bool receiveShadows, bool shadows) {
        Color c = m.color();
        glUniform4f(lit_.color, c.r, c.g, c.b, c.a);
        glUniform1i(lit_.lit, m.unlit() ? 0 : 1);
        glUniform1i(lit_.shadows, shadows && receiveShadows ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D,
                      m.mainTexture() ? cache_.texture(*m.mainTexture()) : cache_.white());
    }

    void drawItems(const std::vector<DrawItem>& items, bool shadows) {
        for (const DrawItem& item : items) {
            setMaterial(*item.material, item.receiveShadows, shadows);
            glUniformMatrix4fv(lit_.model, 1, GL_FALSE, item.model.m);
            float n[9];
            normalMatrix(item.model, n);
            glUniformMatrix3fv(lit_.normalMatrix, 1, GL_FALSE, n);
            drawMesh(*item.mesh);
        }
    }

    void drawParticles(const std::vector<DynamicBatch>& batches) {
        static const Mat4 identity;
        glUniformMatrix4fv(lit_.model, 1, GL_FALSE, identity.m);
        glBindVertexArray(dynVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
        auto stride = GLsizei(sizeof(DynamicVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 0, 1, 0, 0);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
        for (const DynamicBatch& b : batches) {
            setMaterial(*b.material, false, false);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(DynamicVertex)),
                         b.vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         GLsizeiptr(b.indices.size() * sizeof(std::uint32_t)), b.indices.data(),
                         GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, GLsizei(b.indices.size()), GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
    }

    void drawCamera(const FrameScene& f, const CameraView& cam, float scale, bool shadows) {
        auto px = [scale](float v) { return GLint(std::lround(v * scale)); };
        GLint x = px(cam.viewportX), y = px(cam.viewportY);
        GLsizei vw = std::max(1, px(cam.viewportX + cam.viewportWidth) - x);
        GLsizei vh = std::max(1, px(cam.viewportY + cam.viewportHeight) - y);
        glViewport(x, y, vw, vh);
        glScissor(x, y, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        switch (cam.clear) {
            case CameraClear::Sky:
                glClear(GL_DEPTH_BUFFER_BIT);
                drawSky(f, cam);
                break;
            case CameraClear::SolidColor:
                glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Our meshes wind counter-clockwise in a right-handed reading; the world is left-handed
        // on screen, so front faces arrive clockwise.
        glFrontFace(GL_CW);
        setFrameUniforms(f, cam, shadows);
        drawItems(cam.opaque, shadows);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawItems(cam.transparent, shadows);
        glDisable(GL_CULL_FACE);
        drawParticles(cam.particles);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void drawUi(const UiDrawList& ui, int w, int h) {
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (ui.batches.empty()) return;
        glUseProgram(uiProgram_);
        glUniform2f(glGetUniformLocation(uiProgram_, "uScreen"), float(w), float(h));
        glUniform1i(glGetUniformLocation(uiProgram_, "uImage"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(dynVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
        auto stride = GLsizei(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glDisableVertexAttribArray(3);
        for (const UiBatch& b : ui.batches) {
            if (b.indices.empty() || b.vertices.empty()) continue;
            if (b.clip) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(GLint(std::floor(b.clip->x)), GLint(std::floor(b.clip->y)),
                          std::max(0, GLsizei(std::ceil(b.clip->width))),
                          std::max(0, GLsizei(std::ceil(b.clip->height))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, b.image ? cache_.uiImage(*b.image) : cache_.white());
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(UiVertex)),
                         b.vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         GLsizeiptr(b.indices.size() * sizeof(std::uint32_t)), b.indices.data(),
                         GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, GLsizei(b.indices.size()), GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    Window& window_;
    LitProgram lit_;
    GLuint depthProgram_ = 0, skyProgram_ = 0, uiProgram_ = 0;
    GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0;
    GLint maxSamples_ = 0;
    ResourceCache cache_;
    RenderTarget scene_, resolve_, present_;
    ShadowTarget shadow_, noShadow_;
    bool drawn_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> makeGlBackend(Window& window) {
    auto backend = std::make_unique<GlBackend>(window);
    if (!backend->start()) {
        Log::error("renderer: GL could not start; drawing nothing");
        return nullptr;
    }
    return backend;
}

}  // namespace zk
