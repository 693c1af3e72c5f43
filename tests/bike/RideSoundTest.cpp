// The riding sounds: which rolling loop sounds, how loud and how high for a speed and a
// surface, and which landings thump; on the test track with the silent audio backend.
#include <cmath>
#include <limits>

#include "bike/RideSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics3d/Collider.h"
#include "progress/ProgressKeys.h"
#include "tests/bike/BikeFixture.h"

namespace zk::test {
namespace {

// Checks the sound rules first as plain functions, then as the RideSound component applies them on
// a moving bike. The table test feeds speeds and impacts straight to rollingVoice and thumpVoice.
// The fixture tests change the ground collider's surface, drive or drop the bike, and compare the
// audio sources with what those functions give for the bike's actual speed. Several of them call
// SetUp again in mid-test to get a new engine with an empty store and thump count.
TEST(RideSoundTableTest, SurfaceNamesVolumesPitchesAndThumps) {
    EXPECT_EQ(rideSurface("dirt"), RideSurface::Dirt);
    EXPECT_EQ(rideSurface("grass"), RideSurface::Grass);
    EXPECT_EQ(rideSurface("wood"), RideSurface::Wood);
    EXPECT_EQ(rideSurface(""), RideSurface::Dirt) << "ground of no kind sounds as dirt";
    EXPECT_EQ(rideSurface("Wood"), RideSurface::Dirt);

    struct Case {
        RideSurface surface;
        float kmh, volume, pitch;
    };
    // The wood pitches fit speed / 17.28 kept between 0.3 and 2.5: 8.64 gives 0.5, 2 would give
    // about 0.12 and is raised to 0.3, 100 would give about 5.8 and is cut to 2.5.
    const Case cases[] = {
        {RideSurface::Dirt, 0, 0, 1},           {RideSurface::Dirt, 1, 0, 1},
        {RideSurface::Dirt, 30, 0.75f, 1.35f},  {RideSurface::Dirt, 60, 0.75f, 1.675f},
        {RideSurface::Grass, 30, 0.45f, 1.2f},  {RideSurface::Wood, 17.28f, 0.85f * 0.8f, 1},
        {RideSurface::Wood, 8.64f, 0.5f, 0.5f}, {RideSurface::Wood, 100, 0.85f, 2.5f},
        {RideSurface::Wood, 2, 0.17f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.surface) << " at " << c.kmh);
        RollingVoice v = rollingVoice(c.surface, c.kmh);
        EXPECT_NEAR(v.volume, c.volume, 0.03f);
        EXPECT_NEAR(v.pitch, c.pitch, 0.01f);
    }
    // NaN fails ordered comparisons, so an ordinary range check can let it through; the volume
    // must still come out as 0.
    EXPECT_EQ(rollingVoice(RideSurface::Dirt, std::numeric_limits<float>::quiet_NaN()).volume, 0);

    for (int s = 0; s < kRideSurfaces; ++s) {
        auto surface = static_cast<RideSurface>(s);
        RollingVoice before = rollingVoice(surface, 1.5f);
        // Equal neighbours are allowed, since a voice may level off: dirt has volume 0.75 at both
        // 30 and 60 in the table.
        for (float kmh = 2; kmh <= 60; kmh += 0.5f) {
            RollingVoice v = rollingVoice(surface, kmh);
            EXPECT_GE(v.volume, before.volume) << s << " at " << kmh;
            EXPECT_GE(v.pitch, before.pitch) << s << " at " << kmh;
            EXPECT_LE(v.volume, 1);
            before = v;
        }
    }
    for (float kmh : {3.0f, 12.0f, 25.0f})
        EXPECT_LT(rollingVoice(RideSurface::Grass, kmh).volume,
                  rollingVoice(RideSurface::Dirt, kmh).volume)
            << "grass is softer than dirt at " << kmh;

