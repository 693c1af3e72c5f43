// GL backend of the renderer (GL 3.3 core or GLES 3.0).
//
// A frame: the shadow map from the sun; each camera into the 3D target (render-scaled,
// multisampled per the quality level): opaque front to back, the sky where they left the far
// plane open, transparent and particles back to front; the 3D target resolved and scaled into the
// full-size present target; the UI drawn over it; the present target copied to the window.
// Screenshots read the present target. Objects are drawn at their drawn poses: under a physics
// body that interpolates, between the body's last two steps (SceneObject::drawnLocalToWorld).
// Not done yet: point or spot lights, normal maps, per-object shadow settings of receivers beyond
// on/off.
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

// One variant of the lit program; `frame` marks the camera its frame uniforms were set for.
struct LitProgram {
    // Zero marks a variant that is not built; use() then builds it on demand.
    GLuint id = 0;
    GLint model, viewProj, normalMatrix, lightViewProj, mainTex, shadowMap, color, lightDir,
        lightColor, ambientSky, ambientGround, shadowStrength, shadowTexel, cameraPos, fogColor,
        fogRange;
    std::uint64_t frame = 0;
    // A uniform the linked program does not use gets location -1, and GL ignores values sent
    // there. That lets the drawing code set uColor or uModel without asking which features are on.
    // Locations belong to one linked program, so this runs after each successful build.
    void locate() {
        auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
        model = u("uModel"), viewProj = u("uViewProj"), normalMatrix = u("uNormalMatrix");
        lightViewProj = u("uLightViewProj"), mainTex = u("uMainTex"), shadowMap = u("uShadowMap");
        color = u("uColor"), lightDir = u("uLightDir"), lightColor = u("uLightColor");
        ambientSky = u("uAmbientSky"), ambientGround = u("uAmbientGround");
        shadowStrength = u("uShadowStrength"), shadowTexel = u("uShadowTexel");
        cameraPos = u("uCameraPos"), fogColor = u("uFogColor"), fogRange = u("uFogRange");
    }
};

// The lit program's variants, by what a draw uses.
enum LitFeature : unsigned {
    // Each feature is one bit, so a variant is the OR of its features and serves as the index into
    // lit_: lit with fog is 1 | 4 = 5, everything on is 15, and 16 slots cover all combinations.
    // setMaterial adds shadow bits only to lit materials, and kSoftShadows only along with
    // kShadows.
    kLit = 1,
    kShadows = 2,
    kFog = 4,
    kSoftShadows = 8,
    kLitVariants = 16
};

