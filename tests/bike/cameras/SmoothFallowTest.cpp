// The follow camera on the level's main camera.
#include "tests/bike/cameras/CameraFixture.h"

namespace zk::test {
namespace {

// Runs the follow camera for counted frames and checks where it settles and how far one frame
// takes it. follow() builds the manager, its bike list and the camera, and has to come before a
// test touches the camera field. The selected bike is read from the progress store, so the tests
// write that choice first; the next frame then picks up the target.
class SmoothFallowTest : public CameraTest {
  protected:
    // A manager on a hidden object: its bike list is all the camera reads of it.
    SmoothFallow& follow(int bikes = 2) {
        SceneObject& holder = engine().createObject("Level");
        holder.setActive(false);
        auto* manager = holder.addComponent<GameManager>();
        // The fixture's target sits at index 1, the index the tests store under keys::Bikes; with
        // one bike it is not in the list at all.
        for (int i = 0; i < bikes; ++i)
            manager->bike.push_back(i == 1 ? target : &engine().createObject("Other"));
        camera = &engine().createObject("MainCamera");
        auto* f = camera->addComponent<SmoothFallow>();
        f->manager = manager;
        return *f;
    }
    SceneObject* camera = nullptr;
};

TEST_F(SmoothFallowTest, FollowsTheSelectedBikeFromBehind) {
    ProgressStore::WriteInt(keys::Bikes, 1);
    target->setEulerAngles({0, 40, 0});
    SmoothFallow& f = follow();
    f.distance = 6;
    f.height = 2;
    frames(1);
    EXPECT_EQ(f.target.get(), target);
    EXPECT_TRUE(f.fallow);

    // Ten seconds, with a twentieth of the gap closed each frame, leaves nothing measurable of the
    // starting offset.
    frames(600);
    EXPECT_NEAR(yaw(*camera), 40, 0.01);
    Vec3 behind = target->position() - target->forward() * 6;
    EXPECT_NEAR(camera->position().x, behind.x, 1e-3);
    EXPECT_NEAR(camera->position().z, behind.z, 1e-3);
    EXPECT_NEAR(camera->position().y, target->position().y + 2, 1e-3);
    Vec3 look = (target->position() - camera->position()).normalized();
    EXPECT_NEAR(dot(camera->forward(), look), 1, 1e-4) << "it looks at the bike";
}

TEST_F(SmoothFallowTest, TurnsAndRisesAtItsDampingRates) {
    ProgressStore::WriteInt(keys::Bikes, 1);
    follow();
    frames(1);
    // The camera is placed before the bike is raised: it starts at y = 7 while the height it seeks
    // becomes 10.
    camera->setPosition(target->position() + Vec3{0, 5, -15});
    camera->setRotation(Quat::identity());
    target->setEulerAngles({0, 100, 0});
    target->setPosition(target->position() + Vec3{0, 3, 0});

    frames(1);
    float fraction = 3 * static_cast<float>(kFrame);
    // One frame covers 3 / 60 = 0.05 of the way: 5 of the 100 degrees, and in height 7 + 3 * 0.05
    // = 7.15.
    EXPECT_NEAR(yaw(*camera), 100 * fraction, 0.01);
    float startY = 2 + 5;
    EXPECT_NEAR(camera->position().y, startY + (10 - startY) * fraction, 1e-3);
}

TEST_F(SmoothFallowTest, WithoutFallowItSwingsToTheFixedHeadingWhateverTheBike) {
    ProgressStore::WriteInt(keys::Bikes, 1);
    SmoothFallow& f = follow();
    frames(1);
    for (float bikeHeading : {0.0f, 200.0f, 300.0f}) {
        SCOPED_TRACE(bikeHeading);
        f.fallow = true;
        target->setEulerAngles({0, bikeHeading, 0});
        frames(600);
        f.fallow = false;
        float before = yaw(*camera);
        frames(1);
        float step = deltaAngle(before, yaw(*camera));
        // From 0 the step is 90 * 0.05 = 4.5 degrees, from 200 it is -5.5, and from 300 it is
        // +7.5, through zero instead of back over 210 degrees.
        float expected = deltaAngle(before, 90) * 3 * static_cast<float>(kFrame);
        EXPECT_NEAR(step, expected, 0.02) << "the shorter way round, at rotationDamping";
        frames(600);
        EXPECT_NEAR(deltaAngle(yaw(*camera), 90), 0, 0.01);
    }
}

TEST_F(SmoothFallowTest, WithoutATargetItStaysPut) {
    ProgressStore::WriteInt(keys::Bikes, 0);
    SmoothFallow& f = follow(1);
    f.manager->bike[0] = nullptr;
    camera->setPosition({1, 2, 3});
    frames(30);
    EXPECT_FALSE(f.target);
    EXPECT_EQ(camera->position(), (Vec3{1, 2, 3}));

    f.target = target;
    // One frame with a living target first, so the camera is really following when the bike is
    // destroyed.
    frames(1);
    engine().destroyImmediate(*target);
    Vec3 last = camera->position();
    frames(30);
    EXPECT_EQ(camera->position(), last) << "a destroyed bike is no target";
}

}  // namespace
}  // namespace zk::test
