// The data side of the renderer without a GPU: materials shared through scene files, meshes
// and textures named in them, quality levels and what they change in the gathered frame, particles
// and their budget.
#include <string>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace zk::test {
namespace {

// Builds scenes as JSON and loads them through the engine, so the tests go through the same field
// reading as a scene file.
class RenderSceneTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Materials stay in the library by name after their scene is gone, and the first
        // definition wins. Without this, a "glass" left by one test would override the one the
        // next test defines.
        MaterialLibrary::clear();
    }
    // The load is finished when this returns, so callers can look objects up at once. A second
    // call registers "t" again and loads the new objects.
    void loadScene(Json objects) {
        engine().registerScene("t", Json{{"objects", std::move(objects)}});
        engine().loadScene("t");
    }
    static Json camera(Vec3 p = {0, 1, -10}) {
        return {
            {"name", "Cam"}, {"position", {p.x, p.y, p.z}}, {"components", {{{"type", "Camera"}}}}};
    }
    // The material is passed as raw JSON because it can take several forms: a name, an object that
    // defines a material, or a bad value such as 5 to provoke an error.
    static Json box(const std::string& name, Vec3 p, Json material) {
        return {
            {"name", name},
            {"position", {p.x, p.y, p.z}},
            {"components",
             {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "box"}, {"material", material}}}}}}};
    }
};

TEST_F(RenderSceneTest, MaterialsAreSharedByNameAndCopiesAreOwnOnly) {
    loadScene({box("A", {0, 0, 0}, {{"name", "paint"}, {"color", {1, 0, 0}}}),
               box("B", {2, 0, 0}, "paint"),
               box("C", {4, 0, 0}, {{"name", "paint"}, {"color", {0, 1, 0}}})});
    auto* a = engine().find("A")->getComponent<MeshRenderer>();
    auto* b = engine().find("B")->getComponent<MeshRenderer>();
    auto* c = engine().find("C")->getComponent<MeshRenderer>();
    // The first definition wins; later mentions share it unchanged.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), c->sharedMaterial());
    EXPECT_EQ(c->sharedMaterial()->color(), (Color{1, 0, 0, 1}));

    a->sharedMaterial()->setColor({0, 0, 1, 1});
    // B has no copy of its own yet, so an edit made through A's shared material shows in what B
    // draws with.
    EXPECT_EQ(b->drawMaterial().color(), (Color{0, 0, 1, 1}));

    // An own copy changes only its renderer, and stays the same copy.
    auto own = b->material();
    // The call to material() above is what splits B off, so this edit must reach neither A nor the
    // library's "paint".
    own->setColor({1, 1, 0, 0.5f});
    EXPECT_EQ(b->material(), own);
    EXPECT_EQ(a->drawMaterial().color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(b->drawMaterial().color(), (Color{1, 1, 0, 0.5f}));

    // The library outlives the scene: a new scene naming "paint" gets the changed one.
    loadScene({box("D", {0, 0, 0}, {{"name", "paint"}, {"color", {1, 1, 1}}})});
    // The expected blue was set through A's shared material; it is neither the red of the first
    // definition nor the white this scene asks for.
    EXPECT_EQ(engine().find("D")->getComponent<MeshRenderer>()->drawMaterial().color(),
              (Color{0, 0, 1, 1}));
}

TEST_F(RenderSceneTest, BadRenderFieldsAreSceneErrors) {
    // Registering takes the JSON without complaint. The bad field is reported only when the load
    // reads it, so just the load sits inside the throw check.
    engine().registerScene("bad", Json{{"objects", {box("A", {}, 5)}}});
    EXPECT_THROW(engine().loadScene("bad"), SceneError);
    // A material name without a definition loads well, as "m" does in other tests here, so the
    // mesh name is the only error in this scene.
    Json unknownMesh = box("A", {}, "paint");
    unknownMesh["components"][0]["fields"]["mesh"] = "teapot";
    engine().registerScene("bad2", Json{{"objects", {unknownMesh}}});
    EXPECT_THROW(engine().loadScene("bad2"), SceneError);
}

// A scene file names a mesh or a texture the same way: a name its library knows, or null for
// none. The checker's messages name the kind of asset; a name read twice is one asset.
struct NoSceneYet : CheckContext {
    // Answers no to every question about the scene. A mesh or texture name must pass its check all
    // the same, since it depends on the asset library alone.
    bool objectExists(const std::string&) const override { return false; }
    std::vector<std::string> componentsAt(const std::string&) const override { return {}; }
    bool templateExists(const std::string&) const override { return false; }
};
// Finds no object for any path, which is enough here because reading an asset name refers to no
// scene object.
struct NothingToResolve : ResolveContext {
    SceneObject* objectAt(const std::string&) const override { return nullptr; }
};

// Runs one asset type through its codec: check, read, write, and the null case. In the check rows
// an empty message means the value is accepted.
template <class Asset>
void expectNamedAsset(const std::string& known,
                      const std::vector<std::pair<Json, std::string>>& checks) {
    using C = Codec<std::shared_ptr<Asset>>;
    NoSceneYet scene;
    NothingToResolve resolve;
    for (const auto& [value, message] : checks)
        EXPECT_EQ(C::check(value, scene), message) << value.dump();
    std::shared_ptr<Asset> first, second;
    // The same name is read into two separate pointers, and the comparison below is of addresses:
    // two equal but distinct assets would fail it.
    C::read(known, first, resolve);
    C::read(known, second, resolve);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second) << "one " << known << " per process";
    EXPECT_EQ(C::write(first), Json(known));
    // The pointer still holds the asset here, so this shows that null clears the target rather
    // than leaving it as it was.
    C::read(Json(), first, resolve);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(C::write(first), Json());
}