// Takes the upper 3 x 3 of the inverse transpose, column by column, so out[4] comes from n.m[5].
// The inverse transpose keeps normals perpendicular under uneven scaling: a model stretched by 2
// along x scales the x part of its normals by 0.5. The model must be invertible.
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
        // Loading goes in list order and glDeleteProgram comes after the other delete functions,
        // so once it is set they are set too.
        if (!glDeleteProgram) return;  // never loaded
        scene_.release();
        resolve_.release();
        present_.release();
        shadow_.release();
        for (const LitProgram& p : lit_) {
            if (p.id) glDeleteProgram(p.id);
        }
        for (GLuint p : {depthProgram_, skyProgram_, uiProgram_}) {
            if (p) glDeleteProgram(p);
        }
        // GL ignores the name 0 here, so this also works when start() gave up before creating the
        // arrays.
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteVertexArrays(1, &dynVao_);
        stream_.release();
    }

    bool start() {
        // Must come first: every GL call below goes through the pointers it fills.
        if (!gl::load(window_)) return false;
        bool es = window_.glEs();
        // The variant with every feature shows that the lit program builds; the others are
        // built when first drawn with, so the driver keeps only those a scene uses.
        if (!buildVariant(kLit | kShadows | kSoftShadows | kFog)) return false;
        depthProgram_ = compileProgram(kDepthVertex, kDepthFragment, es, "depth");
        skyProgram_ = compileProgram(kSkyVertex, kSkyFragment, es, "sky");
        uiProgram_ = compileProgram(kUiVertex, kUiFragment, es, "ui");
        if (!depthProgram_ || !skyProgram_ || !uiProgram_) return false;
        glUseProgram(0);
        // A core profile context draws nothing without a vertex array bound. This one has no
        // attributes and serves the sky, whose triangle reads no buffers; dynVao_ serves the
        // particles and the UI.
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &dynVao_);
        stream_.create();
        // draw() caps the requested sample count with this.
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
        // A window may report a size of zero, which could not back a render target or divide a
        // viewport, so each side is at least one pixel.
        int w = std::max(1, window_.width()), h = std::max(1, window_.height());
        float scale = clampf(f.renderScale, 0.1f, 2.0f);
        // A 1280 x 720 window at scale 0.75 gives a 960 x 540 target for the 3D frame.
        int sw = std::max(1, int(std::lround(float(w) * scale)));
        int sh = std::max(1, int(std::lround(float(h) * scale)));
        int samples = std::min(f.msaa, int(maxSamples_));
        // At full scale the 3D frame needs no target of its own: single-sampled it is drawn
        // into the present target, multisampled it is resolved straight into it.
        bool fullSize = sw == w && sh == h;
        bool direct = fullSize && samples == 0;
        // The last argument is true just for the target the cameras draw into, which needs a depth
        // buffer: present_ when drawing directly, otherwise scene_.
        if (!present_.ensure(w, h, 0, direct)) return;
        if (direct) {
            scene_.release();
        } else if (!scene_.ensure(sw, sh, samples, true)) {
            return;
        }
        // GL cannot resolve samples and change the size in one blit. With 4 samples at scale 0.5,
        // a 1280 x 720 window goes from a multisampled 640 x 360 scene_ to a plain 640 x 360
        // resolve_, and from there to the full-size present_.
        if (samples > 0 && !fullSize) {
            if (!resolve_.ensure(sw, sh, 0, false)) return;
        } else {
            resolve_.release();
        }
        const RenderTarget& scene = direct ? present_ : scene_;

        stream_.beginFrame();
        // A size of zero turns shadows off, and a shadow target that cannot be made only costs the
        // shadows, not the frame. The map is drawn once and shared by all cameras.
        bool shadows = f.shadowMapSize > 0 && shadow_.ensure(f.shadowMapSize);
        if (shadows) drawShadowMap(f);

        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, sw, sh);
        glClearColor(0, 0, 0, 1);
        // glClear obeys the depth mask and the scissor, so both are set before it. The clear
        // covers the whole target, leaving black wherever no camera draws.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraView& cam : f.cameras)
            drawCamera(f, cam, scale, shadows);

        // Resolve and scale into the present target.
        glDisable(GL_SCISSOR_TEST);
        // The cameras leave the scissor test on and blits obey it, so it had to go off first;
        // otherwise only the last camera's rectangle would arrive.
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
            // At full size this blit also resolves the samples, pixel for pixel. Linear filtering
            // is for real scaling only.
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                              fullSize ? GL_NEAREST : GL_LINEAR);
        }

        // The UI is drawn after the scaling, at window resolution, so it stays sharp when the 3D
        // frame is rendered small.
        glBindFramebuffer(GL_FRAMEBUFFER, present_.fbo);
        drawUi(ui, w, h);

        // The picture is copied and not drawn straight to the window because the window's buffer
        // is undefined after a swap, while readPixels can still read present_.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, present_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        cache_.endFrame();
        // Reached only by a frame that went all the way through; the early returns above leave it
        // as it was.
        drawn_ = true;
    }

    // Software GL builds each program's code for the state of its first draw in that draw:
    // tens of milliseconds over a scene's first frame. Drawn here into a target of a few
    // pixels with the formats of the frame's own, the scene's first frame finds that code
    // made, its meshes and textures uploaded.
    void prepare(const FrameScene& f) override {
        constexpr int kSize = 16;
        int samples = std::min(f.msaa, int(maxSamples_));
        if (!scratch_.ensure(kSize, kSize, samples, true)) return;
        bool shadows = f.shadowMapSize > 0 && shadow_.ensure(f.shadowMapSize);
        // The shadow map is drawn again by every frame that uses it.
        if (shadows) drawShadowMap(f);
        glBindFramebuffer(GL_FRAMEBUFFER, scratch_.fbo);
        for (CameraView cam : f.cameras) {
            cam.viewportX = cam.viewportY = 0;
            cam.viewportWidth = cam.viewportHeight = float(kSize);
            cam.clear = CameraClear::DepthOnly;
            drawCamera(f, cam, 1.0f, shadows);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scratch_.release();
        // Nothing of the scratch frame's state is taken for the next frame's.
        frame_ = nullptr;
        camera_ = nullptr;
        current_ = nullptr;
        material_ = nullptr;
    }

    // Returns the last finished frame at window size, UI included. Before the first one it returns
    // false and leaves the arguments untouched.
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
        // With a height of 3, output rows 0, 1 and 2 come from raw rows 2, 1 and 0.
        for (int y = 0; y < height; ++y) {
            std::copy_n(raw.data() + std::size_t(height - 1 - y) * row, row,
                        rgba.data() + std::size_t(y) * row);
        }
        return true;
    }

  private:
    void drawMesh(const Mesh& mesh) {
        const GpuMesh& g = cache_.mesh(mesh);
        if (g.indexCount == 0) return;
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    }

    // Renders the casters' depth as the light sees them. It switches programs without telling
    // current_, which is fine because it runs before the first beginCamera, and that forgets the
    // current program.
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
        // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface
        // does not shadow itself through rounding.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depthProgram_);
        GLint model = glGetUniformLocation(depthProgram_, "uModel");
        glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uViewProj"), 1, GL_FALSE,
                           f.lightViewProjection.m);
        // Materials play no part here, so a mesh casts its full shape whatever its colour or
        // texture.
        for (const DrawItem& item : f.shadowCasters) {
            glUniformMatrix4fv(model, 1, GL_FALSE, item.model.m);
            drawMesh(*item.mesh);
        }
        // Left on, the offset would shift the depth of the cameras' surfaces as well.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Over what the opaque surfaces left open: the sky's triangle lies at the far plane.
    void drawSky(const FrameScene& f, const CameraView& cam) {
        // LEQUAL is needed because the triangle's depth equals the cleared depth, which LESS would
        // reject everywhere. Depth writes stay off, as the sky hides nothing.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram_);
        // The program changed behind use(), so it must not take its last variant for still bound.
        current_ = nullptr;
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
        // Depth comparison is put back here; culling stays off and the caller turns it on again.
        glDepthFunc(GL_LESS);
    }

    // The camera's frame uniforms go to each variant when it is first used for that camera.
    void beginCamera(const FrameScene& f, const CameraView& cam, bool shadows) {
        // Borrowed for the draws of this camera only; use() and setMaterial read the scene through
        // these pointers.
        frame_ = &f;
        camera_ = &cam;
        shadows_ = shadows;
        shadowVariant_ = f.shadowTaps > 1 ? kShadows | kSoftShadows : kShadows;
        // The stamp differs for each camera of each frame: two cameras get 1 and 2 in the first
        // frame, 3 and 4 in the next. It is raised before its first use, so it never matches the 0
        // of a variant that has had no frame uniforms yet.
        ++cameraStamp_;
        current_ = nullptr;
        material_ = nullptr;
        // Unit 1 holds the shadow map for the whole camera, unit 0 the material textures. Unit 0
        // must be the active one afterwards, because setMaterial binds without choosing a unit.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.depth : noShadow_.depth);
        glActiveTexture(GL_TEXTURE0);
        // The UI binds textures without recording them here. No texture has the name 0, so the
        // first material is sure to bind its own.
        boundTexture_ = 0;
    }

    // Variant 5, for example, compiles the shared source with LIT and FOG defined. This leaves the
    // new program bound without updating current_; use() binds and records it, and start() unbinds
    // it.
    bool buildVariant(unsigned variant) {
        LitProgram& p = lit_[variant];
        std::string defines = std::string(variant & kLit ? "#define LIT\n" : "") +
                              (variant & kShadows ? "#define SHADOWS\n" : "") +
                              (variant & kSoftShadows ? "#define SOFT_SHADOWS\n" : "") +
                              (variant & kFog ? "#define FOG\n" : "");
        p.id = compileProgram(kLitVertex, kLitFragment, window_.glEs(), "lit", defines);
        if (!p.id) return false;
        p.locate();
        glUseProgram(p.id);
        // Sampler units are kept by the program, so setting them once after linking is enough.
        glUniform1i(p.mainTex, 0);
        glUniform1i(p.shadowMap, 1);
        return true;
    }

    LitProgram& use(unsigned variant) {
        LitProgram& p = lit_[variant];
        // beginCamera clears current_, so a match means this variant already has this camera's
        // uniforms.
        if (&p == current_) return p;
        // The same source built whole at the start, so a variant cannot fail alone short of
        // the driver running out of memory; then the draws it is for show nothing.
        if (!p.id && !buildVariant(variant)) p.id = 0;
        glUseProgram(p.id);
        current_ = &p;
        // Colour is a uniform of the program, so the same material must be sent again after a
        // switch.
        material_ = nullptr;
        // Uniform values survive while another program is in use. Going from variant 1 to 5 and
        // back to 1 within one camera sends the frame uniforms only once to each.
        if (p.frame == cameraStamp_) return p;
        p.frame = cameraStamp_;
        const FrameScene& f = *frame_;
        const CameraView& cam = *camera_;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, cam.viewProjection.m);
        if (variant & kLit) {
            Vec3 d = f.lightDirection;
            glUniform3f(p.lightDir, d.x, d.y, d.z);
            float i = f.lightIntensity;
            // Intensity is folded into the colour: 0.5 at intensity 2 arrives as 1.
            glUniform3f(p.lightColor, f.lightColor.r * i, f.lightColor.g * i, f.lightColor.b * i);
            glUniform3f(p.ambientSky, f.ambientSky.r, f.ambientSky.g, f.ambientSky.b);
            glUniform3f(p.ambientGround, f.ambientGround.r, f.ambientGround.g, f.ambientGround.b);
        }
        if (variant & kShadows) {
            glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, f.lightViewProjection.m);
            glUniform1f(p.shadowStrength, f.shadowStrength);
            // One texel in texture coordinates: 1/2048 for a map 2048 wide.
            glUniform1f(p.shadowTexel, 1.0f / float(shadow_.size));
        }
        if (variant & kFog) {
            glUniform3f(p.cameraPos, cam.position.x, cam.position.y, cam.position.z);
            glUniform3f(p.fogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
            glUniform2f(p.fogRange, f.fogStart, f.fogEnd);
        }
        return p;
    }

    // The variant for a material, its colour and texture set.
    LitProgram& setMaterial(const Material& m, bool receiveShadows) {
        unsigned variant = (m.unlit() ? 0u : kLit) |
                           (!m.unlit() && shadows_ && receiveShadows ? shadowVariant_ : 0u) |
                           (frame_->fog ? kFog : 0u);
        LitProgram& p = use(variant);
        if (material_ == &m) return p;
        material_ = &m;
        Color c = m.color();
        glUniform4f(p.color, c.r, c.g, c.b, c.a);
        GLuint texture = m.mainTexture() ? cache_.texture(*m.mainTexture(), frame_->blendMipmaps)
                                         : cache_.white();
        if (texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture_ = texture;
        }
        return p;
    }

    void drawItems(const std::vector<DrawItem>& items) {
        // Items are drawn in the order given; sorting is up to whoever filled the lists.
        for (const DrawItem& item : items) {
            LitProgram& p = setMaterial(*item.material, item.receiveShadows);
            glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m);
            // Negative when the variant does not use normals, which saves a matrix inverse per
            // item.
            if (p.normalMatrix >= 0) {
                float n[9];
                normalMatrix(item.model, n);
                glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n);
            }
            drawMesh(*item.mesh);
        }
    }

    void drawParticles(const std::vector<DynamicBatch>& batches) {
        static const Mat4 identity;
        static const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        if (batches.empty()) return;
        // setMaterial does not touch the vertex array, so one binding lasts for all batches.
        stream_.bind(dynVao_);
        glEnableVertexAttribArray(0);
        // Particle vertices carry no normal, so attribute 1 is a constant pointing up. The UI uses
        // the same vertex array with another layout, which is why each of them switches all the
        // attributes it depends on.
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 0, 1, 0, 0);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(3);
        auto stride = GLsizei(sizeof(DynamicVertex));
        for (const DynamicBatch& b : batches) {
            if (b.indices.empty() || b.vertices.empty()) continue;
            LitProgram& p = setMaterial(*b.material, false);
            glUniformMatrix4fv(p.model, 1, GL_FALSE, identity.m);
            if (p.normalMatrix >= 0) glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, identity3);
            StreamBuffer::Range r =
                stream_.append(b.vertices.data(), b.vertices.size() * sizeof(DynamicVertex),
                               b.indices.data(), b.indices.size() * sizeof(std::uint32_t));
            auto at = [&](std::size_t member) {
                return reinterpret_cast<void*>(r.vertexOffset + GLintptr(member));
            };
            // Each batch numbers its vertices from 0, so the attributes are aimed at the batch's
            // own place in the stream buffer instead of offsetting the indices; GLES 3.0 has no
            // base-vertex draw. A batch at byte 4096 with a member at 12 is read from 4108.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(DynamicVertex, position)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(DynamicVertex, uv)));
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(DynamicVertex, color)));
            glDrawElements(GL_TRIANGLES, GLsizei(b.indices.size()), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(r.indexOffset));
        }
        glBindVertexArray(0);
    }

    void drawCamera(const FrameScene& f, const CameraView& cam, float scale, bool shadows) {
        // Both edges are rounded and the size is their difference, so neighbouring views meet
        // without gap or overlap. At scale 0.5, views spanning 0 to 641 and 641 to 1280 become 0
        // to 321 and 321 to 640.
        auto px = [scale](float v) { return GLint(std::lround(v * scale)); };
        GLint x = px(cam.viewportX), y = px(cam.viewportY);
        GLsizei vw = std::max(1, px(cam.viewportX + cam.viewportWidth) - x);
        GLsizei vh = std::max(1, px(cam.viewportY + cam.viewportHeight) - y);
        glViewport(x, y, vw, vh);
        // glClear ignores the viewport, so the scissor is what keeps this camera from clearing the
        // others' pixels.
        glScissor(x, y, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        switch (cam.clear) {
            // Sky needs no colour clear, since drawSky later fills what stayed open. DepthOnly
            // keeps the earlier cameras' picture and draws on top of it.
            case CameraClear::Sky:
            case CameraClear::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::SolidColor:
                glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            // Keeping the depth too lets this camera's objects be hidden by what earlier cameras
            // drew.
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
        beginCamera(f, cam, shadows);
        drawItems(cam.opaque);
        if (cam.clear == CameraClear::Sky) {
            drawSky(f, cam);
            // drawSky turned culling off, and the transparent meshes still need it.
            glEnable(GL_CULL_FACE);
        }

        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives
        // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones but do not hide each other, so
        // their order decides the result.
        glDepthMask(GL_FALSE);
        drawItems(cam.transparent);
        // Particles show from both sides.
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
        stream_.bind(dynVao_);
        auto stride = GLsizei(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glDisableVertexAttribArray(3);
        for (const UiBatch& b : ui.batches) {
            if (b.indices.empty() || b.vertices.empty()) continue;
            if (b.clip) {
                glEnable(GL_SCISSOR_TEST);
                // Clip rectangles and GL share the bottom-left origin, so y needs no flip. Sizes
                // are held at zero or more because glScissor rejects negative ones.
                glScissor(GLint(std::floor(b.clip->x)), GLint(std::floor(b.clip->y)),
                          std::max(0, GLsizei(std::ceil(b.clip->width))),
                          std::max(0, GLsizei(std::ceil(b.clip->height))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // White lets the vertex colours through unchanged when a batch has no image.
            glBindTexture(GL_TEXTURE_2D, b.image ? cache_.uiImage(*b.image) : cache_.white());
            StreamBuffer::Range r =
                stream_.append(b.vertices.data(), b.vertices.size() * sizeof(UiVertex),
                               b.indices.data(), b.indices.size() * sizeof(std::uint32_t));
            auto at = [&](std::size_t member) {
                return reinterpret_cast<void*>(r.vertexOffset + GLintptr(member));
            };
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(UiVertex, position)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, color)));
            glDrawElements(GL_TRIANGLES, GLsizei(b.indices.size()), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(r.indexOffset));
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    Window& window_;
    LitProgram lit_[kLitVariants];
    // The camera being drawn, for the variants' frame uniforms, and the state last set.
    const FrameScene* frame_ = nullptr;
    const CameraView* camera_ = nullptr;
    bool shadows_ = false;
    unsigned shadowVariant_ = kShadows;
    std::uint64_t cameraStamp_ = 0;
    const LitProgram* current_ = nullptr;
    const Material* material_ = nullptr;
    GLuint boundTexture_ = 0;
    GLuint depthProgram_ = 0, skyProgram_ = 0, uiProgram_ = 0;
    GLuint emptyVao_ = 0, dynVao_ = 0;
    StreamBuffer stream_;
    GLint maxSamples_ = 0;
    ResourceCache cache_;
    RenderTarget scene_, resolve_, present_, scratch_;
    ShadowTarget shadow_, noShadow_;
    bool drawn_ = false;
};

}  // namespace

// On failure the half-started backend is destroyed here, and its destructor copes with whatever
// start() had not created. The caller gets nullptr and must be ready for it.
std::unique_ptr<RenderBackend> makeGlBackend(Window& window) {
    auto backend = std::make_unique<GlBackend>(window);
    if (!backend->start()) {
        Log::error("renderer: GL could not start; drawing nothing");
        return nullptr;
    }
    return backend;
}

}  // namespace zk
