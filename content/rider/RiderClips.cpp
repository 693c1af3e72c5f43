/*
 * Builds the rider's animation clips from poses computed in code and assembles them into two
 * animator controllers. A pose is a Key of bone angles in degrees plus a hips position; put()
 * writes it into a clip at a given time, adding the rig's prefix to the bone names. The looping
 * clips sample sine waves at fixed times, while the stunts list their keys by hand. The two
 * controller makers wrap the finished clips in states and layers, building new clips on each call.
 */
#include "content/rider/RiderClips.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace zk {

namespace {
constexpr float kTau = 6.28318530718f;

// One key of several bones: bone -> Euler degrees, and the hips' position.
struct Key {
    // Bare pointers to string literals, without the rig's prefix: put() adds it, so a prefix here
    // would be doubled.
    std::vector<std::pair<const char*, Vec3>> bones;
    Vec3 hips{0, 0.08f, 0};
};

void put(AnimClip& clip, float time, const Key& k) {
    for (const auto& [bone, euler] : k.bones)
        clip.rotationKey(riderBone(bone), time, Quat::euler(euler));
    clip.positionKey(riderBone("Hips"), time, k.hips);
}

// Seated, hands towards the bars, feet towards the pedals (the IK pass finishes the limbs).
Key riding(float lean, float along, float breath) {
    // The summed forward pitch of the hips and the three spine bones, breath left out: 18 + 12 +
    // 10 + 8 = 48 at along 0, and 8 + 8 + 6 + 4 = 26 more at along 1. Neck and head each take back
    // 35% of it, which keeps the face up as the rider bends, so a change to those angles needs the
    // same change here.
    float pitch = 48 + 26 * along;
    float b = std::sin(breath * kTau);
    Key k;
    // Squaring along lowers the hips at both ends: y is 0.08 at along 0 but 0.04 at along -1 and
    // 1, before the breath.
    k.hips = {0.04f * lean, 0.08f - 0.04f * along * along + 0.004f * b, 0.1f * along};
    k.bones = {
        {"Hips", {18 + 8 * along, 0, -12 * lean}},
        {"Spine", {12 + 8 * along, 0, -6 * lean}},
        {"Spine1", {10 + 6 * along + 0.8f * b, 0, -4 * lean}},
        {"Spine2", {8 + 4 * along + 1.2f * b, 0, 0}},
        {"Neck", {-0.35f * pitch, 0, 8 * lean}},
        {"Head", {-0.35f * pitch, 0, 6 * lean}},
        {"LeftShoulder", {0, 8, 0}},
        {"RightShoulder", {0, -8, 0}},
        {"LeftArm", {-40 + 10 * along, 0, -12}},
        {"RightArm", {-40 + 10 * along, 0, 12}},
        {"LeftForeArm", {-25, 0, 0}},
        {"RightForeArm", {-25, 0, 0}},
        {"LeftHand", {-60, 0, 0}},
        {"RightHand", {-60, 0, 0}},
        {"LeftUpLeg", {-75 - 8 * along, 0, -4 + 3 * lean}},
        {"RightUpLeg", {-75 - 8 * along, 0, 4 + 3 * lean}},
        {"LeftLeg", {85, 0, 0}},
        {"RightLeg", {85, 0, 0}},
        {"LeftFoot", {-10, 0, 0}},
        {"RightFoot", {-10, 0, 0}},
    };
    return k;
}

// The stunt layer keys only the body, so the limbs stay where the IK pass pins them.
Key body(Vec3 hips, float hipsPitch, float spinePitch, float headPitch, float yaw = 0) {
    Key k;
    k.hips = hips;
    // The spine shares of the pitch add up to 1, as do the hips and spine shares of the yaw. Neck
    // and head add 0.3 of the yaw each, so a yaw of -40 turns the chest by about -40 and the head
    // by about -64.
    k.bones = {
        {"Hips", {hipsPitch, yaw * 0.5f, 0}},
        {"Spine", {spinePitch * 0.4f, yaw * 0.2f, 0}},
        {"Spine1", {spinePitch * 0.35f, yaw * 0.15f, 0}},
        {"Spine2", {spinePitch * 0.25f, yaw * 0.15f, 0}},
        {"Neck", {headPitch * 0.5f, yaw * 0.3f, 0}},
        {"Head", {headPitch * 0.5f, yaw * 0.3f, 0}},
    };
    return k;
}

// Matches the centre riding pose closely, so a stunt starts and ends without a visible jump: the
// spine pitch of 30 splits into 12, 10.5 and 7.5 against 12, 10 and 8 in riding(), and -33.6 is
// 70% of the 48 degrees there. Keep the two in step.
Key neutralBody() {
    return body({0, 0.08f, 0}, 18, 30, -33.6f);
}

std::shared_ptr<AnimClip> stunt(const char* name, float length,
                                std::initializer_list<std::pair<float, Key>> keys) {
    auto c = std::make_shared<AnimClip>(name, length, false);
    for (const auto& [t, k] : keys)
        put(*c, t, k);
    return c;
}

std::shared_ptr<AnimClip> standstill() {
    auto c = std::make_shared<AnimClip>("standstill", 2, true);
    for (float t : {0.0f, 1.0f, 2.0f}) {
        float b = std::sin(t / 2 * kTau);
        Key k;
        k.hips = {0.1f, -0.06f + 0.004f * b, 0.16f};
        k.bones = {
            {"Hips", {14, 0, -5}},        {"Spine", {14, 0, 0}},
            {"Spine1", {12 + b, 0, 0}},   {"Spine2", {8, 0, 0}},
            {"Neck", {-16, 0, 3}},        {"Head", {-14, 0, 2}},
            {"LeftArm", {-45, 0, -12}},   {"RightArm", {-45, 0, 12}},
            {"LeftForeArm", {-25, 0, 0}}, {"RightForeArm", {-25, 0, 0}},
            {"LeftUpLeg", {-70, 0, -6}},  {"LeftLeg", {90, 0, 0}},
            {"RightUpLeg", {-16, 0, 9}},  {"RightLeg", {22, 0, 0}},
            {"RightFoot", {-6, 0, -4}},
        };
        put(*c, t, k);
    }
    return c;
}

// Standing on the garage floor beside the bike: upright, legs straight, arms hanging with the
// elbows a little bent (the rig's rest pose has them down), breathing and shifting the weight
// a little.
std::shared_ptr<AnimClip> onFoot() {
    auto c = std::make_shared<AnimClip>("onfoot", 4, true);
    for (float t : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
        // Over the five keys b runs 0, 1, 0, -1, 0, so the first and last poses agree and the loop
        // closes smoothly.
        float b = std::sin(t / 4 * kTau);
        Key k;
        k.hips = {0.01f * b, 0.08f, 0};
        k.bones = {
            {"Hips", {0, 0, 1.5f * b}},
            {"Spine", {2, 0, 0}},
            {"Spine1", {1 + 0.8f * b, 0, 0}},
            {"Spine2", {1, 0, 0}},
            {"Neck", {4, 0, 0}},
            {"Head", {-2, 0, 0}},
            {"LeftArm", {4, 0, -2}},
            {"RightArm", {4, 0, 2}},
            {"LeftForeArm", {-12, 0, 0}},
            {"RightForeArm", {-12, 0, 0}},
            {"LeftUpLeg", {0, 0, -3}},
            {"RightUpLeg", {0, 0, 3}},
            {"LeftLeg", {2, 0, 0}},
            {"RightLeg", {2, 0, 0}},
            {"LeftFoot", {0, 0, 0}},
            {"RightFoot", {0, 0, 0}},
        };
        put(*c, t, k);
    }
    return c;
}

// Pushing the bike backwards, a step with each foot per cycle.
std::shared_ptr<AnimClip> reversing() {
    auto c = std::make_shared<AnimClip>("reverse", 1, true);
    for (int i = 0; i <= 8; ++i) {
        float t = static_cast<float>(i) / 8;
        float s = std::sin(t * kTau), co = std::cos(t * kTau);
        Key k;
        // The absolute value lifts the hips twice per cycle, once per step: y is -0.1 at t = 0 and
        // 0.5, and -0.085 at t = 0.25 and 0.75.
        k.hips = {0, -0.1f + 0.015f * std::fabs(s), 0.14f};
        // The thighs swing in opposite phase between -34 and 10 degrees. Each knee bends further
        // in its own half of the cycle: at t = 0 the left is at 35 and the right at 10, at t = 0.5
        // the reverse.
        k.bones = {
            {"Hips", {8, 4 * s, 0}},
            {"Spine", {12, -2 * s, 0}},
            {"Spine1", {10, 0, 0}},
            {"Spine2", {6, 0, 0}},
            {"Neck", {-12, 0, 0}},
            {"Head", {-6, 0, 0}},
            {"LeftUpLeg", {-12 + 22 * s, 0, -5}},
            {"RightUpLeg", {-12 - 22 * s, 0, 5}},
            {"LeftLeg", {10 + 25 * std::max(0.0f, co), 0, 0}},
            {"RightLeg", {10 + 25 * std::max(0.0f, -co), 0, 0}},
            {"LeftFoot", {-5, 0, 0}},
            {"RightFoot", {-5, 0, 0}},
        };
        put(*c, t, k);
    }
    return c;
}
}  // namespace

