/*
 * Checks the built models rather than their motion: which nodes carry meshes, and which materials
 * and textures are shared or distinct. The first test loads the showroom and walks the node tree
 * of its four bikes, collecting tyre materials and frame meshes to compare across bikes once the
 * loop is done. The second sets the rider beside a fresh ragdoll and compares bone paths, part
 * counts and material.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/MeshRenderer.h"
#include "tests/bike/rider/RiderFixture.h"

namespace zk::test {

namespace {
// A missing child, a child without a renderer, a renderer without a mesh and a mesh with no
// triangles all give false. The child may be a direct name or a path.
bool hasMesh(SceneObject& node, const char* child) {
    SceneObject* c = node.findChild(child);
    auto* r = c ? c->getComponent<MeshRenderer>() : nullptr;
    return r && r->mesh && r->mesh->triangleCount() > 0;
}
}  // namespace

// Every moving part of every bike carries its own mesh, on the node the physics moves.
TEST_F(RiderTest, EachBikeBuildsItsPartsOnItsMovingNodes) {
    engine().loadScene("bike_showroom");
    std::set<const Material*> tyres;
    std::vector<const MeshData*> frames;
    for (int i = 0; i < 4; ++i) {
        SceneObject& b = *engine().findPath("bike" + std::to_string(i) + "/rigid_bike");
        SCOPED_TRACE(b.name());
        EXPECT_TRUE(hasMesh(b, "frame_mesh"));
        frames.push_back(&b.findChild("frame_mesh")->getComponent<MeshRenderer>()->mesh->data());
        for (const char* w : {"coll_front_wheel/front_wheel", "coll_rear_wheel/rear_wheel"}) {
            SceneObject& wheel = *b.findChild(w);
            EXPECT_TRUE(hasMesh(wheel, "wheel_mesh"));
            EXPECT_TRUE(hasMesh(wheel, "tyre"));
            // The set keeps one entry per material object, so the two wheels of a bike must add
            // the same pointer. Eight wheels then leave four entries; a material per wheel would
            // leave eight, and one shared between bikes fewer than four.
            tyres.insert(
                wheel.findChild("tyre")->getComponent<MeshRenderer>()->sharedMaterial().get());
        }
        EXPECT_TRUE(hasMesh(*b.findChild("fork_down"), "fork_lower"));
        EXPECT_TRUE(hasMesh(*b.findChild("handlebar"), "fork_upper"));
        EXPECT_TRUE(hasMesh(*b.findChild("bicycle_pedals"), "crank_mesh"));
        EXPECT_TRUE(hasMesh(*b.findChild("bicycle_pedals/pedal_L"), "pedal_mesh"));
        EXPECT_TRUE(hasMesh(*b.findChild("bicycle_pedals/pedal_R"), "pedal_mesh"));
        int handles = 0;
        for (int v = 0; v < 3; ++v) {
            SceneObject* h = b.findChild("handlebar/handle_" + std::to_string(v));
            ASSERT_TRUE(h);
            EXPECT_TRUE(hasMesh(*h, "bar"));
            // Adds 1 for each active handlebar shape. All three must be built with a mesh, but
            // exactly one may be showing.
            handles += h->activeSelf();
        }
        EXPECT_EQ(handles, 1);
        // The swing arm is optional, and a bike without one skips these checks; a bike that has
        // one must also have the shock and its coil.
        if (SceneObject* arm = b.findChild("swing_arm")) {
            EXPECT_TRUE(hasMesh(*arm, "swing_arm_mesh"));
            EXPECT_TRUE(hasMesh(*b.findChild("shock"), "shock_body"));
            EXPECT_TRUE(hasMesh(*b.findChild("shock/coil"), "coil_mesh"));
        }
    }
    EXPECT_EQ(tyres.size(), 4u) << "each bike has a tyre material of its own";
    // Compares each pair once, six pairs for four bikes, and by vertex positions, so a separate
    // copy of the same frame shape still fails.
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (std::size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_NE(frames[i]->positions, frames[j]->positions) << "frames " << i << " and " << j;
}

// The rider's skeleton has every bone the ragdoll copies, at the same paths as the ragdoll's,
// and a body of parts below "Male_Parabole_A" drawn with the shared "rider" material.
TEST_F(RiderTest, RiderAndRagdollShareTheBonePathsAndTheRiderMaterial) {
    SceneObject& doll = engine().instantiate("char_ragDoll");
    for (const auto& [riderPath, dollPath] : biker_logic_mecanim::kRagdollBones) {
        EXPECT_TRUE(riderObject->findChild(riderPath)) << riderPath;
        EXPECT_TRUE(doll.findChild(dollPath)) << dollPath;
        // The two paths of a pair can differ, as the rider's second spine bone is copied onto the
        // ragdoll's first. The ragdoll must therefore have the rider's path as well as the one it
        // is paired with.
        EXPECT_TRUE(doll.findChild(riderPath)) << riderPath;
    }
    auto parts = body().getComponentsInChildren<MeshRenderer>(true);
    EXPECT_GE(parts.size(), 20u);
    auto rider = MaterialLibrary::get("rider");
    for (MeshRenderer* p : parts)
        EXPECT_EQ(p->sharedMaterial(), rider);
    // The ragdoll must have as many drawn parts as the body it stands in for.
    EXPECT_EQ(doll.getComponentsInChildren<MeshRenderer>(true).size(), parts.size());
    // Four looks for that material, each a different texture.
    // Compared as strings: GCC 12 at -O3 warns falsely on ordering vectors of bytes.
    std::set<std::string> looks;
    for (int i = 0; i < 4; ++i) {
        auto t = TextureLibrary::get("rider_look_" + std::to_string(i));
        ASSERT_TRUE(t);
        // The set holds whole pixel contents, so two looks with equal pixels under different names
        // would collapse into one and leave fewer than four.
        looks.insert(std::string(t->pixels().begin(), t->pixels().end()));
    }
    EXPECT_EQ(looks.size(), 4u);
}

}  // namespace zk::test
