/*
 * Turns a Run into one checksummed byte string and back, and saves or loads that string as a file.
 * Writing goes from writeRunFile through encodeRun and writeBody into a Writer. Reading goes from
 * readRunFile through decodeRun, which checks version, length and checksum before readBody takes
 * the fields from a Reader. Both directions must keep the same field order, since the bytes carry
 * no tags, and form the same predictions, since frames and poses are stored as differences. Bad
 * content travels as a Malformed exception inside and leaves as an empty optional with an error
 * text.
 */
#include "runs/RunFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/core/Compat.h"

namespace zk {
namespace {

constexpr std::string_view kMagic = "ZKRN";
// 12 bytes. With the 4 of the checksum the smallest length is 16, which decodeRun asks for before
// it reads a field.
constexpr std::size_t kPreamble = 4 + 2 + 2 + 4;  // magic, version, reserved, body size
constexpr std::size_t kMaxText = 1024;

// Which fields of a frame changed from the frame before, one bit each.
enum FrameField : std::uint32_t {
    // The bit positions are part of the file format, so moving one needs a new kRunFormatVersion.
    // The values follow the mask in the order of writeFrame's statements, not in bit order:
    // kSecondsMicros has the highest bit but is written ahead of the keys.
    kSecondsBits = 1u << 0,  // the duration's double, as bits
    kKeysHeld = 1u << 1,
    kKeysDown = 1u << 2,
    kKeysUp = 1u << 3,
    kAxis0 = 1u << 4,
    kAxis1 = 1u << 5,
    kRaw0 = 1u << 6,
    kRaw1 = 1u << 7,
    kButtonsHeld = 1u << 8,
    kButtonsDown = 1u << 9,
    kButtonsUp = 1u << 10,
    kAccelX = 1u << 11,
    kAccelY = 1u << 12,
    kAccelZ = 1u << 13,
    kSecondsMicros = 1u << 14,  // the duration in whole microseconds, as a change
    // Equals 0x7fff, the 15 bits above. A new field needs a bit of its own and this shift raised,
    // or readFrame refuses the mask as unknown.
    kAllFields = (1u << 15) - 1,
};

// Folds the sign into the lowest bit so that small negative numbers stay short as a varint: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it -1 would have all 64 bits set and take ten bytes.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
    // The low bit tells the sign: for 5 the shift gives 2, and the xor with -1 turns that into -3.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}
// Values are compared and differenced as bits, because == takes 0.0 and -0.0 for equal and never
// matches a NaN.
std::uint32_t bitsOf(float f) {
    return bitCast<std::uint32_t>(f);
}
std::uint64_t bitsOf(double d) {
    return bitCast<std::uint64_t>(d);
}
// Whole microseconds, when the duration is exactly that (a window's frame times are kept so).
std::optional<std::int64_t> micros(double seconds) {
    // The negated range also turns away NaN. Below 1e6 s the product stays within 1e12, far inside
    // 64 bits.
    if (!(seconds >= 0 && seconds < 1e6)) return std::nullopt;
    auto us = static_cast<std::int64_t>(std::llround(seconds * 1e6));
    // Dividing back shows whether anything was lost: 0.016667 returns as itself and gives 16667,
    // while 1/60 also rounds to 16667 but does not come back, so it is kept as bits.
    if (static_cast<double>(us) / 1e6 != seconds) return std::nullopt;
    return us;
}

// Appends to a string, fixed-width numbers low byte first whatever the machine's own order:
// u16(0x0102) gives the bytes 02 01. It checks no limits; those are the Reader's.
class Writer {
  public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) {
        u8(v & 0xff);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8((v >> (8 * i)) & 0xff);
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            u8((v >> (8 * i)) & 0xff);
    }
    void f32(float v) { u32(bitsOf(v)); }
    void f64(double v) { u64(bitsOf(v)); }
    // Seven bits to a byte, lowest first, with the top bit set while more follow. 300 gives AC 02:
    // its low seven bits, 0x2C, with the mark, then the remaining 2.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    void sint(std::int64_t v) { varint(zigzag(v)); }
    void text(std::string_view s) {
        varint(s.size());
        out_.append(s);
    }
    // Mutable, so that encodeRun can append raw bytes, take the checksum of what is there so far
    // and finally move the string out.
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Thrown from any depth of the reading code and caught in decodeRun, so the functions between need
// no error returns. The message ends up in the error text after the file's name.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes a view from front to back. It owns nothing, so the bytes must outlive it, while the
// strings it returns are copies. Each call's `what` names the item in the message when it is cut
// off or invalid.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}
    std::size_t left() const { return in_.size() - at_; }
    std::uint8_t u8(const char* what) {
        need(1, what);
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    std::uint32_t u32(const char* what) {
        need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(static_cast<std::uint8_t>(in_[at_++])) << (8 * i);
        return v;
    }
    std::uint64_t u64(const char* what) {
        need(8, what);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(static_cast<std::uint8_t>(in_[at_++])) << (8 * i);
        return v;
    }
    float f32(const char* what) { return finite(bitCast<float>(u32(what)), what); }
    double f64(const char* what) { return finite(bitCast<double>(u64(what)), what); }
    std::uint64_t varint(const char* what) {
        std::uint64_t v = 0;
        // Ten rounds, shifts 0 to 63, cover 64 bits; a tenth byte that still announces another is
        // refused, so damaged data cannot keep the loop going. AC 02 reads as 0x2C + (2 << 7) =
        // 300.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = u8(what);
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        throw Malformed(std::string(what) + " is not a number");
    }
    std::int64_t sint(const char* what) { return unzigzag(varint(what)); }
    std::int64_t sint(const char* what, std::int64_t lo, std::int64_t hi) {
        std::int64_t v = sint(what);
        if (v < lo || v > hi) {
            throw Malformed(std::string(what) + " " + std::to_string(v) + " is outside " +
                            std::to_string(lo) + " to " + std::to_string(hi));
        }
        return v;
    }
    // Holds a length to its limit before a caller allocates or loops by it.
    std::uint64_t count(const char* what, std::uint64_t max) {
        std::uint64_t n = varint(what);
        if (n > max) {
            throw Malformed(std::string(what) + " " + std::to_string(n) + " is more than " +
                            std::to_string(max));
        }
        return n;
    }
    std::string text(const char* what) {
        std::uint64_t n = count(what, kMaxText);
        need(n, what);
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }

  private:
    void need(std::size_t n, const char* what) const {
        // Compared with what is left rather than as at_ + n, which could wrap for a huge n.
        if (left() < n) throw Malformed(std::string("the file ends inside ") + what);
    }
    template <class F>
    static F finite(F v, const char* what) {
        if (!std::isfinite(v)) throw Malformed(std::string(what) + " is not a finite number");
        return v;
    }
    std::string_view in_;
    std::size_t at_ = 0;
};

void check(bool ok, const std::string& what) {
    if (!ok) throw Malformed(what);
}

// --- Frames: the fields that changed, and runs of frames equal to the one before ---

// An axis or the tilt goes on as it went: a changed value is kept as its bits against the value
// the last two frames point to, which for a steady movement shares most of its bits.
float predicted(float before, float twoBefore) {
    // Goes one equal step further: after 0.25 and 0.5 comes 0.75. Near the float limits the step
    // can overflow to infinity, and then the last value serves. Writer and reader must compute
    // this identically, because only the difference from it is stored.
    const float p = before + (before - twoBefore);
    return std::isfinite(p) ? p : before;
}

void writeFrame(Writer& w, const RunFrame& f, const RunFrame& prev, const RunFrame& prev2) {
    std::uint32_t mask = 0;
    const InputFrame &a = f.input, &b = prev.input;
    const auto us = micros(f.seconds), prevUs = micros(prev.seconds);
    // At most one of the two duration bits is set. Whole microseconds are preferred, as their
    // changes are small numbers; other durations go as the xor of their bits.
    if (bitsOf(f.seconds) != bitsOf(prev.seconds)) mask |= us ? kSecondsMicros : kSecondsBits;
    if (a.keysHeld != b.keysHeld) mask |= kKeysHeld;
    if (a.keysDown != b.keysDown) mask |= kKeysDown;
    if (a.keysUp != b.keysUp) mask |= kKeysUp;
    if (bitsOf(a.axes[0]) != bitsOf(b.axes[0])) mask |= kAxis0;
    if (bitsOf(a.axes[1]) != bitsOf(b.axes[1])) mask |= kAxis1;
    if (bitsOf(a.rawAxes[0]) != bitsOf(b.rawAxes[0])) mask |= kRaw0;
    if (bitsOf(a.rawAxes[1]) != bitsOf(b.rawAxes[1])) mask |= kRaw1;
    if (a.buttonsHeld != b.buttonsHeld) mask |= kButtonsHeld;
    if (a.buttonsDown != b.buttonsDown) mask |= kButtonsDown;
    if (a.buttonsUp != b.buttonsUp) mask |= kButtonsUp;
    if (bitsOf(a.acceleration.x) != bitsOf(b.acceleration.x)) mask |= kAccelX;
    if (bitsOf(a.acceleration.y) != bitsOf(b.acceleration.y)) mask |= kAccelY;
    if (bitsOf(a.acceleration.z) != bitsOf(b.acceleration.z)) mask |= kAccelZ;
    // An empty mask must not occur here, because readFrames takes it as the end of the list. A
    // field that makes two frames unequal therefore needs a test above, or a frame that differs
    // only there would end the list early.
    w.varint(mask);
    if (mask & kSecondsBits) w.varint(bitsOf(f.seconds) ^ bitsOf(prev.seconds));
    // A previous duration without whole microseconds counts as 0, and readFrame does the same.
    // After 0.016 the duration 0.016667 is written as 667, after 1/60 as 16667.
    if (mask & kSecondsMicros) w.sint(*us - prevUs.value_or(0));
    if (mask & kKeysHeld) w.varint(a.keysHeld ^ b.keysHeld);
    if (mask & kKeysDown) w.varint(a.keysDown ^ b.keysDown);
    if (mask & kKeysUp) w.varint(a.keysUp ^ b.keysUp);
    const InputFrame& c = prev2.input;
    auto floatField = [&](std::uint32_t bit, float now, float before, float twoBefore) {
        // Whether a value is written depends on the frame before, but what is written is the xor
        // with the prediction. An axis that stops costs nothing, and one that goes on from 0.25
        // and 0.5 to exactly 0.75 costs a single zero byte.
        if (mask & bit) w.varint(bitsOf(now) ^ bitsOf(predicted(before, twoBefore)));
    };
    floatField(kAxis0, a.axes[0], b.axes[0], c.axes[0]);
    floatField(kAxis1, a.axes[1], b.axes[1], c.axes[1]);
    floatField(kRaw0, a.rawAxes[0], b.rawAxes[0], c.rawAxes[0]);
    floatField(kRaw1, a.rawAxes[1], b.rawAxes[1], c.rawAxes[1]);
    if (mask & kButtonsHeld) w.u8(a.buttonsHeld ^ b.buttonsHeld);
    if (mask & kButtonsDown) w.u8(a.buttonsDown ^ b.buttonsDown);
    if (mask & kButtonsUp) w.u8(a.buttonsUp ^ b.buttonsUp);
    floatField(kAccelX, a.acceleration.x, b.acceleration.x, c.acceleration.x);
    floatField(kAccelY, a.acceleration.y, b.acceleration.y, c.acceleration.y);
    floatField(kAccelZ, a.acceleration.z, b.acceleration.z, c.acceleration.z);
}

void writeFrames(Writer& w, const std::vector<RunFrame>& frames) {
    w.varint(frames.size());
    // Stands in for the frames before the first, so a recording that opens with default frames
    // starts with a run of equal ones. readFrames begins from the same default.
    const RunFrame none;
    std::uint64_t same = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const RunFrame& f = frames[i];
        const RunFrame& prev = i > 0 ? frames[i - 1] : none;
        // Equal frames are only counted, and the count goes out ahead of the next changed frame.
        // Frames A A A B B, with A unlike the default, become 5, 0, A, 2, B, 1, 0.
        if (f == prev && bitsOf(f.seconds) == bitsOf(prev.seconds)) {
            ++same;
            continue;
        }
        w.varint(same);
        writeFrame(w, f, prev, i > 1 ? frames[i - 2] : none);
        same = 0;
    }
    // The last run is written even when it is 0, because the reader expects a count before every
    // mask, the closing 0 included.
    w.varint(same);
    w.varint(0);
}

float changedFloat(Reader& r, float before, float twoBefore, const char* what) {
    auto v = static_cast<std::uint32_t>(r.varint(what));
    // The same prediction xored with the stored difference restores the exact bits. Any pattern
    // can come out of damaged data, hence the check for a finite value.
    float f = bitCast<float>(bitsOf(predicted(before, twoBefore)) ^ v);
    check(std::isfinite(f), std::string(what) + " is not a finite number");
    return f;
}

// On entry `f` is a copy of the previous frame, so an unmentioned field keeps its value and a
// changed one still holds its old value when the prediction needs it. `c` is the input of the
// frame before that. The reads must stay in writeFrame's order.
void readFrame(Reader& r, std::uint64_t mask, RunFrame& f, const InputFrame& c, std::size_t index) {
    const std::string at = " of frame " + std::to_string(index);
    check((mask & ~std::uint64_t{kAllFields}) == 0, "unknown fields" + at);
    check(!((mask & kSecondsBits) && (mask & kSecondsMicros)), "two durations" + at);
    InputFrame& a = f.input;
    if (mask & kSecondsBits)
        f.seconds = bitCast<double>(bitsOf(f.seconds) ^ r.varint("a frame's duration"));
    if (mask & kSecondsMicros) {
        // Mirrors the writer: a previous duration that is not whole microseconds counts as 0.
        std::int64_t us = micros(f.seconds).value_or(0) + r.sint("a frame's duration");
        check(us >= 0, "a negative duration" + at);
        f.seconds = static_cast<double>(us) / 1e6;
    }
    check(std::isfinite(f.seconds) && f.seconds >= 0 && f.seconds <= 10,
          "a frame duration outside 0 to 10 s" + at);
    if (mask & kKeysHeld) a.keysHeld ^= r.varint("the keys held");
    if (mask & kKeysDown) a.keysDown ^= r.varint("the keys gone down");
    if (mask & kKeysUp) a.keysUp ^= r.varint("the keys gone up");
    // Sets bits 1 to Key::Count - 1 and leaves bit 0 out: a Count of 5 would give 0x1e. The shift
    // needs a Count from 1 to 64.
    constexpr std::uint64_t knownKeys =
        (~std::uint64_t{0} >> (64 - static_cast<int>(Key::Count))) & ~std::uint64_t{1};
    // Checked after the xor, since the stored difference alone does not tell which keys result.
    check(((a.keysHeld | a.keysDown | a.keysUp) & ~knownKeys) == 0, "unknown keys" + at);
    if (mask & kAxis0) a.axes[0] = changedFloat(r, a.axes[0], c.axes[0], "an axis");
    if (mask & kAxis1) a.axes[1] = changedFloat(r, a.axes[1], c.axes[1], "an axis");
    if (mask & kRaw0) a.rawAxes[0] = changedFloat(r, a.rawAxes[0], c.rawAxes[0], "an axis");
    if (mask & kRaw1) a.rawAxes[1] = changedFloat(r, a.rawAxes[1], c.rawAxes[1], "an axis");
    for (float v : a.axes)
        check(v >= -1 && v <= 1, "an axis outside -1 to 1" + at);
    for (float v : a.rawAxes)
        check(v >= -1 && v <= 1, "an axis outside -1 to 1" + at);
    if (mask & kButtonsHeld) a.buttonsHeld ^= r.u8("the buttons held");
    if (mask & kButtonsDown) a.buttonsDown ^= r.u8("the buttons gone down");
    if (mask & kButtonsUp) a.buttonsUp ^= r.u8("the buttons gone up");
    constexpr unsigned knownButtons = (1u << InputFrame::buttonNames.size()) - 1;
    check(((a.buttonsHeld | a.buttonsDown | a.buttonsUp) & ~knownButtons) == 0,
          "unknown buttons" + at);
    if (mask & kAccelX)
        a.acceleration.x = changedFloat(r, a.acceleration.x, c.acceleration.x, "the tilt");
    if (mask & kAccelY)
        a.acceleration.y = changedFloat(r, a.acceleration.y, c.acceleration.y, "the tilt");
    if (mask & kAccelZ)
        a.acceleration.z = changedFloat(r, a.acceleration.z, c.acceleration.z, "the tilt");
}

void readFrames(Reader& r, std::vector<RunFrame>& frames) {
    const std::uint64_t n = r.count("the number of frames", kRunMaxFrames);
    // Each frame record takes a byte at least, so a count cannot reserve more than the file.
    frames.reserve(std::min<std::uint64_t>(n, r.left() * 64));
    RunFrame prev;
    for (;;) {
        // The limit is the number of frames still owed, so a run cannot grow the list past n. The
        // subtraction cannot wrap, because no step lets the list exceed n.
        std::uint64_t same = r.count("a run of equal frames", n - frames.size());
        frames.insert(frames.end(), same, prev);
        std::uint64_t mask = r.varint("a frame's fields");
        if (mask == 0) break;
        check(frames.size() < n, "more frames than the file says");
        RunFrame f = prev;
        // Chosen by the same rule as in writeFrames, which takes the default frame when fewer than
        // two came before. Another choice here would shift every prediction.
        const InputFrame twoBefore =
            frames.size() > 1 ? frames[frames.size() - 2].input : RunFrame{}.input;
        readFrame(r, mask, f, twoBefore, frames.size());
        frames.push_back(f);
        prev = f;
    }
    // An early end mark leaves the list short, which would go unnoticed without this.
    check(frames.size() == n, "the file says " + std::to_string(n) + " frames and holds " +
                                  std::to_string(frames.size()));
}

// --- Poses: millimetres and quaternion components in 1/32767, each as a change ---

constexpr float kQuatScale = 32767.0f;

// A position of 1.25 m becomes 1250 and a component of 1.0 becomes 32767. Rounding loses up to
// half a step, so poses come back close, not exact, unlike the frames' floats.
std::array<std::int64_t, 7> quantised(const RunPose& p) {
    return {
        std::llround(double(p.position.x) * 1000.0), std::llround(double(p.position.y) * 1000.0),
        std::llround(double(p.position.z) * 1000.0), std::lround(p.rotation.x * kQuatScale),
        std::lround(p.rotation.y * kQuatScale),      std::lround(p.rotation.z * kQuatScale),
        std::lround(p.rotation.w * kQuatScale)};
}

// Each value against where the two poses before it point (a bike at a steady speed moves as
// far as it moved last time).
void writePoses(Writer& w, const std::vector<RunPose>& poses) {
    // Predictions use the rounded integers, which the reader has too, so rounding errors do not
    // add up along the path. Positions 1000, 1100, 1200 are written as 1000, -900 and 0: the third
    // lies just where the first two point.
    w.varint(poses.size());
    std::array<std::int64_t, 7> prev{}, prev2{};
    for (const RunPose& p : poses) {
        auto q = quantised(p);
        for (std::size_t i = 0; i < q.size(); ++i)
            w.sint(q[i] - (2 * prev[i] - prev2[i]));
        prev2 = prev;
        prev = q;
    }
}

void readPoses(Reader& r, std::vector<RunPose>& poses) {
    const std::uint64_t n = r.count("the number of ghost poses", kRunMaxPoses);
    // Seven numbers of a byte or more make a pose, so a false count cannot reserve more than the
    // remaining bytes could hold.
    poses.reserve(std::min<std::uint64_t>(n, r.left() / 7));
    std::array<std::int64_t, 7> q{}, prev{}, prev2{};
    constexpr std::int64_t kMaxMetres = 1'000'000'000;  // a million kilometres, in millimetres
    for (std::uint64_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < q.size(); ++k) {
            // Earlier values lie within one kMaxMetres of 0, so the prediction lies within three,
            // and a difference of up to four reaches every allowed value. These bounds also keep
            // the sum far from 64-bit overflow.
            q[k] = 2 * prev[k] - prev2[k] + r.sint("a ghost pose", -4 * kMaxMetres, 4 * kMaxMetres);
            // The first three values are the position, the rest the rotation. One step above the
            // scale leaves room for a component that rounds slightly over 1.
            const std::int64_t bound = k < 3 ? kMaxMetres : std::int64_t(kQuatScale) + 1;
            check(q[k] >= -bound && q[k] <= bound,
                  "ghost pose " + std::to_string(i) + " is out of range");
        }
        prev2 = prev;
        prev = q;
        RunPose p;
        p.position = {float(q[0] / 1000.0), float(q[1] / 1000.0), float(q[2] / 1000.0)};
        Quat rot{float(q[3]) / kQuatScale, float(q[4]) / kQuatScale, float(q[5]) / kQuatScale,
                 float(q[6]) / kQuatScale};
        const float len = std::sqrt(rot.x * rot.x + rot.y * rot.y + rot.z * rot.z + rot.w * rot.w);
        // Rounded components no longer have length 1 exactly, so they are scaled back to it; a
        // length near 0 would make that division meaningless.
        check(len > 0.5f, "ghost pose " + std::to_string(i) + " has no rotation");
        p.rotation = {rot.x / len, rot.y / len, rot.z / len, rot.w / len};
        poses.push_back(p);
    }
}

