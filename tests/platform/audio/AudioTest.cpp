// Audio sources on the silent backend: the state a player would hear, moved on by game time.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

// Makes a clip of constant samples, since these tests look at length and not at sound. The sample
// count is seconds times rate: 0.25 s at 1000 gives 250. The cast drops any fraction.
AudioClip tone(const std::string& name, float seconds, int rate = 1000) {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    c.samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 1000);
    return c;
}

// Registers a 1 s "beep" and a 0.25 s "blip" from memory, so the tests built on them need no sound
// files. The run times in the tests are chosen around these two lengths.
class AudioTest : public ::testing::Test, public test::TestContext {
  protected:
    void SetUp() override {
        audio = &AudioSystem::install(engine(), {.silent = true});
        audio->addClip(tone("beep", 1.0f));
        audio->addClip(tone("blip", 0.25f));
        source = engine().createObject("Speaker").addComponent<AudioSource>();
        source->clip = "beep";
    }

    // Both belong to the engine made for SetUp. Tests that call restart() install a system of
    // their own and leave these pointers alone.
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipPlaysForItsLengthOfGameTimeAndScaledTimeStretchesIt) {
    EXPECT_STREQ(audio->backendName(), "silent");
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine().runFor(0.5);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    EXPECT_TRUE(source->isPlaying());

    engine().clock().setTimeScale(0);
    engine().runFrames(120);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f) << "a paused game holds the sound's clock";

    engine().clock().setTimeScale(1);
    // 0.5 s had been played before the pause, so 0.6 s more passes the end of the 1 s clip. The
    // time then goes back to exactly 0, while the name of the last clip is kept.
    engine().runFor(0.6);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(source->lastClipPlayed(), "beep");
}

TEST_F(AudioTest, LoopPitchMuteAndStop) {
    source->loop = true;
    source->pitch = 2;
    source->Play();
    engine().runFor(1.2);  // 2.4 s of a 1 s clip at double speed
    EXPECT_TRUE(source->isPlaying());
    // The time is counted in seconds of the clip and wraps with the loop: 2.4 s less two full
    // rounds leaves 0.4.
    EXPECT_NEAR(source->time(), 0.4f, 0.05f);

    source->mute = true;
    engine().runFrames(3);
    EXPECT_TRUE(source->isPlaying()) << "a muted source keeps playing";

    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->loop = false;
    source->pitch = 2;
    source->Play();
    // At pitch 2 the 1 s clip lasts 0.5 s, so it is over just before this run ends.
    engine().runFor(0.55);
    EXPECT_FALSE(source->isPlaying()) << "double pitch halves a clip";
}

TEST_F(AudioTest, PlayOnceSoundsOverTheMainClipAndIsCounted) {
    source->Play();
    source->PlayOneShot("blip");
    source->PlayOneShot("blip");
    // The first number counts the calls made, the second the clips still sounding; only the second
    // falls again as clips end.
    EXPECT_EQ(source->playOnceCount(), 2);
    EXPECT_EQ(source->onceSounding(), 2);
    EXPECT_EQ(source->lastClipPlayed(), "blip");
    EXPECT_TRUE(source->isPlaying()) << "playing once leaves the main clip alone";
    // Long enough for the 0.25 s blips to end, yet well within the 1 s beep.
    engine().runFor(0.3);
    EXPECT_EQ(source->onceSounding(), 0);
    EXPECT_TRUE(source->isPlaying());

    source->PlayOneShot("blip");
    source->Stop();
    EXPECT_EQ(source->onceSounding(), 0) << "stop silences the clips played once too";
}

