// The pedal assembly on the rider's show bike: crank and energy, the rider's carrier, the stunt
// flags and locks, the skid marks and the skid sound. The physics steps of the components are
// run by hand where a test sets the bike's state itself.
#include <gtest/gtest.h>

#include "bike/SmoothFallow.h"
#include "bike/bike_sound.h"
#include "bike/pedalControls.h"
#include "bike/skidMarks.h"
#include "bike/skidMarksDestroy.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics3d/WheelCollider.h"
#include "tests/bike/rider/RiderFixture.h"

namespace zk::test {
namespace {

class Pedals : public RiderTest {
  protected:
    void SetUp() override {
        RiderTest::SetUp();
        pedals = bike->linkToStunt.get();
        ASSERT_TRUE(pedals);
        crank = &pedals->object();
        veloMan = pedals->veloMan.get();
    }
    float crankAngle() const {
        // The crank turns about its own x; read the turn from its forward axis.
        Vec3 f = crank->localRotation() * Vec3::forward();
        return std::atan2(-f.y, f.z) * kRadToDeg;
    }
    void step(float vertical, float speed) {
        hub->Vertical = vertical;
        bike->bikeSpeed = speed;
        pedals->onPhysicsStep();
    }
    pedalControls* pedals = nullptr;
    SceneObject* crank = nullptr;
    SceneObject* veloMan = nullptr;
};

TEST_F(Pedals, EnergyRisesWhilePedallingAndCoastsTheCrankDown) {
    pedals->energy = 9.995f;
    step(0.5f, 20);
    EXPECT_NEAR(pedals->energy, 10.005f, 1e-4f);
    step(0.5f, 20);
    EXPECT_NEAR(pedals->energy, 10.005f, 1e-4f) << "at 10 or above it stays";
    EXPECT_TRUE(bike->cycleSound->isPlaying());
    EXPECT_EQ(bike->cycleSound->clip, bike->soundplay);

    // Throttle exactly 0 coasts: the crank keeps turning, slower with less energy, and the
    // pedalling sound stops in the same step.
    crank->setLocalRotation(Quat::identity());
    pedals->energy = 4;
    step(0, 0);
    EXPECT_NEAR(crankAngle(), -(10 - 4) * 0.25f, 1e-3f) << "a stopped bike turns it backwards";
    EXPECT_NEAR(pedals->energy, 3.9f, 1e-5f);
    EXPECT_FALSE(bike->cycleSound->isPlaying());
    pedals->energy = 0.05f;
    step(0, 20);
    EXPECT_NEAR(pedals->energy, -0.05f, 1e-5f);
    Quat held = crank->localRotation();
    step(0, 20);
    EXPECT_EQ(crank->localRotation(), held) << "no energy, no coasting spin";
    EXPECT_NEAR(pedals->energy, -0.05f, 1e-5f);
}

TEST_F(Pedals, TheCarrierShiftsWithTheSteeringAndRollsWithTheSidewaysWeight) {
    hub->Horizontal = -0.6f;
    pedals->CoM->setLocalPosition({0.02f, -0.55f, 0});
    step(0.5f, 10);
    EXPECT_NEAR(veloMan->localPosition().x, -0.06f, 1e-5f);
    EXPECT_NEAR(deltaAngle(0, veloMan->localEulerAngles().z), 4, 1e-3f);
    // From 0.1 on the roll stays as it was; coasting leaves it too, the shift follows always.
    for (float x : {0.1f, -0.15f}) {
        pedals->CoM->setLocalPosition({x, -0.55f, 0});
        step(0.5f, 10);
        EXPECT_NEAR(deltaAngle(0, veloMan->localEulerAngles().z), 4, 1e-3f) << x;
    }
    pedals->CoM->setLocalPosition({-0.05f, -0.55f, 0});
    hub->Horizontal = 1;
    step(0, 10);
    EXPECT_NEAR(deltaAngle(0, veloMan->localEulerAngles().z), 4, 1e-3f);
    EXPECT_NEAR(veloMan->localPosition().x, 0.1f, 1e-5f);
    EXPECT_EQ(&veloMan->children().at(0)->getComponent<biker_logic_mecanim>()->object(),
              riderObject)
        << "the rider rides on the carrier";
}

TEST_F(Pedals, TheBunnyHopLocksFromPointThreeToTwoPointThreeSeconds) {
    struct Row {
        double after;  // seconds after the first hop
        bool hops;
    };
    for (Row r : {Row{0.1, true}, Row{0.5, false}, Row{2.5, true}}) {
        SCOPED_TRACE(r.after);
        SetUp();  // a fresh start for each row
        pedals->startRoutine(pedals->StuntBunnyHope());
        EXPECT_TRUE(animator->getTrigger("bunnyHop"));
        engine().runFor(r.after, kFrame);
        animator->resetTrigger("bunnyHop");
        Vec3 v = bikeBody().velocity();
        pedals->startRoutine(pedals->StuntBunnyHope());
        EXPECT_EQ(animator->getTrigger("bunnyHop"), r.hops);
        frames(2);  // the push acts in the next physics step
        EXPECT_EQ(bikeBody().velocity().y - v.y > 1.0f, r.hops);
    }
}

TEST_F(Pedals, AFlipRaisesTheFlagsAndHandsTheCameraBackAtItsLastPulse) {
    auto* cam = engine().find("Main Camera")->addComponent<SmoothFallow>();
    cam->setEnabled(false);
    bike->flip = true;
    pedals->startRoutine(pedals->StuntBackFlip360());
    EXPECT_TRUE(pedals->stuntIsOn && pedals->inStunt);
    EXPECT_EQ(pedals->CoM->localPosition().y, 0.0f);
    // A hold during the flip leaves the flag to the flip's end. (Each wait of a routine ends
    // on the first frame past it, so at 64 frames a second the instants come a little late.)
    pedals->startRoutine(pedals->StuntHoldForOneSecond());
    engine().runFor(1.0, kFrame);
    EXPECT_TRUE(pedals->stuntIsOn);
    EXPECT_FALSE(cam->fallow);
    EXPECT_EQ(bike->cycleSound->playOnceCount(), 0);
    engine().runFor(0.3, kFrame);  // past the last pulse
    EXPECT_TRUE(cam->fallow);
    EXPECT_EQ(bike->cycleSound->lastClipPlayed(), bike->soundBackFlip);
    EXPECT_TRUE(pedals->stuntIsOn && pedals->inStunt && bike->flip);
    engine().runFor(0.8, kFrame);  // past the end
    EXPECT_FALSE(pedals->stuntIsOn || pedals->inStunt || bike->flip);

    // A turn that ends while a hold runs clears the flag early.
    pedals->startRoutine(pedals->StuntTurnLeft180());
    engine().runFor(1.8, kFrame);
    pedals->startRoutine(pedals->StuntHoldForOneSecond());
    engine().runFor(0.45, kFrame);  // the turn is over, the hold is not
    EXPECT_FALSE(pedals->stuntIsOn);
}

// A hold on its own (no flip or turn under it) lifts the crash test for half a second and
// gives it back at its end; left on, the bike could never crash again in the run.
TEST_F(Pedals, AHoldAloneSuspendsTheCrashTestForHalfASecond) {
    ASSERT_FALSE(bike->stunt());
    pedals->startRoutine(pedals->StuntHoldForOneSecond());
    EXPECT_TRUE(pedals->stuntIsOn);
    EXPECT_FALSE(pedals->inStunt) << "a hold is no flip or turn";
    EXPECT_TRUE(bike->stunt());
    engine().runFor(0.4, kFrame);
    EXPECT_TRUE(bike->stunt()) << "still holding";
    engine().runFor(0.2, kFrame);
    EXPECT_FALSE(pedals->stuntIsOn) << "the hold is over";
    EXPECT_FALSE(bike->stunt());
    engine().runFor(2.0, kFrame);
    EXPECT_FALSE(bike->stunt());
}

// How long each stunt lasts at 60 frames a second, the rate a phone draws at: a flip is eleven
// pulses 0.1 s apart and 0.7 s to land, 1.8 s; the half turn thirteen pulses and 0.7 s, 2.0 s;
// a hold keeps the flag 0.5 s; a bunny hop locks the next from 0.3 s to 2.3 s.
TEST_F(Pedals, EachStuntLastsItsLengthAtSixtyFramesASecond) {
    // The stunts are started through plain functions: this compiler mishandles a coroutine
    // called through a pointer to a member function under the sanitizers.
    using Start = Routine (*)(pedalControls&);
    struct Row {
        const char* name;
        Start stunt;
        bool pedalControls::*flag;
        int frames;  // the first frame at 60 a second on which the flag is down again
    };
    const Row rows[] = {
        {"back flip", [](pedalControls& p) { return p.StuntBackFlip360(); },
         &pedalControls::inStunt, 108},
        {"front flip", [](pedalControls& p) { return p.StuntFrontFlip360(); },
         &pedalControls::inStunt, 108},
        {"half turn", [](pedalControls& p) { return p.StuntTurnLeft180(); },
         &pedalControls::inStunt, 120},
        {"hold", [](pedalControls& p) { return p.StuntHoldForOneSecond(); },
         &pedalControls::stuntIsOn, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();  // a fresh start for each row
        pedals->startRoutine(row.stunt(*pedals));
        ASSERT_TRUE(pedals->*row.flag);
        int n = 0;
        while (pedals->*row.flag && n < 300) {
            engine().frame(1.0 / 60);
            ++n;
        }
        EXPECT_EQ(n, row.frames);
        EXPECT_FALSE(pedals->stuntIsOn) << "the flag that makes the bike uncrashable is down";
    }

    SetUp();
    pedals->startRoutine(pedals->StuntBunnyHope());
    int locked = 0, unlocked = 0;
    for (int n = 1; n <= 200 && !unlocked; ++n) {
        engine().frame(1.0 / 60);
        if (!locked && pedals->abc) locked = n;
        if (locked && !pedals->abc) unlocked = n;
    }
    EXPECT_EQ(locked, 18) << "bunny hop: locked from 0.3 s";
    EXPECT_EQ(unlocked, 138) << "bunny hop: free again at 2.3 s";
}

class Skids : public Pedals {
  protected:
    void SetUp() override {
        Pedals::SetUp();
        marks = bike->object().getComponent<skidMarks>();
        sound = bike->object().getComponent<bike_sound>();
        ASSERT_TRUE(marks && sound);
        frames(30);  // on the ground
        ASSERT_TRUE(bike->coll_rearWheel->isGrounded() && bike->coll_frontWheel->isGrounded());
    }
    int marksInScene() const { return int(engine().findComponents<skidMarksDestroy>().size()); }
    skidMarks* marks = nullptr;
    bike_sound* sound = nullptr;
};

TEST_F(Skids, ASlideFasterThanOneKmhLaysMarksAndStartsTheSoundOnce) {
    WheelCollider& rear = *bike->coll_rearWheel;
    rear.sidewaysFriction.stiffness = 0.3f;
    bike->bikeSpeed = 1;
    marks->onPhysicsStep();
    sound->onUpdate();
    EXPECT_EQ(marks->marksLaid(), 0);
    EXPECT_EQ(marks->lastSkidMarkPos, Vec3{}) << "no mark at exactly 1 km/h";
    EXPECT_EQ(sound->skidSound->playCount(), 0);
    bike->bikeSpeed = 1.1f;
    marks->onPhysicsStep();
    EXPECT_EQ(marks->marksLaid(), 0) << "the first mark of a run only gives the next its way";
    EXPECT_NE(marks->lastSkidMarkPos, Vec3{});
    for (int i = 0; i < 3; ++i) {
        bikeBody().object().translate({0, 0, 0.1f});
        marks->onPhysicsStep();
        sound->onUpdate();
    }
    EXPECT_EQ(marks->marksLaid(), 3);
    EXPECT_EQ(sound->skidSound->playCount(), 1) << "one start per slide";
    rear.sidewaysFriction.stiffness = 0.9f;
    sound->onUpdate();
    EXPECT_FALSE(sound->isSkidingRear);
    EXPECT_FALSE(sound->skidSound->isPlaying());

    // A full front brake: smaller marks, the sound again.
    bike->coll_frontWheel->brakeTorque = bike->frontBrakePower;
    bikeBody().object().translate({0, 0, 0.1f});
    marks->onPhysicsStep();
    sound->onUpdate();
    EXPECT_EQ(marks->marksLaid(), 4);
    EXPECT_EQ(sound->skidSound->playCount(), 2);
    frames(1);
    std::vector<skidMarksDestroy*> laid = engine().findComponents<skidMarksDestroy>();
    ASSERT_EQ(laid.size(), 4u);
    EXPECT_NEAR(laid.back()->object().localScale().x, 0.6f, 1e-6f);
    EXPECT_NEAR(laid.front()->object().localScale().x, 1.0f, 1e-6f);
}

TEST_F(Skids, AMarkFadesEveryFrameAndIsGoneAfterThreeSeconds) {
    bike->coll_rearWheel->sidewaysFriction.stiffness = 0.3f;
    bike->bikeSpeed = 10;
    marks->onPhysicsStep();
    bikeBody().object().translate({0, 0, 0.1f});
    marks->onPhysicsStep();
    bike->coll_rearWheel->sidewaysFriction.stiffness = 1;
    frames(1);
    ASSERT_EQ(marksInScene(), 1);
    skidMarksDestroy& mark = *engine().findComponents<skidMarksDestroy>().front();
    float alpha = mark.skidMat->color().a;
    frames(10);
    EXPECT_NEAR(mark.skidMat->color().a, alpha - 10 * mark.alphaFade, 1e-5f);
    engine().runFor(3.0, kFrame);
    EXPECT_EQ(marksInScene(), 0);
}

}  // namespace
}  // namespace zk::test