TEST_F(RenderSceneTest, MeshesAndTexturesAreNamedAlike) {
    expectNamedAsset<Mesh>("box", {{"box", ""},
                                   {Json(), ""},
                                   {"teapot", "no mesh named 'teapot'"},
                                   {5, "expected a mesh name, got an integer"},
                                   {Json::array(), "expected a mesh name, got an array"}});
    expectNamedAsset<Texture>("checker",
                              {{"checker", ""},
                               {Json(), ""},
                               {"teapot", "no texture named 'teapot'"},
                               {true, "expected a texture name, got a bool"},
                               {Json::object(), "expected a texture name, got an object"}});
}

TEST_F(RenderSceneTest, QualityTableIsOrderedAndSwitchesWhileRunning) {
    const auto& levels = QualitySettings::levels();
    ASSERT_EQ(levels.size(), 6u);
    // Starts at 1 because each level is compared with the one below it. Neighbours may be equal; a
    // value just must not drop as the level rises.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i].renderScale, levels[i - 1].renderScale);
        EXPECT_GE(levels[i].drawDistance, levels[i - 1].drawDistance);
        EXPECT_GE(levels[i].particleBudget, levels[i - 1].particleBudget);
        EXPECT_GE(levels[i].msaa, levels[i - 1].msaa);
        // The flag and the map size state the same thing twice, so a level with shadows needs a
        // size above zero and one without needs zero.
        EXPECT_EQ(levels[i].shadows, levels[i].shadowMapSize > 0);
        // A higher level never reads its textures more coarsely than a lower one.
        EXPECT_GE(levels[i].blendMipmaps, levels[i - 1].blendMipmaps);
    }
    // A level out of range is clamped to the nearest end, 9 to 5 and -1 to 0, rather than refused.
    QualitySettings::setCurrent(9);
    EXPECT_EQ(QualitySettings::current(), 5);
    EXPECT_TRUE(Log::contains("quality level 9 is outside 0..5"));
    QualitySettings::setCurrent(-1);
    EXPECT_EQ(QualitySettings::current(), 0);

    Json sun = {{"name", "Sun"}, {"rotation", {50, 0, 0}}, {"components", {{{"type", "Light"}}}}};
    // A box 300 m away: inside the draw distance of Medium (400), outside VeryLow's (150).
    loadScene({camera(), sun, box("Near", {0, 0, 5}, "m"), box("Far", {0, 0, 290}, "m")});
    // Made without a window, this renderer has no GPU behind it but still gathers a frame on each
    // run, which is what the checks read.
    auto renderer = std::make_shared<Renderer>();
    engine().addSystem(renderer);

    QualitySettings::setCurrent(2);
    engine().runFrames(1);
    // All checks on this reference come before the next runFrames, which may rewrite the frame it
    // is bound to.
    const FrameScene& medium = renderer->lastFrame();
    EXPECT_EQ(medium.cameras.at(0).opaque.size(), 2u);
    EXPECT_EQ(medium.shadowMapSize, 1024);
    EXPECT_FLOAT_EQ(medium.renderScale, 1.0f);
    EXPECT_FALSE(medium.blendMipmaps);

    QualitySettings::setCurrent(0);
    engine().runFrames(1);
    const FrameScene& low = renderer->lastFrame();
    // Far is 300 m from the camera and beyond the 150 m limit, so it moves from the opaque list to
    // the culled count while Near stays.
    EXPECT_EQ(low.cameras.at(0).opaque.size(), 1u);
    EXPECT_EQ(low.cameras.at(0).culled, 1);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_FLOAT_EQ(low.renderScale, 0.5f);
    EXPECT_EQ(low.msaa, 0);

    QualitySettings::setCurrent(5);
    engine().runFrames(1);
    EXPECT_EQ(renderer->lastFrame().msaa, 8);
    EXPECT_EQ(renderer->lastFrame().shadowMapSize, 4096);
    EXPECT_TRUE(renderer->lastFrame().blendMipmaps);
    // Without a GPU there are no pixels to save, and the call must report that by returning false.
    EXPECT_FALSE(
        renderer->saveScreenshot(std::filesystem::temp_directory_path() / "zk_null_shot.png"));
}