std::string riderBone(const char* name) {
    return std::string("mixamorig:") + name;
}

std::shared_ptr<AnimClip> makeRidingClip(float lean, float along) {
    auto c = std::make_shared<AnimClip>("ride", 2.4f, true);
    for (float t : {0.0f, 0.6f, 1.2f, 1.8f, 2.4f})
        put(*c, t, riding(lean, along, t / 2.4f));
    return c;
}

std::shared_ptr<AnimatorController> makeRiderController() {
    auto c = std::make_shared<AnimatorController>(kRiderController);
    c->addFloat("lean");
    c->addFloat("moveAlong");
    c->addFloat("reverseSpeed");
    for (const char* t : {"bunnyHop", "manual", "backflip360", "rightflip180"})
        c->addTrigger(t);

    int base = c->addLayer("Base", 1, true);
    auto along = Motion::blendTree("moveAlong");
    // Nine clips in all, each placed at the values it was posed for, so lean 0.5 with moveAlong 0
    // mixes the clips for lean 0 and 1.
    for (float a : {-1.0f, 0.0f, 1.0f}) {
        auto lean = Motion::blendTree("lean");
        for (float l : {-1.0f, 0.0f, 1.0f})
            lean->child(l, Motion::clip(makeRidingClip(l, a)));
        along->child(a, lean);
    }
    c->addState(base, {"Ride", along});

    int stunts = c->addLayer("Stunts", 1);
    // Added before the stunts because each of them needs this index to exit to.
    int none = c->addState(stunts, {"None", nullptr});
    const Key n = neutralBody();
    struct Stunt {
        const char* trigger;
        std::shared_ptr<AnimClip> clip;
    };
    // Each clip opens and closes on the neutral pose and moves only the body: backflip360 is a
    // tuck held from 0.3 to 1.3, with no full turn in its keys. The names must match the triggers
    // added above.
    const Stunt list[] = {
        {"bunnyHop", stunt("bunnyHop", 0.9f,
                           {{0.0f, n},
                            {0.2f, body({0, -0.04f, -0.06f}, 28, 45, -40)},
                            {0.45f, body({0, 0.2f, 0.04f}, 10, 15, -25)},
                            {0.9f, n}})},
        {"manual", stunt("manual", 1.2f,
                         {{0.0f, n},
                          {0.25f, body({0, 0.1f, -0.2f}, 0, -5, -5)},
                          {0.95f, body({0, 0.1f, -0.21f}, -2, -6, -5)},
                          {1.2f, n}})},
        {"backflip360", stunt("backflip360", 1.8f,
                              {{0.0f, n},
                               {0.3f, body({0, -0.06f, -0.02f}, 35, 70, -10)},
                               {1.3f, body({0, -0.07f, -0.02f}, 36, 72, -8)},
                               {1.6f, body({0, 0.12f, 0}, 12, 20, -30)},
                               {1.8f, n}})},
        {"rightflip180", stunt("rightflip180", 2.0f,
                               {{0.0f, n},
                                {0.4f, body({0, 0.1f, 0}, 18, 30, -33, -40)},
                                {1.5f, body({0, 0.1f, 0}, 18, 30, -33, -45)},
                                {2.0f, n}})},
    };
    for (const Stunt& s : list) {
        AnimState st{s.trigger, Motion::clip(s.clip), 1, false};
        st.exitTo = none;
        st.exitFade = 0.2f;
        int idx = c->addState(stunts, st);
        c->addTransition(stunts, {-1, idx, s.trigger, 0.12f});
    }

    int rev = c->addLayer("Reverse", 0);
    c->addState(rev, {"Reverse", Motion::clip(reversing())});
    int stand = c->addLayer("Standstill", 0);
    c->addState(stand, {"Standstill", Motion::clip(standstill())});
    return c;
}

std::shared_ptr<AnimatorController> makeOnFootController() {
    auto c = std::make_shared<AnimatorController>(kOnFootController);
    int base = c->addLayer("Base", 1);
    c->addState(base, {"OnFoot", Motion::clip(onFoot())});
    return c;
}

}  // namespace zk
