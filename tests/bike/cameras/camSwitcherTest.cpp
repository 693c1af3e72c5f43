// The chase rig: zoom with the throttle, placement behind the target, roll, the close view.
#include "tests/bike/cameras/CameraFixture.h"

namespace zk::test {
namespace {

// Builds a rig object with two child cameras, wires a camSwitcher to them and to the fixture's
// target, and drives it by writing throttle values or target angles and then stepping frames. The
// input record sits on a separate object and is never handed to the rig, so the rig has to find it
// by itself. Results are read from the back camera's field of view, the rig's transform and the
// switcher's own fields.
class camSwitcherTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        hub = engine().createObject("gameScenario").addComponent<controlHub>();
        SceneObject& rig = engine().createObject("Rig");
        back = engine().createObject("Back", &rig).addComponent<Camera>();
        around = engine().createObject("Around", &rig).addComponent<Camera>();
        rigCam = rig.addComponent<camSwitcher>();
        rigCam->backCamera = back;
        rigCam->aroundCamera = around;
        rigCam->cameraTarget = target;
    }
    float fov() const { return back->fieldOfView; }
    float dt() const { return static_cast<float>(kFrame); }

    controlHub* hub = nullptr;
    Camera* back = nullptr;
    Camera* around = nullptr;
    camSwitcher* rigCam = nullptr;
};

TEST_F(camSwitcherTest, StartsOnTheBackCameraWithTheInputRecordAndTheTargetsRoll) {
    target->setEulerAngles({0, 0, 20});
    frames(1);
    EXPECT_EQ(rigCam->outsideControls.get(), hub);
    EXPECT_EQ(rigCam->currentCamera.get(), back);
    EXPECT_TRUE(back->enabled());
    EXPECT_FALSE(around->enabled());
    EXPECT_FALSE(around->object().activeSelf());
}

TEST_F(camSwitcherTest, ThrottleWidensTheViewJustUnderSeventyThenItReturnsToSixty) {
    frames(1);
    float start = fov();
    hub->Vertical = 1;
    float widest = 0;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        widest = std::max(widest, fov());
    }
    // Each frame widens and caps first, then takes one return step of 10 * dt, so the view rests
    // one step under the cap. With frames of 1/64 s that is 70 - 0.156 = 69.844.
    EXPECT_NEAR(fov(), 70 - 10 * dt(), 1e-4) << "capped at 70, then the return to 60 applies";
    EXPECT_LE(widest, 70);
    EXPECT_GT(start, 59.9f);

    hub->Vertical = 0;
    frames(30);
    EXPECT_NEAR(fov(), 70 - 10 * dt() - 30 * 10 * dt(), 1e-3) << "10 degrees a second";
    frames(300);
    // The return moves in whole steps, so the view may end up to one step away from 60; the
    // tolerance allows for that.
    EXPECT_NEAR(fov(), 60, 10 * dt() + 1e-4);
}

TEST_F(camSwitcherTest, FullBrakeNarrowsTheViewTowardsFiftyNeverBelow) {
    frames(1);
    hub->Vertical = -1;
    float narrowest = 100;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        narrowest = std::min(narrowest, fov());
    }
    EXPECT_GE(narrowest, 50);
    EXPECT_NEAR(fov(), 50, 10 * dt() + 1e-4);
}

TEST_F(camSwitcherTest, TheCloseViewDoesNotZoom) {
    frames(1);
    rigCam->ChangeCamera();
    // 64 is none of the zoom's resting values (50, 60, 70), so a step in either direction would
    // show in the exact comparison.
    back->fieldOfView = 64;
    hub->Vertical = 1;
    frames(60);
    EXPECT_EQ(fov(), 64);
}

TEST_F(camSwitcherTest, SitsBehindAndAboveTheTargetAtItsPitch) {
    target->setEulerAngles({0, 250, 0});
    // A long run lets the rig settle before its place is compared to within a millimetre.
    frames(900);
    SceneObject& rig = rigCam->object();
    // Yaw 250 has forward (-0.94, 0, -0.34), so the expected place is about (+2.82, +1.03) from
    // the target in x and z.
    Vec3 behind = target->position() - Quat::euler(0, 250, 0) * Vec3::forward() * 3;
    EXPECT_NEAR(rig.position().x, behind.x, 1e-3);
    EXPECT_NEAR(rig.position().z, behind.z, 1e-3);
    EXPECT_NEAR(rig.position().y, target->position().y + 1, 1e-3);
    Vec3 e = rig.eulerAngles();
    EXPECT_NEAR(e.x, 10, 0.01);
    // Compared through deltaAngle because the same yaw can also be read as -110.
    EXPECT_NEAR(deltaAngle(e.y, 250), 0, 0.01);
}

// The roll is taken as a signed angle before the division: 330 counts as -30 and gives -3, 181
// counts as -179 and gives -17.9. The rows share one rig and their order matters, since the level
// row expects the -3 left by the row before it.
TEST_F(camSwitcherTest, RollsByATenthOfTheTargetsRoll) {
    struct Case {
        float roll, cameraRoll;
    };
    // A level target (roll 0) keeps the previous value.
    const Case cases[] = {{30, 3}, {330, -3}, {0, -3}, {100, 10}, {181, -17.9f}};
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        target->setEulerAngles({0, 0, c.roll});
        frames(1);
        EXPECT_NEAR(rigCam->currentTargetAngle, c.cameraRoll, 1e-3);
        EXPECT_NEAR(deltaAngle(rigCam->object().eulerAngles().z, c.cameraRoll), 0, 0.01);
    }
}

TEST_F(camSwitcherTest, ChangeCameraTogglesTheCloseViewAndTwoCallsRestoreTheChase) {
    frames(1);
    rigCam->ChangeCameraCompleted();
    EXPECT_EQ(rigCam->rotation, 15);
    EXPECT_EQ(rigCam->dist, 5);
    EXPECT_EQ(rigCam->height, 2);

    rigCam->ChangeCamera();
    EXPECT_TRUE(rigCam->camerachange);
    EXPECT_FLOAT_EQ(rigCam->dist, -0.1f);
    EXPECT_FLOAT_EQ(rigCam->height, 0.4f);
    EXPECT_EQ(rigCam->rotation, 10);

    // The second call sets the chase values 3, 1 and 10, not the 5, 2 and 15 that were in force
    // before the first call.
    rigCam->ChangeCamera();
    EXPECT_FALSE(rigCam->camerachange);
    EXPECT_EQ(rigCam->dist, 3);
    EXPECT_EQ(rigCam->height, 1);
    EXPECT_EQ(rigCam->rotation, 10);
}

}  // namespace
}  // namespace zk::test