// Told of a scene that is built but held back from going live: what it would draw with,
// gathered then, and whether the scene was still the old one.
struct StagedRecorder : EngineSystem {
    int calls = 0;
    std::string sceneThen;
    FrameScene staged;
    bool sceneStaged(const std::vector<std::unique_ptr<SceneObject>>& objects) override {
        ++calls;
        sceneThen = engine().activeSceneName();
        // The staged objects are not part of the live scene, so they are handed over separately
        // from the engine. The result is kept by value, to be compared after the scene has gone
        // live.
        staged = Renderer::gatherStaged(engine(), objects);
        return true;
    }
};

// A scene about to go live gets its meshes, materials, fog and shadows ready as the live
// scene then draws them (the camera sees every box here, so nothing is culled).
TEST_F(RenderSceneTest, AStagedSceneIsGatheredAsItWillBeDrawn) {
    Json sun = {{"name", "Sun"}, {"rotation", {50, 0, 0}}, {"components", {{{"type", "Light"}}}}};
    Json noShadowSun = {{"name", "Sun"},
                        {"rotation", {50, 0, 0}},
                        {"components", {{{"type", "Light"}, {"fields", {{"shadows", false}}}}}}};
    Json clearAir = {
        {"name", "Env"},
        {"components", {{{"type", "RenderEnvironment"}, {"fields", {{"fog", false}}}}}}};
    Json glass = {{"name", "glass"}, {"transparent", true}};
    Json batchedBox = box("Batched", {0, 0, 8}, "m");
    // Index 0 is the MeshRenderer, the one component box() writes.
    batchedBox["components"][0]["fields"]["batched"] = true;
    struct Case {
        const char* what;
        Json objects;
        int quality;
    };
    const Case cases[] = {
        {"sun, boxes, default fog",
         {camera(), sun, box("A", {0, 0, 5}, "m"), box("B", {1, 0, 6}, "m")},
         2},
        {"no shadows at Low", {camera(), sun, box("A", {0, 0, 5}, "m")}, 0},
        {"a sun that casts none", {camera(), noShadowSun, box("A", {0, 0, 5}, "m")}, 2},
        {"no sun, clear air, glass",
         {camera(), clearAir, box("A", {0, 0, 5}, glass), box("B", {0, 0, 6}, "m")},
         2},
        {"no camera", {sun, box("A", {0, 0, 5}, "m")}, 2},
        {"batched boxes", {camera(), sun, box("A", {0, 0, 5}, "m"), batchedBox}, 4},
    };
    auto recorder = std::make_shared<StagedRecorder>();
    engine().addSystem(recorder);
    auto renderer = std::make_shared<Renderer>();
    engine().addSystem(renderer);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene name. With a shared one, the checks on the active scene
        // could not tell the held scene from the previous case's.
        const std::string name = "staged" + std::to_string(n++);
        MaterialLibrary::clear();
        // Set before the load because the gathered frame depends on it: at level 0 the shadow map
        // size is 0 even with a sun in the scene.
        QualitySettings::setCurrent(c.quality);
        recorder->calls = 0;
        engine().registerScene(name, Json{{"objects", c.objects}});
        auto load = engine().loadSceneAsync(name);
        // Must be cleared before the first frame runs, or the load could go live as soon as it is
        // built and never be staged.
        load->allowSceneActivation = false;
        engine().runFrames(6);
        // Six frames pass while the scene is held, yet the system is told once, not once per
        // frame.
        EXPECT_EQ(recorder->calls, 1);
        EXPECT_NE(engine().activeSceneName(), name);
        load->allowSceneActivation = true;
        engine().runFrames(2);
        ASSERT_EQ(engine().activeSceneName(), name);
        // Going live must not announce the scene a second time.
        EXPECT_EQ(recorder->calls, 1);
        EXPECT_NE(recorder->sceneThen, name);

        const FrameScene& live = renderer->lastFrame();
        const FrameScene& staged = recorder->staged;
        EXPECT_EQ(staged.fog, live.fog);
        EXPECT_EQ(staged.shadowMapSize, live.shadowMapSize);
        EXPECT_EQ(staged.msaa, live.msaa);
        // Items are summed over all cameras, so the comparison is of totals and does not depend on
        // how the staged frame divides them into views.
        std::size_t liveOpaque = 0, liveTransparent = 0;
        for (const CameraView& v : live.cameras) {
            liveOpaque += v.opaque.size();
            liveTransparent += v.transparent.size();
        }
        std::size_t stagedOpaque = 0, stagedTransparent = 0;
        for (const CameraView& v : staged.cameras) {
            stagedOpaque += v.opaque.size();
            stagedTransparent += v.transparent.size();
            for (const DrawItem& item : v.transparent)
                EXPECT_TRUE(item.material->transparent());
        }
        // Without a camera nothing is drawn live; the staged scene still readies its boxes.
        if (live.cameras.empty()) {
            // The "no camera" case has one box, and it must be gathered although the live frame
            // has no view to put it in.
            EXPECT_EQ(stagedOpaque, 1u);
        } else {
            EXPECT_EQ(stagedOpaque, liveOpaque);
            EXPECT_EQ(stagedTransparent, liveTransparent);
        }
        // This holds for the case without a camera too, since casters are listed on the frame and
        // not per view.
        EXPECT_EQ(staged.shadowCasters.size(), live.shadowCasters.size());
    }
    // A load that goes live as soon as it is built readies nothing: it would pay at once.
    recorder->calls = 0;
    // Same objects as the first case, but the activation flag is left alone, so the same six
    // frames now take the load all the way to live.
    engine().registerScene("unheld", Json{{"objects", cases[0].objects}});
    engine().loadSceneAsync("unheld");
    engine().runFrames(6);
    EXPECT_EQ(engine().activeSceneName(), "unheld");
    EXPECT_EQ(recorder->calls, 0);
}