TEST_F(AudioTest, MissingClipWarnsOnceAndPlaysNothing) {
    source->clip = "no_such_sound";
    source->Play();
    source->Play();
    source->PlayOneShot("no_such_sound");
    EXPECT_FALSE(source->isPlaying());
    // The counters go up even though no clip was found, while the last clip played stays empty
    // because nothing sounded.
    EXPECT_EQ(source->playCount(), 2);
    EXPECT_EQ(source->playOnceCount(), 1);
    EXPECT_EQ(source->lastClipPlayed(), "");
    int warnings = 0;
    for (const auto& l : Log::recent())
        warnings += l.text.find("no_such_sound") != std::string::npos;
    // Three attempts at the same missing name, by both ways of playing, leave one warning.
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioTest, PlayOnAwakeAndHidingTheObjectStops) {
    SceneObject& o = engine().createObject("Music");
    // Hidden before the component is added, so the clip and playOnAwake can be set first. Showing
    // the object is then what starts the sound.
    o.setActive(false);
    auto* music = o.addComponent<AudioSource>();
    music->clip = "beep";
    music->loop = true;
    music->playOnAwake = true;
    EXPECT_FALSE(music->isPlaying());
    o.setActive(true);
    EXPECT_TRUE(music->isPlaying());
    o.setActive(false);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, SourceFromASceneFileLoadsItsClipFromTheSoundsFolder) {
    auto dir = std::filesystem::temp_directory_path() / "zk_audio_test_sounds";
    std::filesystem::create_directories(dir);
    writeWav(dir / "ding.wav", tone("ding", 0.5f, 8000));
    Engine& other = restart();
    // The system has to be in place before the scene loads, because playOnAwake starts the clip
    // then. No clip is added by hand: "ding" is found as ding.wav in this folder.
    AudioSystem::install(other, {.silent = true, .soundsDir = dir});
    other.registerScene("s", Json::parse(R"({"objects": [{"name": "Fx", "components": [
        {"type": "AudioSource", "fields": {"clip": "ding", "playOnAwake": true, "volume": 0.5}}]}]})"));
    other.loadScene("s");
    auto* fx = other.find("Fx")->getComponent<AudioSource>();
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->volume, 0.5f);
    EXPECT_TRUE(fx->isPlaying());
    other.runFor(0.6);
    EXPECT_FALSE(fx->isPlaying());
    std::filesystem::remove_all(dir);
}

TEST(WavTest, RoundTripsAndRejectsWhatItCannotRead) {
    auto file = std::filesystem::temp_directory_path() / "zk_wav_round_trip.wav";
    AudioClip c;
    c.sampleRate = 22050;
    c.channels = 2;
    // Includes both ends of the 16-bit range. Six interleaved samples in two channels make three
    // frames.
    c.samples = {0, -32768, 32767, 12, -5, 7};
    writeWav(file, c);
    AudioClip back = readWav(file);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.samples, c.samples);
    EXPECT_EQ(back.frameCount(), 3u);

    // A plain PCM WAV header takes 44 bytes, so cutting at 30 ends the file inside it. The second
    // throw covers a file that is not there at all.
    std::filesystem::resize_file(file, 30);
    EXPECT_THROW(readWav(file), std::runtime_error);
    std::filesystem::remove(file);
    EXPECT_THROW(readWav(file), std::runtime_error);
}

}  // namespace
}  // namespace zk

#include "content/audio/SoundSynth.h"

namespace zk {
namespace {

TEST(SoundSynthTest, EveryClipIsAudibleUnclippedAndLoopsAreSeamless) {
    for (const std::string& name : synthClipNames()) {
        AudioClip c = makeClip(name);
        ASSERT_GT(c.samples.size(), 100u) << name;
        EXPECT_EQ(c.sampleRate, kSynthRate);
        int peak = 0;
        // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t s : c.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name << " is too quiet";
        // The limit stays below the 16-bit maximum of 32767, which leaves some headroom.
        EXPECT_LE(peak, 29500) << name << " clips";
        if (name.ends_with("_loop")) {
            // At the loop point the last sample is followed directly by the first, so a large step
            // between them is heard as a click.
            int jump = std::abs(c.samples.front() - c.samples.back());
            EXPECT_LT(jump, 3000) << name << " clicks at its loop point";
        }
    }
    // An unknown name throws instead of giving back an empty clip.
    EXPECT_THROW(makeClip("kazoo"), std::invalid_argument);
}

TEST_F(AudioTest, ShippedClipsLoadByAssetId) {
    // No sounds folder is given, so the clips have to come from the default one.
    Engine& game = restart();
    auto& sys = AudioSystem::install(game, {.silent = true});
    for (const std::string& name : synthClipNames()) {
        const AudioClip* c = sys.clip(name);
        ASSERT_NE(c, nullptr) << name << " missing from assets/sounds (run zembrik-make-sounds)";
        // Synthesises each clip again and compares every sample. A change to the synth therefore
        // fails here until the sound files are made anew, and makeClip has to give the same
        // samples on each call.
        EXPECT_EQ(c->samples, makeClip(name).samples) << name << " is stale";
    }
}

}  // namespace
}  // namespace zk
