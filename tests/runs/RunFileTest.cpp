// Run files: what is written reads back the same; a file that was damaged, cut short, changed by
// hand or written by another version is refused whole with a message naming it and what is
// wrong; the file on disk is replaced in one step.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "runs/RunFile.h"
#include "tests/support/TempDir.h"

namespace zk::test {
namespace {

// A run with something in every field: headless frames of 1/60 s and a window's frames in
// whole microseconds, keys, both axes ramping, raw axes, buttons with their edges, tilt,
// clicks, checkpoints and poses.
zk::Run sampleRun() {
    zk::Run run;
    // Both aggregates are filled by position, so moving or inserting a field in either struct
    // shifts what these values land on. The hex number needs 48 bits: a field cut to 32 on its way
    // through the file would no longer compare equal.
    run.start = {"ZUV_bicycle_FullSuspension",
                 1,
                 20,
                 3,
                 2,
                 1,
                 1,
                 0xDEADBEEFCAFEull,
                 0.02,
                 0.0134,
                 1,
                 123.4567,
                 130.25};
    run.outcome = {RunEnd::Complete, 0, 98.76f, 2, 130, {12.5f, 3.25f, -40}, {0, 0.6f, 0, 0.8f}};
    // Declared outside the loop on purpose: held keys, held buttons, axes and tilt carry over from
    // frame to frame, and a branch below sets only what changes.
    RunFrame f;
    for (int i = 0; i < 900; ++i) {
        // From frame 300 the step varies between 16000 and 17499 microseconds; frame 300 gives
        // 11100 % 1500 = 600, so 0.0166 s.
        f.seconds = i < 300 ? 1.0 / 60.0 : (16'000 + (i * 37) % 1'500) / 1e6;
        InputFrame& in = f.input;
        // Edges last one frame, so they are cleared before each frame's changes; without this a
        // press would repeat in all later frames.
        in.keysDown = in.keysUp = 0;
        in.buttonsDown = in.buttonsUp = 0;
        // Toggles the key at frames 0, 97, 194 and so on. At 0 the bit goes on and shows in
        // keysDown; at 97 it goes off and keysDown is 0.
        if (i % 97 == 0) {
            in.keysHeld ^= std::uint64_t{1} << static_cast<int>(Key::N);
            in.keysDown = in.keysHeld;
        }
        // Climbs by 4/60 a frame, reaches 1 at frame 115 and is held there by the min; after frame
        // 159 the last value stays.
        if (i > 100 && i < 160) in.axes[0] = std::min(1.0f, (i - 100) * 4.0f / 60.0f);
        // A fraction with no exact binary form, so any rounding in the file format would show in
        // the exact frame comparison.
        if (i > 200) in.axes[1] = 1.0f / 1.112f;
        if (i > 500) in.rawAxes[0] = -0.35f;
        if (i == 600) in.buttonsDown = in.buttonsHeld = 0b100;
        if (i == 610) {
            in.buttonsUp = 0b100;
            in.buttonsHeld = 0;
        }
        if (i > 700) in.acceleration = {std::sin(i * 0.01f) * 0.5f, -0.9f, 0.1f};
        run.frames.push_back(f);
    }
    // Fewer than the 900 frames: a run may go on after its outcome, and the decoder must accept
    // that.
    run.outcome.frames = 880;
    // Two clicks share frame 40, so their order within a frame has to survive as well.
    run.clicks = {{0, "Canvas/GamePlay/Pause", true},
                  {40, "Canvas/Pause/Card/Resume", false},
                  {40, "x", true}};
    run.checkpoints = {10.5f, 22.25f, 61.0f};
    // One pose for every six frames, 900 / 6 = 150.
    for (int i = 0; i < 150; ++i) {
        Quat q = Quat::euler(0, float(i) * 2.4f, float(i % 7));
        run.poses.push_back({{i * 0.731f, 2.0f + std::sin(float(i)), -i * 0.377f}, q});
    }
    return run;
}

TEST(RunFile, ARunReadsBackAsItWasWrittenWithPosesToAMillimetre) {
    const zk::Run run = sampleRun();
    std::string error;
    auto back = decodeRun(encodeRun(run), "sample", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->start, run.start);
    EXPECT_EQ(back->outcome, run.outcome);
    ASSERT_EQ(back->frames.size(), run.frames.size());
    // Stops at the first frame that differs, since a slip in decoding would often spoil the frames
    // after it too.
    for (std::size_t i = 0; i < run.frames.size(); ++i)
        ASSERT_EQ(back->frames[i], run.frames[i]) << "frame " << i;
    EXPECT_EQ(back->clicks, run.clicks);
    EXPECT_EQ(back->checkpoints, run.checkpoints);
    ASSERT_EQ(back->poses.size(), run.poses.size());
    for (std::size_t i = 0; i < run.poses.size(); ++i) {
        EXPECT_LE((back->poses[i].position - run.poses[i].position).length(), 0.001f) << i;
        // q and -q are the same rotation, hence the absolute value of the dot product. It is the
        // cosine of half the angle between the two, so 0.99999 allows about half a degree.
        const Quat &a = back->poses[i].rotation, &b = run.poses[i].rotation;
        EXPECT_GT(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 0.99999f) << i;
    }
}

TEST(RunFile, FramesThatRepeatTakeNoRoomOfTheirOwn) {
    // Two minutes at 60 frames a second, pedalling throughout, steering now and then: the frames
    // that change nothing cost nothing, so the file stays at a few hundred bytes.
    zk::Run run = sampleRun();
    // 7200 frames replace the sample's 900; its outcome at frame 880 still lies inside the run.
    run.frames.assign(7200, RunFrame{1.0 / 60.0, {}});
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
        run.frames[i].input.axes[1] = 1;
        // Twelve ramps, one every 600 frames, each climbing from 0 to 29/30 and dropping back to 0
        // on the frame after.
        if (i % 600 < 30) run.frames[i].input.axes[0] = (i % 600) / 30.0f;
    }
    run.clicks.clear();
    run.poses.clear();
    const std::string bytes = encodeRun(run);
    // The limit is 4520 bytes: 360 ramp frames at 12 bytes, and 200 for the rest. Even one byte
    // for each of the 7200 frames would exceed it.
    EXPECT_LT(bytes.size(), 12u * 30 * 12 + 200) << "bytes for 12 steering ramps";
    std::string error;
    auto back = decodeRun(bytes, "long", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->frames, run.frames);
}

TEST(RunFile, AnyChangedByteIsRefusedWithTheFileNamed) {
    const std::string bytes = encodeRun(sampleRun());
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        std::string changed = bytes;
        // XOR with a nonzero mask flips bits whatever the byte held, so the copy is sure to differ
        // from the original.
        changed[at] = static_cast<char>(changed[at] ^ 0x24);
        std::string error;
        EXPECT_FALSE(decodeRun(changed, "best.zkrun", error)) << "byte " << at;
        // rfind from position 0 can match only at the start: the message must begin with the name
        // given to decodeRun.
        EXPECT_EQ(error.rfind("run file 'best.zkrun': ", 0), 0u) << error;
    }
}