// The ranges are enforced in readBody, so the run must keep them already: level 1 to 999, bike 0
// to 63, 0 to 3 stars and so on.
void writeBody(Writer& w, const Run& run) {
    const RunStart& s = run.start;
    w.text(s.scene);
    w.sint(s.mode);
    w.sint(s.level);
    w.sint(s.bike);
    w.sint(s.handlebar);
    w.sint(s.rider);
    w.sint(s.controls);
    w.u64(s.seed);
    w.f64(s.fixedStep);
    w.f64(s.accumulator);
    w.f64(s.timeScale);
    w.f64(s.gameTime);
    w.f64(s.unscaledTime);
    const RunOutcome& o = run.outcome;
    w.u8(static_cast<std::uint8_t>(o.end));
    w.varint(o.frames);
    w.f32(o.seconds);
    w.sint(o.stars);
    w.sint(o.coins);
    for (float v : {o.position.x, o.position.y, o.position.z, o.rotation.x, o.rotation.y,
                    o.rotation.z, o.rotation.w})
        w.f32(v);
    writeFrames(w, run.frames);
    w.varint(run.clicks.size());
    std::uint32_t lastFrame = 0;
    for (const RunClick& c : run.clicks) {
        // Packs three things into one number: the frames since the last click, two bits of kind
        // and one for beforeFrame. Five frames on, kind 1, before the frame gives 40 + 2 + 1 = 43.
        // Clicks must be in frame order, or the unsigned difference wraps.
        w.varint(std::uint64_t(c.frame - lastFrame) << 3 |
                 std::uint64_t(static_cast<std::uint8_t>(c.kind)) << 1 | (c.beforeFrame ? 1 : 0));
        w.text(c.path);
        lastFrame = c.frame;
    }
    w.varint(run.checkpoints.size());
    for (float t : run.checkpoints)
        w.f32(t);
    writePoses(w, run.poses);
}