TEST_F(RenderSceneTest, ObjectsOutsideTheViewAreCulledAndTransparentSortsBackToFront) {
    // The camera sits at the origin looking along +z, so the box at z = -20 is behind it. The near
    // glass is listed first, so file order would fail the back-to-front check.
    loadScene({camera({0, 0, 0}), box("Behind", {0, 0, -20}, "m"),
               box("GlassNear", {0, 0, 5}, {{"name", "glass"}, {"transparent", true}}),
               box("GlassFar", {0, 0, 30}, "glass")});
    FrameScene f = Renderer::gather(engine());
    ASSERT_EQ(f.cameras.size(), 1u);
    // Behind is the only opaque box, so culling it empties the list and accounts for the single
    // culled item.
    EXPECT_TRUE(f.cameras[0].opaque.empty());
    EXPECT_EQ(f.cameras[0].culled, 1);
    ASSERT_EQ(f.cameras[0].transparent.size(), 2u);
    EXPECT_GT(f.cameras[0].transparent[0].viewDistance, f.cameras[0].transparent[1].viewDistance);
}

class ParticleTest : public RenderSceneTest {
  protected:
    // A lifetime of 100 s outlasts the simulated time, so particles die only in tests that shorten
    // it. The fixed seed makes two systems with the same settings comparable.
    ParticleSystem& makeSystem(float rate, int maxParticles) {
        SceneObject& o = engine().createObject("Fx");
        ParticleSystem& ps = *o.addComponent<ParticleSystem>();
        ps.rateOverTime = rate;
        ps.maxParticles = maxParticles;
        ps.startLifetime = 100;
        ps.seed = 5;
        return ps;
    }
};