    // Below the threshold there is no thump; at it the volume starts at 0.35 and gains 0.65 over
    // the next 4 units. An impact of 5 against 3 gives 0.35 + 0.65 * 2 / 4 = 0.675, and so does 4
    // against 2, because only the excess counts.
    EXPECT_EQ(thumpVoice(2.99f, 3).volume, 0);
    EXPECT_NEAR(thumpVoice(3, 3).volume, 0.35f, 1e-4f);
    EXPECT_NEAR(thumpVoice(5, 3).volume, 0.675f, 1e-4f);
    EXPECT_NEAR(thumpVoice(7, 3).volume, 1.0f, 1e-4f);
    EXPECT_NEAR(thumpVoice(20, 3).volume, 1.0f, 1e-4f);
    EXPECT_NEAR(thumpVoice(4, 2).volume, 0.675f, 1e-4f) << "from a softer threshold";
    EXPECT_LT(thumpVoice(7, 3).pitch, thumpVoice(3.5f, 3).pitch) << "harder is deeper";
    EXPECT_EQ(thumpVoice(std::numeric_limits<float>::quiet_NaN(), 3).volume, 0);
}

class RideSoundTest : public BikeTest {
  protected:
    void SetUp() override {
        BikeTest::SetUp();
        sound = bike->object().addComponent<RideSound>();
        ground = engine().find("Ground")->getComponent<Collider>();
        ASSERT_TRUE(ground);
    }
    AudioSource& loop(RideSurface s) { return *sound->loopSource(s); }
    // Up to about `kmh` on the flat, then held there.
    void rideAt(float kmh, double seconds) {
        // The speed is read again before each 0.02 s slice, so the throttle switches between 0.899
        // and 0 around the target. Nothing brakes, so a bike that is too fast only coasts. The
        // run-up counts towards `seconds`, and the last throttle stays set on return.
        for (double t = 0; t < seconds; t += 0.02) {
            throttle(bike->bikeSpeed < kmh ? 0.899f : 0);
            ride(0.02);
        }
    }