Run readBody(Reader& r) {
    Run run;
    RunStart& s = run.start;
    s.scene = r.text("the scene's name");
    check(!s.scene.empty(), "the scene's name is empty");
    s.mode = int(r.sint("the mode", 1, 3));
    s.level = int(r.sint("the level", 1, 999));
    s.bike = int(r.sint("the bike", 0, 63));
    s.handlebar = int(r.sint("the handlebar", 0, 63));
    s.rider = int(r.sint("the rider's look", 0, 63));
    s.controls = int(r.sint("the steering", 0, 1));
    s.seed = r.u64("the seed");
    s.fixedStep = r.f64("the fixed step");
    check(s.fixedStep > 0 && s.fixedStep <= 1, "the fixed step is outside 0 to 1 s");
    s.accumulator = r.f64("the clock's gathered time");
    check(s.accumulator >= 0 && s.accumulator <= 1,
          "the clock's gathered time is outside 0 to 1 s");
    s.timeScale = r.f64("the time scale");
    check(s.timeScale >= 0 && s.timeScale <= 100, "the time scale is outside 0 to 100");
    s.gameTime = r.f64("the game time");
    s.unscaledTime = r.f64("the wall time");
    check(s.gameTime >= 0 && s.unscaledTime >= 0, "a clock reads below 0");
    RunOutcome& o = run.outcome;
    std::uint8_t end = r.u8("the outcome");
    // Checked before the cast, so the enum cannot take a value that it does not name.
    check(end <= static_cast<std::uint8_t>(RunEnd::Failed), "the outcome is unknown");
    o.end = static_cast<RunEnd>(end);
    o.frames = static_cast<std::uint32_t>(r.count("the outcome's frame", kRunMaxFrames));
    o.seconds = r.f32("the level time");
    o.stars = int(r.sint("the stars", 0, 3));
    o.coins = int(r.sint("the coins", 0, INT32_MAX));
    float v[7];
    for (float& f : v)
        f = r.f32("the final pose");
    o.position = {v[0], v[1], v[2]};
    o.rotation = {v[3], v[4], v[5], v[6]};
    readFrames(r, run.frames);
    // Here the frame count itself is allowed, while a click below must name an existing frame and
    // so stays under it. Both checks need the frames to be read first.
    check(o.frames <= run.frames.size(), "the outcome lies after the last frame");
    const std::uint64_t clicks = r.count("the number of clicks", kRunMaxClicks);
    std::uint64_t frame = 0;
    for (std::uint64_t i = 0; i < clicks; ++i) {
        const std::uint64_t at = r.count("a click's frame", std::uint64_t{kRunMaxFrames} << 3 | 7);
        // Undoes writeBody's packing: 43 gives 5 frames, kind 1 and a set beforeFrame.
        frame += at >> 3;
        check(frame < run.frames.size(), "a click lies after the last frame");
        const auto kind = static_cast<std::uint8_t>((at >> 1) & 3);
        check(kind <= static_cast<std::uint8_t>(RunClick::Kind::Release), "a click of no kind");
        run.clicks.push_back({static_cast<std::uint32_t>(frame), r.text("a click's widget"),
                              (at & 1) != 0, static_cast<RunClick::Kind>(kind)});
    }
    const std::uint64_t checkpoints = r.count("the number of checkpoints", 10'000);
    for (std::uint64_t i = 0; i < checkpoints; ++i)
        run.checkpoints.push_back(r.f32("a checkpoint's time"));
    readPoses(r, run.poses);
    // Leftover bytes mean that writer and reader disagree about the layout, even though the
    // checksum matched.
    check(r.left() == 0, std::to_string(r.left()) + " bytes follow the run");
    return run;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    // Built once, on the first call: entry i is the remainder of the single byte i after eight
    // shifts, which lets the loop below take a byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    // The cast keeps a char above 127 from being sign-extended into the upper bits. Empty input
    // gives 0, as the two inversions cancel.
    for (char ch : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string describe(const RunOutcome& o) {
    // Even the largest float, 39 digits before the point, leaves the sentence near 100 characters,
    // so it fits.
    char text[128];
    switch (o.end) {
        case RunEnd::Complete:
            std::snprintf(text, sizeof text, "level complete in %.2f s, %d star%s, %d coins",
                          double(o.seconds), o.stars, o.stars == 1 ? "" : "s", o.coins);
            return text;
        case RunEnd::Failed:
            std::snprintf(text, sizeof text, "level failed at %.2f s", double(o.seconds));
            return text;
        case RunEnd::None:
            break;
    }
    return "no outcome";
}

std::string encodeRun(const Run& run) {
    // Built apart from the rest because its size has to stand in front of it.
    Writer body;
    writeBody(body, run);
    Writer w;
    w.bytes().append(kMagic);
    w.u16(kRunFormatVersion);
    w.u16(0);
    w.u32(static_cast<std::uint32_t>(body.bytes().size()));
    w.bytes().append(body.bytes());
    // Covers everything so far, preamble included, so a change to the version or the size is
    // noticed as well.
    w.u32(crc32(w.bytes()));
    // bytes() returns a reference, so without the move the whole string would be copied.
    return std::move(w.bytes());
}

std::optional<Run> decodeRun(std::string_view bytes, std::string_view name, std::string& error) {
    auto refuse = [&](const std::string& what) -> std::optional<Run> {
        error = "run file '" + std::string(name) + "': " + what;
        return std::nullopt;
    };
    // The second test only picks the message: a short file that starts with the magic was cut off,
    // anything else is no run file.
    if (bytes.size() < kPreamble + 4 || bytes.substr(0, 4) != kMagic) {
        if (bytes.size() >= 4 && bytes.substr(0, 4) == kMagic)
            return refuse("truncated: " + std::to_string(bytes.size()) + " bytes");
        return refuse("not a run file");
    }
    // Spans the 8 bytes after the magic. The length test above vouches for them, so these reads,
    // which stand outside the try, cannot run out of data.
    Reader pre(bytes.substr(4, kPreamble - 4));
    const std::uint32_t v = pre.u8("the version") | (std::uint32_t(pre.u8("the version")) << 8);
    if (v != kRunFormatVersion) {
        return refuse("format version " + std::to_string(v) + "; this game reads version " +
                      std::to_string(kRunFormatVersion));
    }
    pre.u8("reserved");
    pre.u8("reserved");
    const std::uint64_t size = pre.u32("the body's size");
    // Added in 64 bits, so a size near the 32-bit limit cannot wrap and pass for a short file.
    const std::uint64_t whole = kPreamble + size + 4;
    if (bytes.size() < whole) {
        return refuse("truncated: " + std::to_string(bytes.size()) + " of " +
                      std::to_string(whole) + " bytes");
    }
    if (bytes.size() > whole)
        return refuse(std::to_string(bytes.size() - whole) + " bytes after the checksum");
    Reader tail(bytes.substr(whole - 4));
    // Compared before the body is parsed, so damage is reported as damage and not as some odd
    // field. A matching checksum does not prove that the values make sense, hence the catch below.
    if (tail.u32("the checksum") != crc32(bytes.substr(0, whole - 4)))
        return refuse("the checksum does not match: the file was changed or damaged");
    try {
        Reader body(bytes.substr(kPreamble, size));
        return readBody(body);
    } catch (const Malformed& e) {
        return refuse(e.what());
    }
}

std::optional<Run> readRunFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "run file '" + file.string() + "': not a regular file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // Tested before reading, so an oversized file is not pulled into memory.
    if (ec || size > kRunMaxFileBytes) {
        error =
            "run file '" + file.string() + "': " +
            (ec ? ec.message() : "larger than " + std::to_string(kRunMaxFileBytes >> 20) + " MB");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in) {
        error = "run file '" + file.string() + "': cannot be read";
        return std::nullopt;
    }
    // The temporary string lives until this call returns, and the Run holds copies of its texts,
    // so nothing points into it afterwards. An empty file is refused here as not a run file.
    return decodeRun(ss.str(), file.string(), error);
}

namespace {
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the loop goes on with the rest. An interrupted
        // call is repeated; a result of 0 counts as failure, as it could otherwise loop forever.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

bool writeRunFile(const std::filesystem::path& file, const Run& run, std::string& error) {
    const std::string bytes = encodeRun(run);
    // In the same folder, so the rename stays within one file system and swaps the files in a
    // single step. The name is fixed for each target, so two saves of one file must not overlap.
    const std::filesystem::path temp = file.string() + ".new";
    auto fail = [&](const std::string& what) {
        error = "run file '" + file.string() + "': " + what + ": " + std::strerror(errno);
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot be made");
    // The data reaches the disk before the rename; otherwise a power cut could leave the final
    // name on a file with missing content.
    const bool written = writeAll(fd, bytes) && syncFile(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        errno = savedErrno;
        ::unlink(temp.c_str());
        return fail("cannot be written");
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // unlink may set errno itself, so the rename's code is put back for fail to print.
        const int e = errno;
        ::unlink(temp.c_str());
        errno = e;
        return fail("cannot take the old one's place");
    }
    // The rename itself reaches the disk with the folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not make the save a failure, since the new file already
    // bears its final name.
    if (dir >= 0) {
        syncFile(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace zk
