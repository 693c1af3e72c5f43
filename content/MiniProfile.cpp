// The side-view profile of a mini level: hills from a seed, trenches with their ramps, bridges
// and where the coins go. Pure arithmetic, so the scene generator and the tests share it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/MiniTrack.h"

namespace zk {

namespace {
// A small generator of our own: the same numbers on every platform and library.
struct Lcg {
    std::uint64_t s;
    explicit Lcg(int seed) : s(0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(seed)) {}
    float next() {  // [0, 1)
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((s >> 40) & 0xffffff) / 16777216.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

constexpr float kStep = 1.0f;     // metres between profile points
constexpr float kStartFlat = 24;  // the start pad
constexpr float kRunUp = 22;      // flat before each ramp
constexpr float kRampLength = 8;
constexpr float kRampRise = 1.4f;
constexpr float kLandingDrop = 0.6f;  // the far lip sits this much lower
constexpr float kLanding = 14;        // flat after a trench
constexpr float kTrenchDepth = 5;
constexpr float kFinishRun = 30;     // flat ground past the finish line
constexpr float kClimbTop = 10;      // flat on top of a climb
constexpr float kCliffLanding = 26;  // flat below a cliff, from its edge
}  // namespace

float MiniProfile::heightAt(float x) const {
    if (ground.empty()) return 0;
    if (x <= ground.front().x) return ground.front().y;
    for (std::size_t i = 1; i < ground.size(); ++i) {
        Vec2 a = ground[i - 1], b = ground[i];
        if (x <= b.x) {
            if (b.x - a.x < 1e-4f) return std::min(a.y, b.y);
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return ground.back().y;
}

MiniProfile buildMiniProfile(const MiniTrackParams& p) {
    MiniProfile out;
    Lcg rng(p.seed);
    float phase1 = rng.range(0, 6.283f), phase2 = rng.range(0, 6.283f);
    float phase3 = rng.range(0, 6.283f);
    float length = std::max(p.length, kStartFlat + 40);
    auto hills = [&](float x) {
        float k = 6.283f / std::max(p.hillLength, 4.0f);
        return p.hillHeight *
                   (std::sin(x * k + phase1) * 0.7f + std::sin(x * k * 0.43f + phase2) * 0.3f) +
               p.bumpHeight * std::sin(x * 0.9f + phase3) * std::sin(x * 0.23f);
    };

    // Features spread evenly over the track between the start pad and the finish run, each in a
    // window of its own.
    enum class Kind { Jump, Bridge, Climb, Cliff };
    struct Feature {
        float at;  // x of the ramp's foot (or the run-up's end for the others)
        Kind kind;
    };
    std::vector<Feature> features;
    int left[4] = {std::max(0, p.jumps), std::max(0, p.bridges), std::max(0, p.climbs),
                   std::max(0, p.cliffs)};
    int count = left[0] + left[1] + left[2] + left[3];
    float first = kStartFlat + 30, last = length - kFinishRun - 40;
    // The kicker comes before them, with its run-up and landing.
    float angle = std::clamp(p.kickerAngle, 5.0f, 60.0f) * kDegToRad;
    float radius = std::max(p.kickerRadius, 1.0f);
    bool kicker = p.kickerAt > 0;
    float kickerFoot = std::max(p.kickerAt, kRunUp);
    float kickerEnd = kickerFoot + radius * std::sin(angle) + std::max(p.dropLength, 4.0f);
    if (kicker) first = std::max(first, kickerEnd + kLanding + kRunUp + 8);
    // The kinds take turns (a jump, a bridge, a climb, a cliff, and round again), each skipped
    // once its count is used up.
    int turn = 0;
    for (int i = 0; i < count && last > first; ++i) {
        float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
        while (left[turn % 4] == 0)
            ++turn;
        int k = turn % 4;
        --left[k];
        ++turn;
        features.push_back({first + (last - first) * t, static_cast<Kind>(k)});
    }
    // Each feature after the last one's landing and a run-up, never one onto another; those
    // pushed past the last place before the finish run are left out.
    float end = first - kRunUp;
    for (Feature& ft : features) {
        ft.at = std::max(ft.at, end + kRunUp);
        switch (ft.kind) {
            case Kind::Jump:
                end = ft.at + kRampLength + p.jumpWidth + kLanding;
                break;
            case Kind::Bridge:
                end = ft.at + p.jumpWidth + 2 + kLanding;
                break;
            case Kind::Climb:
                end = ft.at + 1.5f * std::max(p.climbHeight, 0.5f) / std::max(p.climbSlope, 0.05f) +
                      kClimbTop;
                break;
            case Kind::Cliff:
                end = ft.at + kCliffLanding;
                break;
        }
        end = std::ceil(end) + 2 * kStep;
    }
    features.erase(std::remove_if(features.begin(), features.end(),
                                  [last](const Feature& ft) { return ft.at > last; }),
                   features.end());

    // The surface, point by point, with the slope kept climbable.
    std::vector<Vec2>& g = out.ground;
    float y = 0;
    float x = 0;
    g.push_back({-6, 0});
    std::size_t f = 0;
    while (x <= length + kFinishRun + 1e-3f) {
        // Flat pads: the start, the finish run, the run-up and landing of every feature.
        bool flat = x < kStartFlat || x > length - 10;
        if (kicker && x >= kickerFoot - kRunUp && x < kickerFoot) flat = true;
        if (kicker && x >= kickerFoot) {
            kicker = false;
            MiniProfile::Kicker k;
            k.foot = kickerFoot;
            float base = y;
            // The curve, finer than the ground's step so the car turns smoothly with it.
            int n = std::max(4, static_cast<int>(std::ceil(radius * angle / 0.4f)));
            for (int i = 1; i <= n; ++i) {
                float a = angle * static_cast<float>(i) / static_cast<float>(n);
                g.push_back({kickerFoot + radius * std::sin(a), base + radius * (1 - std::cos(a))});
            }
            k.lipX = g.back().x;
            k.lipY = g.back().y;
            // The landing slope: level at the lip and at the bottom, steepest half-way.
            float bottom = base - std::max(p.dropHeight, 0.0f);
            float span = std::max(p.dropLength, 4.0f);
            for (float lx = 1; lx <= span + 1e-3f; lx += kStep) {
                float u = lx / span;
                g.push_back({k.lipX + lx, k.lipY + (bottom - k.lipY) * u * u * (3 - 2 * u)});
            }
            k.landingEnd = g.back().x;
            out.kickers.push_back(k);
            // Coins along the flight of a car that meets the kicker at full speed.
            float launch = angle * 1.1f, v = 11.4f;
            for (int i = 1; i <= 5; ++i) {
                float t = 0.3f * static_cast<float>(i);
                out.coins.push_back({k.lipX + v * std::cos(launch) * t,
                                     k.lipY + 1.2f + v * std::sin(launch) * t - 4.905f * t * t});
            }
            y = bottom;
            float padEnd = k.landingEnd + kLanding;
            for (float lx = std::ceil(k.landingEnd + kStep); lx <= padEnd; lx += kStep)
                g.push_back({lx, y});
            x = std::ceil(padEnd) + kStep;
            continue;
        }
        if (f < features.size()) {
            float foot = features[f].at;
            if (x >= foot - kRunUp && x < foot) flat = true;
            if (x >= foot && features[f].kind == Kind::Climb) {
                // The rise, steepest half-way; its length gives that steepest slope.
                MiniProfile::Climb c;
                c.foot = foot;
                c.height = std::max(p.climbHeight, 0.5f);
                float run = 1.5f * c.height / std::max(p.climbSlope, 0.05f);
                float base = y;
                if (g.back().x < foot - 1e-3f) g.push_back({foot, y});  // it starts at its foot
                for (float cx = kStep * 0.5f; cx <= run + 1e-3f; cx += kStep * 0.5f) {
                    float u = cx / run;
                    g.push_back({foot + cx, base + c.height * u * u * (3 - 2 * u)});
                }
                c.top = foot + run;
                y = base + c.height;
                if (g.back().x < c.top - 1e-3f) g.push_back({c.top, y});
                out.climbs.push_back(c);
                // Coins up the climb for a car that keeps its wheels on it.
                for (int i = 1; i <= 4; ++i) {
                    float cx = foot + run * static_cast<float>(i) / 5.0f;
                    out.coins.push_back({cx, out.heightAt(cx) + 1.2f});
                }
                float padEnd = c.top + kClimbTop;
                for (float lx = std::ceil(c.top + kStep * 0.5f); lx <= padEnd; lx += kStep)
                    g.push_back({lx, y});
                x = std::ceil(padEnd) + kStep;
                ++f;
                continue;
            }
            if (x >= foot && features[f].kind == Kind::Cliff) {
                MiniProfile::Cliff c;
                c.edge = foot;
                c.topY = y;
                c.bottomY = y - std::max(p.cliffHeight, 0.5f);
                if (g.back().x < foot - 1e-3f) g.push_back({foot, y});  // a sharp edge
                g.push_back({foot + 0.02f, c.bottomY});
                y = c.bottomY;
                out.cliffs.push_back(c);
                // Coins along the fall of a car that leaves the edge at full speed.
                for (int i = 1; i <= 4; ++i) {
                    float t = 0.18f * static_cast<float>(i);
                    out.coins.push_back({foot + 13.0f * t, c.topY + 1.0f - 4.905f * t * t});
                }
                float padEnd = foot + kCliffLanding;
                for (float lx = std::ceil(foot + kStep); lx <= padEnd; lx += kStep)
                    g.push_back({lx, y});
                x = std::ceil(padEnd) + kStep;
                ++f;
                continue;
            }
            if (x >= foot) {
                const Feature& ft = features[f];
                const bool bridge = ft.kind == Kind::Bridge;
                float width = bridge ? p.jumpWidth + 2 : p.jumpWidth;
                float rise = bridge ? 0 : kRampRise;
                float rampEnd = foot + (bridge ? 0 : kRampLength);
                // The ramp: a smooth rise to the lip.
                for (float rx = foot + kStep; rx <= rampEnd + 1e-3f; rx += kStep) {
                    float t = (rx - foot) / kRampLength;
                    g.push_back({rx, y + rise * t * t});
                }
                MiniProfile::Trench tr;
                tr.x0 = rampEnd;
                tr.x1 = rampEnd + width;
                tr.lipY = y + rise;
                tr.floorY = std::min(y, tr.lipY) - kTrenchDepth;
                tr.bridge = bridge;
                if (g.back().x < tr.x0 - 1e-3f) g.push_back({tr.x0, tr.lipY});  // a sharp lip
                g.push_back({tr.x0 + 0.02f, tr.floorY});
                g.push_back({tr.x1 - 0.02f, tr.floorY});
                float landY = bridge ? y : tr.lipY - kLandingDrop;
                tr.farLipY = landY;
                g.push_back({tr.x1, landY});
                if (bridge) {
                    std::vector<Vec2> planks;
                    int n = std::max(2, static_cast<int>(std::ceil(width / 0.8f)));
                    for (int i = 0; i <= n; ++i) {
                        float t = static_cast<float>(i) / static_cast<float>(n);
                        planks.push_back(
                            {tr.x0 + width * t, tr.lipY - 0.35f * std::sin(t * 3.14159f)});
                    }
                    out.bridges.push_back(std::move(planks));
                }
                // Coins over the gap, along the arc a good jump takes.
                for (int i = 1; i <= 5; ++i) {
                    float t = static_cast<float>(i) / 6.0f;
                    out.coins.push_back(
                        {tr.x0 + width * t,
                         tr.lipY + 1.3f + (bridge ? 0.0f : 1.6f) * std::sin(t * 3.14159f)});
                }
                out.trenches.push_back(tr);
                y = landY;
                // The landing pad, sloping gently down from a ramp's landing.
                float padEnd = tr.x1 + kLanding;
                for (float lx = std::ceil(tr.x1 + kStep); lx <= padEnd; lx += kStep)
                    g.push_back({lx, y});
                x = std::ceil(padEnd) + kStep;
                ++f;
                continue;
            }
        }
        // Hills ride on the level the last feature left: the profile follows their slope.
        float want = flat ? y : y + (hills(x) - hills(x - kStep));
        float dy = std::clamp(want - y, -p.maxSlope * kStep, p.maxSlope * kStep);
        y += dy;
        g.push_back({x, y});
        x += kStep;
    }
    out.finishX = length;
    out.endX = g.back().x;

    // Coin lines over the ground, in the stretches between features.
    for (int i = 0; i < p.coinLines; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(1, p.coinLines));
        float start = kStartFlat * 0.6f + (length - kFinishRun - kStartFlat) * t;
        bool clear = true;
        for (const auto& tr : out.trenches)
            if (start + 9 > tr.x0 - kRampLength - 1 && start < tr.x1 + 2) clear = false;
        if (!clear) start += 12;
        for (const auto& k : out.kickers)
            if (start + 9 > k.foot - 1 && start < k.landingEnd + 2) start = k.landingEnd + 4;
        for (int k = 0; k < 6; ++k) {
            float cx = start + 1.6f * static_cast<float>(k);
            bool over = false;
            for (const auto& tr : out.trenches)
                if (cx > tr.x0 - kRampLength - 1 && cx < tr.x1 + 1) over = true;
            for (const auto& kick : out.kickers)
                if (cx > kick.foot - 1 && cx < kick.landingEnd + 1) over = true;
            if (over || cx > length - 4) continue;
            out.coins.push_back({cx, out.heightAt(cx) + 1.1f});
        }
    }
    return out;
}

}  // namespace zk