    // Both point into the current engine, so a repeated SetUp must fetch them again before a test
    // uses them.
    RideSound* sound = nullptr;
    Collider* ground = nullptr;
};

TEST_F(RideSoundTest, EachSurfaceRollsItsOwnLoopByTheSpeedAndStandingStillIsSilent) {
    for (const char* name : {"dirt", "grass", "wood"}) {
        SCOPED_TRACE(name);
        SetUp();
        ground->surface = name;
        place("flat");
        for (int s = 0; s < kRideSurfaces; ++s)
            EXPECT_FALSE(loop(static_cast<RideSurface>(s)).isPlaying()) << "at rest";
        rideAt(15, 6);
        RideSurface surface = rideSurface(name);
        ASSERT_TRUE(sound->rolling());
        EXPECT_EQ(sound->surface(), surface);
        // Taken from the speed reached, not from the 15 asked for, because the throttle lets the
        // speed swing around its target.
        RollingVoice want = rollingVoice(surface, bike->bikeSpeed);
        EXPECT_GT(bike->bikeSpeed, 12);
        EXPECT_TRUE(loop(surface).isPlaying());
        EXPECT_EQ(loop(surface).lastClipPlayed(), std::string("roll_") + name + "_loop");
        EXPECT_NEAR(loop(surface).volume, want.volume, 0.03f);
        EXPECT_NEAR(loop(surface).pitch, want.pitch, 0.03f);
        for (int s = 0; s < kRideSurfaces; ++s) {
            if (s == static_cast<int>(surface)) continue;
            EXPECT_FALSE(loop(static_cast<RideSurface>(s)).isPlaying());
            EXPECT_EQ(loop(static_cast<RideSurface>(s)).volume, 0);
        }
        // Braking to a stop fades the loop out and stops it.
        throttle(-1);
        ride(4);
        EXPECT_LT(bike->bikeSpeed, 1);
        EXPECT_FALSE(loop(surface).isPlaying());
        EXPECT_EQ(sound->thumps(), 0) << "riding the flat never thumps";
    }
}

TEST_F(RideSoundTest, ASurfaceChangeCrossFadesAPauseSilencesAndTheSoundSettingMutes) {
    place("flat");
    rideAt(15, 5);
    ASSERT_TRUE(loop(RideSurface::Dirt).isPlaying());
    ground->surface = "wood";
    rideAt(15, 0.05);
    EXPECT_TRUE(loop(RideSurface::Dirt).isPlaying()) << "fading out, not cut";
    EXPECT_GT(loop(RideSurface::Dirt).volume, 0);
    EXPECT_TRUE(loop(RideSurface::Wood).isPlaying());
    rideAt(15, 0.5);
    EXPECT_FALSE(loop(RideSurface::Dirt).isPlaying());
    EXPECT_NEAR(loop(RideSurface::Wood).volume,
                rollingVoice(RideSurface::Wood, bike->bikeSpeed).volume, 0.03f);

    // At this scale 30 frames add almost no game time, so a fade timed by the game clock would
    // hardly move; the loop must stop all the same.
    engine().clock().setTimeScale(0.0001);
    engine().runFrames(30);
    EXPECT_FALSE(loop(RideSurface::Wood).isPlaying()) << "the pause is silent";
    engine().clock().setTimeScale(1);
    rideAt(15, 0.5);
    EXPECT_TRUE(loop(RideSurface::Wood).isPlaying()) << "and the ride sounds again after it";

    ProgressStore::WriteInt(keys::Sound, 0);
    rideAt(15, 0.5);
    EXPECT_FALSE(loop(RideSurface::Wood).isPlaying()) << "the sound setting is off";
}

TEST_F(RideSoundTest, AHardLandingThumpsOnceASoftOneDoesNot) {
    // Let fall from a height on the flat, upright and still: the impact is about the speed of
    // the fall when the tyres meet the ground.
    struct Case {
        float lift;
        bool thumps;
    };
    // Without drag these lifts meet the ground at about 2.4, 3.1, 4.0 and 6.3 m/s, so the lift at
    // which a thump begins must lie between 0.5 and 0.8 m.
    for (Case c : {Case{0.3f, false}, Case{0.5f, false}, Case{0.8f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.lift);
        SetUp();
        place("flat");
        bike->object().setPosition(bike->object().position() + Vec3{0, c.lift, 0});
        body().setVelocity({});
        // Even the 2 m fall lasts only about 0.64 s, so the rest of the time takes in any rebound,
        // which must not count as a second thump.
        ride(2);
        float fall = std::sqrt(2 * 9.81f * c.lift);
        EXPECT_GT(sound->lastImpact(), 0.5f * fall);
        EXPECT_LT(sound->lastImpact(), 1.5f * fall + 0.5f);
        EXPECT_EQ(sound->thumps(), c.thumps ? 1 : 0) << "impact " << sound->lastImpact();
        EXPECT_EQ(sound->thumpSource()->playOnceCount(), c.thumps ? 1 : 0);
        EXPECT_FALSE(bike->crashed);
    }

    // Off the end of the 3 m platform at speed, with the sound setting off: a thump decided,
    // none heard.
    SetUp();
    // Written after SetUp, which empties the store.
    ProgressStore::WriteInt(keys::Sound, 0);
    place("drop");
    // The time limit ends the loop if the bike never gets past the edge.
    while (bike->object().position().z < 21 && engine().frameTime().gameTime < 20)
        rideAt(18, 0.02);
    throttle(0);
    ride(2);
    EXPECT_EQ(sound->thumps(), 1);
    // A free fall of 3 m ends at about 7.7 m/s, which leaves a margin above 5.
    EXPECT_GT(sound->lastImpact(), 5.0f);
    EXPECT_EQ(sound->thumpSource()->playOnceCount(), 0);
}

}  // namespace
}  // namespace zk::test
