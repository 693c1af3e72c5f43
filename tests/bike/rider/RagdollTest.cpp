#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Joint.h"
#include "platform/physics3d/Ragdoll.h"
#include "tests/bike/rider/RiderFixture.h"

namespace zk::test {

namespace {
Quat localOf(SceneObject& root, const char* path) {
    SceneObject* b = root.findChild(path);
    EXPECT_TRUE(b) << path;
    return b ? b->localRotation() : Quat{};
}
}  // namespace

TEST_F(RiderTest, TheFirstCrashSwapsTheRiderForARagdollInHisPose) {
    input(0, 1);
    frames(64);
    input(0, 0);
    // The pose the rider update reads is the one on the bones before the frame's animation.
    Quat before[11];
    for (int i = 0; i < 11; ++i)
        before[i] = localOf(*riderObject, biker_logic_mecanim::kRagdollBones[i].first);
    bike->crashed = true;
    frames(1);
    Vec3 at = riderObject->position();
    SceneObject* doll = ragdoll();
    ASSERT_TRUE(doll);
    EXPECT_TRUE(rider->ragdollLaunched);
    EXPECT_FALSE(body().activeSelf());
    EXPECT_TRUE(Log::contains("yeh b aya ha"));
    EXPECT_LT(distance(doll->position(), at), 1e-4f);
    EXPECT_LT(angleBetween(doll->rotation(), riderObject->rotation()), 0.01f);
    for (int i = 0; i < 11; ++i) {
        Quat got = localOf(*doll, biker_logic_mecanim::kRagdollBones[i].second);
        EXPECT_LT(angleBetween(got, before[i]), 0.01f)
            << biker_logic_mecanim::kRagdollBones[i].second;
    }
    // The rider's second spine bone went onto the ragdoll's first.
    EXPECT_STREQ(biker_logic_mecanim::kRagdollBones[1].first,
                 "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1");
    EXPECT_STREQ(biker_logic_mecanim::kRagdollBones[1].second, "mixamorig:Hips/mixamorig:Spine");
    frames(10);
    auto* rd = doll->getComponent<Ragdoll>();
    ASSERT_TRUE(rd);
    EXPECT_EQ(rd->bodies().size(), 11u);
    EXPECT_EQ(rd->connectAll(), 10);
}

TEST_F(RiderTest, OneRagdollPerSceneAndTheRestartTakesItAway) {
    bike->crashed = true;
    frames(3);
    ASSERT_TRUE(ragdoll());
    // Still crashed in the next frames: no second copy.
    int copies = 0;
    for (SceneObject* r : engine().roots())
        copies += r->name() == "char_ragDoll(Clone)";
    EXPECT_EQ(copies, 1);

    hub->restartBike = true;
    frames(1);
    hub->restartBike = false;
    EXPECT_FALSE(ragdoll());
    EXPECT_TRUE(body().activeSelf());
    EXPECT_TRUE(Log::contains("yaha ay ha"));
    EXPECT_TRUE(rider->ragdollLaunched);

    // A second crash in the same scene leaves the body on the bike.
    bike->crashed = true;
    frames(3);
    EXPECT_FALSE(ragdoll());
    EXPECT_TRUE(body().activeSelf());

    // A restart with no ragdoll only shows the body and logs.
    Log::clearRecent();
    body().setActive(false);
    hub->restartBike = true;
    frames(1);
    EXPECT_TRUE(body().activeSelf());
    EXPECT_TRUE(Log::contains("yaha ay ha"));
}

// Joint angles count from the bind pose: a knee built bent starts at its bend, inside limits.
TEST_F(RiderTest, HingeAnglesCountFromTheBindPose) {
    SceneObject& upper = engine().createObject("thigh");
    upper.setPosition({0, 3, 0});
    auto* a = upper.addComponent<RigidBody>();
    a->isKinematic = true;
    SceneObject& lower = engine().createObject("shin", &upper);
    lower.setLocalPosition({0, -0.44f, 0});
    auto* knee = lower.addComponent<Joint>();
    knee->connectedBody = a;
    knee->kind = static_cast<int>(JointKind::Hinge);
    knee->axis = {1, 0, 0};
    knee->lowAngle = -2;
    knee->highAngle = 150;
    auto* shin = lower.addComponent<RigidBody>();
    shin->angularDrag = 3;
    shin->centerOfMass = {0, -0.2f, 0};
    auto* c = lower.addComponent<CapsuleCollider>();
    c->center = {0, -0.2f, 0};
    c->height = 0.4f;
    c->radius = 0.05f;
    lower.setLocalRotation(Quat::euler(60, 0, 0));  // bent after creation, as a ragdoll is posed
    ASSERT_TRUE(knee->connect());
    EXPECT_NEAR(knee->hingeAngle(), 60, 0.5f);
    // Gravity swings the shin down towards straight; the low limit holds it from bending back.
    frames(64 * 3);
    EXPECT_GE(knee->hingeAngle(), -2 - 3.0f);
    EXPECT_LE(knee->hingeAngle(), 10.0f);
    EXPECT_NEAR(distance(lower.position(), upper.position()), 0.44f, 0.01f);
}

// The ragdoll alone, dropped from the saddle's height in the riding pose: it lies still,
// held together at its joints, with no bone through the ground.
TEST_F(RiderTest, TheRagdollComesToRestWithoutJitterExplosionOrFallingThrough) {
    // The crank held still: the feet on the pedals give the doll the same pose every run. (From
    // some crank angles the doll takes longer than this test's 3 s to come to rest.)
    bike->linkToStunt->setEnabled(false);
    input(0, 1);
    frames(64);
    SceneObject& doll =
        engine().instantiate(TemplateRef{"char_ragDoll"}, {6, 1.1f, 0}, Quat::euler(0, 30, 0));
    for (const auto& [from, to] : biker_logic_mecanim::kRagdollBones)
        doll.findChild(to)->setLocalRotation(riderObject->findChild(from)->localRotation());
    auto* rd = doll.getComponent<Ragdoll>();
    std::vector<RigidBody*> bodies = rd->bodies();
    ASSERT_EQ(bodies.size(), 11u);
    float fastest = 0, lowest = 1e9f;
    for (int i = 0; i < 64 * 3; ++i) {
        frames(1);
        fastest = std::max(fastest, rd->maxSpeed());
        for (RigidBody* b : bodies)
            lowest = std::min(lowest, b->worldCenterOfMass().y);
    }
    EXPECT_LT(fastest, 6.0f) << "a drop of a metre";
    // The thinnest limb is 4 cm thick: at the blow of landing it may sink into the ground by a
    // fraction of that for a step or two, never through it; at rest it lies on it.
    EXPECT_GT(lowest, 0.02f) << "a limb went into the ground at the landing";
    EXPECT_TRUE(rd->resting());
    std::vector<Vec3> settled;
    for (RigidBody* b : bodies) {
        settled.push_back(b->object().position());
        EXPECT_GT(b->worldCenterOfMass().y, 0.03f)
            << b->object().name() << ": at rest a limb's centre lies a radius above the ground";
    }
    frames(64 * 2);
    EXPECT_LT(rd->maxSpeed(), 0.02f);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_LT(distance(bodies[i]->object().position(), settled[i]), 0.01f)
            << bodies[i]->object().name();
    // At rest the bones are held still and the joints are out; woken, every joint holds:
    // each bone stays at its bind distance from the bone it hangs from, and the hinges stay
    // inside their limits.
    for (Joint* j : rd->joints())
        EXPECT_FALSE(j->connected()) << j->object().name();
    rd->wake();
    frames(1);
    for (Joint* j : rd->joints()) {
        EXPECT_TRUE(j->connected()) << j->object().name();
        if (j->object().parent() == &j->connectedBody->object()) {
            EXPECT_NEAR(distance(j->object().position(), j->connectedBody->object().position()),
                        j->object().localPosition().length(), 0.02f)
                << j->object().name();
        }
        if (j->kind == static_cast<int>(JointKind::Hinge)) {
            EXPECT_GE(j->hingeAngle(), j->lowAngle - 5) << j->object().name();
            EXPECT_LE(j->hingeAngle(), j->highAngle + 5) << j->object().name();
        }
    }
    // Pushed, it moves and comes to rest again.
    bodies[0]->addForce({0, 20, 40}, ForceMode::Impulse);
    frames(2);
    EXPECT_FALSE(rd->resting());
    EXPECT_GT(rd->maxSpeed(), 1.0f);
    frames(64 * 5);
    EXPECT_TRUE(rd->resting());
}

// On a crash the ragdoll starts on the bike: it falls off and lies by it without being
// thrown, and nothing of it sinks into the ground.
TEST_F(RiderTest, TheCrashRagdollFallsOffTheBikeWithoutBeingThrown) {
    bike->crashed = true;
    frames(1);
    auto* rd = ragdoll()->getComponent<Ragdoll>();
    std::vector<RigidBody*> bodies = rd->bodies();
    float fastest = 0, lowest = 1e9f;
    for (int i = 0; i < 64 * 6; ++i) {
        frames(1);
        fastest = std::max(fastest, rd->maxSpeed());
        for (RigidBody* b : bodies)
            lowest = std::min(lowest, b->worldCenterOfMass().y);
    }
    EXPECT_LT(fastest, 8.0f);
    EXPECT_GT(lowest, 0.03f);
    EXPECT_TRUE(rd->resting());
    EXPECT_LT(distance(bodies[0]->object().position(), bike->object().position()), 2.5f);
}

}  // namespace zk::test