TEST(RunFile, AFileCutShortAnywhereIsRefused) {
    const std::string bytes = encodeRun(sampleRun());
    // Begins with n = 0, the empty file.
    for (std::size_t n = 0; n < bytes.size(); n += 5) {
        std::string error;
        EXPECT_FALSE(decodeRun(std::string_view(bytes).substr(0, n), "cut", error)) << n;
        // Either message will do, because a very short piece may end before it can be recognised
        // as a run file.
        EXPECT_TRUE(error.find("truncated") != std::string::npos ||
                    error.find("not a run file") != std::string::npos)
            << n << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(decodeRun(bytes + "x", "long", error));
    EXPECT_NE(error.find("1 bytes after the checksum"), std::string::npos) << error;
}

// Rewrites the checksum after a change, as a hand edit that knows the format would.
std::string resealed(std::string bytes) {
    // The last four bytes are the checksum and are left out of the sum. The input must hold at
    // least four bytes, or the subtraction wraps round.
    const std::uint32_t c = crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<char>((c >> (8 * i)) & 0xff);
    return bytes;
}

TEST(RunFile, AnotherVersionIsRefusedByItsNumber) {
    std::string bytes = encodeRun(sampleRun());
    // Byte 4 holds the version. The checksum is renewed afterwards, so the refusal must come from
    // the version itself.
    bytes[4] = 2;
    std::string error;
    EXPECT_FALSE(decodeRun(resealed(bytes), "old", error));
    EXPECT_NE(error.find("format version 2; this game reads version 1"), std::string::npos)
        << error;
}

TEST(RunFile, AFieldOutOfItsRangeIsRefusedByName) {
    // NaN compares false with every bound, so a check written as "below the least or above the
    // greatest" would let it through.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::function<void(zk::Run&)> change;
        const char* says;
    };
    const std::vector<Case> cases = {
        {[](zk::Run& r) { r.start.mode = 0; }, "the mode 0 is outside 1 to 3"},
        {[](zk::Run& r) { r.start.level = 0; }, "the level 0 is outside"},
        {[](zk::Run& r) { r.start.controls = 2; }, "the steering 2 is outside"},
        {[](zk::Run& r) { r.start.scene.clear(); }, "the scene's name is empty"},
        {[](zk::Run& r) { r.start.fixedStep = 0; }, "the fixed step"},
        {[](zk::Run& r) { r.start.gameTime = -1; }, "a clock reads below 0"},
        {[](zk::Run& r) { r.outcome.stars = 4; }, "the stars 4"},
        {[](zk::Run& r) { r.outcome.seconds = nan; }, "the level time is not a finite number"},
        {[](zk::Run& r) { r.outcome.frames = 5000; }, "the outcome lies after the last frame"},
        {[](zk::Run& r) { r.frames[3].seconds = -0.5; }, "duration outside 0 to 10 s of frame 3"},
        {[](zk::Run& r) { r.frames[8].input.axes[0] = 1.5f; },
         "an axis outside -1 to 1 of frame 8"},
        {[](zk::Run& r) { r.frames[9].input.acceleration.x = nan; }, "the tilt is not a finite"},
        {[](zk::Run& r) { r.frames[2].input.keysHeld |= 1; }, "unknown keys of frame 2"},
        {[](zk::Run& r) { r.frames[2].input.buttonsHeld = 0x80; }, "unknown buttons of frame 2"},
        {[](zk::Run& r) {
             // Frame 950 is past the 900 frames, and as the last entry it keeps the clicks in
             // frame order.
             r.clicks.push_back({950, "late"});
         },
         "a click lies after the last frame"},
        {[](zk::Run& r) { r.clicks[0].path.assign(2000, 'a'); }, "a click's widget 2000 is more"},
        {[](zk::Run& r) {
             // A quaternion of length zero cannot be normalised into a rotation.
             r.poses[4].rotation = {0, 0, 0, 0};
         },
         "ghost pose 4 has no rotation"},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, so that one bad field cannot hide behind an earlier one.
        zk::Run run = sampleRun();
        c.change(run);
        std::string error;
        // encodeRun writes the bad value under a matching checksum, which leaves the range check
        // in decodeRun to find it.
        EXPECT_FALSE(decodeRun(encodeRun(run), "edited", error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(RunFile, WritingReplacesTheFileWholeAndLeavesNothingBeside) {
    TempDir dir;
    const auto file = dir.path() / "best-career-1.zkrun";
    zk::Run first = sampleRun();
    zk::Run second = sampleRun();
    // The only difference between the two runs, so reading 50 proves that the second write won.
    second.outcome.seconds = 50;
    std::string error;
    ASSERT_TRUE(writeRunFile(file, first, error)) << error;
    ASSERT_TRUE(writeRunFile(file, second, error)) << error;
    auto back = readRunFile(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->outcome.seconds, 50);
    // A count of 1 shows that neither write left a temporary file in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    // The folder "no" does not exist, so the write must fail with the path in its message instead
    // of creating it.
    EXPECT_FALSE(writeRunFile(dir.path() / "no" / "such.zkrun", first, error));
    EXPECT_NE(error.find("no/such.zkrun"), std::string::npos) << error;
    EXPECT_FALSE(readRunFile(dir.path(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace zk::test