TEST_F(ParticleTest, EmissionSwitchStopsNewParticlesButLetsLiveOnesAge) {
    ParticleSystem& ps = makeSystem(50, 1000);
    ps.simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 50);
    ps.setEmitting(false);
    ps.simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 50);
    // New particles end the step that emits them at age 0, so after one more second the oldest is
    // exactly 1 s old.
    EXPECT_FLOAT_EQ(ps.particles().front().age, 1.0f);
    // Switching on again does not pay out the time it was off.
    ps.setEmitting(true);
    // 0.1 s at 50 per second adds 5. Paying out the second spent switched off would have added 50
    // more.
    ps.simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 55);
    // Bursts ignore the switch.
    ps.setEmitting(false);
    ps.emit(3);
    EXPECT_EQ(ps.particleCount(), 58);
}

TEST_F(ParticleTest, BudgetOfTheQualityLevelCapsLiveParticles) {
    // Three seconds at 1000 per second ask for 3000 particles, below the system's own maximum of
    // 5000, so a lower count can come only from the quality budget.
    ParticleSystem& ps = makeSystem(1000, 5000);
    QualitySettings::setCurrent(5);
    ps.simulate(3.0f);
    EXPECT_EQ(ps.particleCount(), QualitySettings::levels()[5].particleBudget);
    QualitySettings::setCurrent(0);
    // A step of zero seconds emits and ages nothing but still applies the limit, so the surplus is
    // dropped here, down to level 0's budget of 64.
    ps.simulate(0.0f);
    EXPECT_EQ(ps.particleCount(), 64);
    ps.maxParticles = 10;
    ps.simulate(0.0f);
    // The capacity is the smaller of the system's maximum and the budget, here 10 against 64.
    EXPECT_EQ(ps.capacity(), 10);
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleTest, ParticlesDieAtTheirLifetimeAndASeedRepeatsTheRun) {
    ParticleSystem& a = makeSystem(20, 100);
    a.startLifetime = 0.5f;
    // 100 steps of 0.02 s make 2 s, four lifetimes, so several generations have died by the end.
    for (int i = 0; i < 100; ++i)
        a.simulate(0.02f);
    // The comparison is strict: a particle that reaches its lifetime must be gone by the end of
    // that same step.
    for (const Particle& p : a.particles())
        EXPECT_LT(p.age, p.lifetime);
    EXPECT_LE(a.particleCount(), 13);  // at most 0.65 s of emission at 20 per second

    // Same settings and seed as the first system, which has already run. Equal results show that
    // each draws its own random sequence.
    ParticleSystem& b = makeSystem(20, 100);
    b.startLifetime = 0.5f;
    for (int i = 0; i < 100; ++i)
        b.simulate(0.02f);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    // The last particle comes after about 40 emissions (2 s at 20 per second), so equal velocities
    // mean the two sequences stayed in step throughout.
    EXPECT_EQ(a.particles().back().velocity, b.particles().back().velocity);

    // Each particle becomes one camera-facing quad in the frame.
    engine().createObject("Cam").addComponent<Camera>();
    engine().find("Cam")->setPosition({0, 0, -10});
    FrameScene f = Renderer::gather(engine());
    // One entry per particle system, and both are in view of the camera 10 m back. With four
    // corners per quad, 10 live particles would give 40 vertices.
    ASSERT_EQ(f.cameras.at(0).particles.size(), 2u);
    EXPECT_EQ(f.cameras[0].particles[0].vertices.size(), std::size_t(a.particleCount()) * 4);
}

}  // namespace
}  // namespace zk::test
