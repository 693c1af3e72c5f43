// zembrik-make-scenes [ASSETS]: writes the two 3D gameplay scenes, "ZUV_bicycle_FullSuspension"
// (free ride and the 20 career levels) and "Stunt Mode" (20 stunt levels and the intro), the
// menu, the splash and the mini levels' scene "Mini" into ASSETS/scenes (default: the game's assets
// folder). The tracks come from the parameter tables below; the scene files hold the parameters,
// and the track builder and landscape turn them into meshes and colliders when the scene loads.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "bike/camSwitcher.h"
#include "progress/LevelCounts.h"
#include "tools/level_scene_json.h"
#include "tools/level_scene_tracks.h"
#include "tools/level_scene_ui.h"
#include "tools/menu_scene.h"
#include "tools/mini_scene.h"

using namespace zk;
using namespace zk::scenegen;

namespace {

const LandParams kOffroadLand{11, 6, 120, 32};
const LandParams kStuntLand{5, 4, 150, 40};

// Indented JSON with every array of plain numbers on one line ("position": [1, 2, 3]), so a
// reader sees one placement per line.
std::string readable(const J& scene) {
    std::string text = scene.dump(1), out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            std::size_t end = text.find_first_of("[]{}\"", i + 1);
            if (end != std::string::npos && text[end] == ']') {
                out += '[';
                for (std::size_t k = i + 1; k < end; ++k) {
                    if (text[k] == ',')
                        out += ", ";
                    else if (text[k] != '\n' && text[k] != ' ')
                        out += text[k];
                }
                out += ']';
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void writeScene(const std::filesystem::path& file, const J& scene) {
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out << readable(scene) << "\n";
    std::cout << "wrote " << file.string() << "\n";
}

// ---- Career levels ----
// Level n: longer, narrower, steeper and twistier as n grows, with a long slope from level 5 and
// a river from level 4 (two from 15). From level 4 the road takes bends with a drop on their
// outside, more and sharper as the levels rise, the first of them sooner along the way; from
// level 6 a descent leads into each. Full pedalling carries the bike over the edge of the later
// ones: they want the brakes before them. The length is what a good rider covers in the
// level's three-star time, less a margin that shrinks as the levels rise.
bool inAnyZone(const TrackPlan& plan, float s, float margin);

// Fences both sides all along the road, but for the bridges (their rails are the edge there),
// the drop side of a cliff (the edge is the drop itself) and the last metres before the finish,
// where the road opens on its verge up to the gate's posts.
void fenceTheRoad(TrackPlan& plan, float length) {
    length -= 20;
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Zone> gaps;
        for (const Zone& b : plan.bridges)
            gaps.push_back({b.from - 3, b.to + 3});
        for (Vec3 c : plan.cliffs)
            if ((c.z < 0) == (side < 0)) gaps.push_back({c.x - 2, c.y + 2});
        std::sort(gaps.begin(), gaps.end(),
                  [](const Zone& a, const Zone& b) { return a.from < b.from; });
        float from = 0;
        for (const Zone& g : gaps) {
            if (g.from > from + 3) plan.fences.push_back({from, g.from, side});
            from = std::max(from, g.to);
        }
        if (length > from + 3) plan.fences.push_back({from, length, side});
    }
}

// The length of each level, in seconds of riding at 6.2 m/s: the three-star time less a margin
// that shrinks from 10 s on level 1 to 1.5 s on level 20, less what the bends and the rivers cost
// a rider who brakes for them (as the autopilot rides them).
constexpr float kCareerSeconds[kCareerLevels] = {20.2f, 25.4f, 32.3f, 36.9f, 41.2f,  48.6f, 53.7f,
                                                 57.9f, 64.3f, 69.7f, 72.8f, 76.2f,  77.5f, 80.0f,
                                                 88.2f, 88.9f, 91.7f, 97.2f, 103.4f, 106.2f};

TrackPlan careerPlan(int n, const Ground& ground) {
    float t = float(n - 1) / float(kCareerLevels - 1);
    TrackPlan plan;
    float L = kCareerSeconds[n - 1] * 6.2f;
    plan.width = 7.0f - 4.0f * t;
    // The bends with a drop come first: from one on level 4 to five on level 20, spread from
    // `first` (sooner as the levels rise) to near the end.
    int bends = n < 4 ? 0 : 1 + (n - 4) / 4;
    float u = clampf(float(n - 4) / 8.0f, 0, 1);
    float first = 0.7f - 0.45f * u, lastAt = 0.88f;
    float angle = 110 + 45 * u, radius = 18 - 7 * u;
    float bendLength = radius * angle * kDegToRad;
    float runIn = n >= 5 ? 30 + 24 * u : 0;
    plan.descentGrade = 0.08f + 0.08f * u;
    for (int k = 0; k < bends; ++k) {
        float s = L * (bends > 1 ? first + (lastAt - first) * float(k) / float(bends - 1) : first);
        if (!plan.bends.empty()) s = std::max(s, plan.bends.back().to + runIn + 24);
        if (s + bendLength > L - 30) break;
        float turn = ((n + k) % 2 ? 1.0f : -1.0f) * angle;
        // The drop is on the outside: a right-hand bend throws the bike out to the left.
        plan.bends.push_back({s, s + bendLength, turn, int(plan.cliffs.size())});
        plan.cliffs.push_back({s - 4, s + bendLength + 8, turn > 0 ? -1.0f : 1.0f});
        if (runIn > 0) plan.descents.push_back({s - runIn, s - 4});
    }
    // The long slope and the rivers go where the bends leave room, as near their places as
    // can be.
    // A river's bridge wants a straight run at it, out of the last bend.
    auto room = [&](float nominal, float length, float margin) {
        for (float d = 0; d < L; d += 6)
            for (float at : {nominal + d, nominal - d}) {
                if (at < 30 || at + length > L - 30) continue;
                bool clear = true;
                for (float x = at - margin; x <= at + length + 10 && clear; x += 3)
                    clear = !inAnyZone(plan, x, 0);
                if (clear) return at;
            }
        return -1.0f;
    };
    auto river = [&](float nominal, float length) {
        float at = room(nominal, length, 30);
        if (at >= 0) plan.bridges.push_back({at, at + length});
    };
    if (n >= 4) river(0.45f * L, 7 + 0.3f * float(n));
    if (n >= 15) river(0.82f * L, 10);
    if (n >= 5) {
        float length = 36 + 2.0f * float(n), at = room(0.22f * L, length, 10);
        if (at >= 0) plan.slope = {at, at + length};
    }
    float startAngle = float(n) * 137.5f * kDegToRad;
    Vec3 start{std::cos(startAngle) * (30.0f + float(n % 4) * 22), 0,
               std::sin(startAngle) * (30.0f + float(n % 4) * 22)};
    float toCentre = std::atan2(-start.x, -start.z) * kRadToDeg;
    WalkRules rules{L,
                    8 + 20 * t,
                    0.03f + 0.09f * t,
                    0.5f + 3.0f * t,
                    start,
                    toCentre + 60.0f * (n % 3 == 0 ? -1.0f : 1.0f),
                    1000u + unsigned(n)};
    // A wander that brings the road back across itself or over the border is walked again
    // from another seed.
    TrackPlan best = walkBest(plan, rules, ground, 25);
    fenceTheRoad(best, best.path.length());
    return best;
}

bool inAnyZone(const TrackPlan& plan, float s, float margin) {
    for (const Zone& b : plan.bridges)
        if (b.contains(s, margin + 3)) return true;
    for (Vec3 c : plan.cliffs)
        if (Zone{c.x, c.y}.contains(s, margin)) return true;
    for (const Zone& d : plan.descents)
        if (d.contains(s, margin)) return true;
    return plan.slope.contains(s, margin);
}

Marks careerMarks(int n, const TrackPlan& plan) {
    Marks m;
    float L = plan.path.length();
    int count = 1 + n / 4;
    for (int k = 1; k <= count; ++k) {
        float s = L * float(k) / float(count + 1);
        while (inAnyZone(plan, s, 4) && s < L - 20)
            s += 4;
        m.checkpoints.push_back(s);
    }
    float reach = plan.width * (0.15f + 0.2f * float(n) / kCareerLevels);
    for (float s = 20; s < L - 16; s += 22) {
        if (inAnyZone(plan, s, 2)) continue;
        m.coins.push_back({s, reach * std::sin(s * 0.11f)});
    }
    return m;
}

// One bike of the garage from its template (model, handlebar variants and rider come with
// it), hidden, with the front camera rig added.
J bikeInstance(const std::string& group, const std::string& tmpl) {
    std::string path = "Bikes/" + group + "/rigid_bike";
    J g = node(group);
    J b{{"template", tmpl}, {"name", "rigid_bike"}, {"active", false}};
    place(b, {0, 1, 0});
    // The manager shows the fitted handlebar; every variant starts hidden.
    b["overrides"] =
        J::array({{{"object", "handlebar/handle_0"}, {"active", false}},
                  {{"object", "."},
                   {"component", "bicycle_code"},
                   {"field", "showSpeed"},
                   {"value", ref("Canvas/GamePlay/Speedo/showSpeed", "Text")}},
                  {{"object", "."},
                   {"component", "bicycle_code"},
                   {"field", "manager"},
                   {"value", ref("GameManager", "GameManager")}},
                  {{"object", "."},
                   {"component", "bicycle_code"},
                   {"field", "camera"},
                   {"value", "Main Camera"}},
                  {{"object", "."},
                   {"component", "bicycle_code"},
                   {"field", "coinsanim"},
                   {"value", ref("Canvas/GamePlay/CoinBurst", "QueueSpritesAnimator")}},
                  {{"object", "bicycle_pedals"},
                   {"component", "pedalControls"},
                   {"field", "outsideControls"},
                   {"value", ref("gameScenario", "controlHub")}}});
    // The bike's own camera, which the CAM button swaps with the follow camera, is the rider's
    // view: the rig starts in its close view from his eyes, his body left out.
    J rig = node("FrontCam", false);
    add(rig, comp("camSwitcher", {{"backCamera", ref(path + "/FrontCam/BackCamera", "Camera")},
                                  {"aroundCamera", ref(path + "/FrontCam/AroundCamera", "Camera")},
                                  {"cameraTarget", path + "/eyes"},
                                  {"dist", -0.1},
                                  {"height", 0.4},
                                  {"camerachange", true}}));
    J back = node("BackCamera");
    add(back, comp("Camera", {{"fieldOfView", camSwitcher::kCloseViewFieldOfView},
                              {"nearClipPlane", 0.05},
                              {"farClipPlane", 700},
                              {"cullingMask", ~(1 << camSwitcher::kRiderLayer)}}));
    child(rig, back);
    J around = node("AroundCamera", false);
    add(around, comp("Camera", {{"fieldOfView", 60}}));
    child(rig, around);
    child(b, rig);
    child(g, b);
    return g;
}

// The garage's bikes, in the order of the "Bikes" index.
const char* kBikes[][2] = {{"Trail", "bike_0_trail"},
                           {"Hardtail", "bike_1_hardtail"},
                           {"DirtJump", "bike_2_dirtjump"},
                           {"Downhill", "bike_3_downhill"}};

J bikesAndCycles(J& managerFields) {
    J bikes = node("Bikes");
    J list = J::array(), cycles = J::array();
    for (const auto& [group, tmpl] : kBikes) {
        child(bikes, bikeInstance(group, tmpl));
        std::string path = std::string("Bikes/") + group + "/rigid_bike";
        list.push_back(path);
        J handles = J::array();
        for (int i = 0; i < 3; ++i)
            handles.push_back(path + "/handlebar/handle_" + std::to_string(i));
        cycles.push_back({{"handle", handles}, {"cameraFront", path + "/FrontCam"}});
    }
    managerFields["bike"] = list;
    managerFields["cycle"] = cycles;
    return bikes;
}

// A place a level is ridden in: the ground's and the props' colours and how many trees and
// rocks stand on it, the road's colours, the sky and the fog, and the sun.
struct Setting {
    const char* name;
    J land;  // Landscape fields
    J road;  // TrackBuilder colour fields
    J sky;   // RenderEnvironment fields
    J sun;   // Light fields
    Vec3 sunAngles;
};

Color c3(float r, float g, float b) {
    return {r, g, b, 1};
}
J col(Color c) {
    return rgba(c.r, c.g, c.b, c.a);
}

Setting makeSetting(const char* name, int trees, int rocks, Color grassLow, Color grassHigh,
                    Color dirt, Color rock, Color leaf, Color road, Color fence, Color skyTop,
                    Color horizon, float fogStart, float fogEnd, Color sun, float intensity,
                    Vec3 sunAngles) {
    Setting s{name, J::object(), J::object(), J::object(), J::object(), sunAngles};
    s.land = {{"grassLow", col(grassLow)},
              {"grassHigh", col(grassHigh)},
              {"dirtColor", col(dirt)},
              {"sandColor", col(lerp(dirt, grassHigh, 0.5f))},
              {"rockColor", col(rock)},
              {"leafColor", col(leaf)},
              {"barkColor", col(lerp(dirt, c3(0.2f, 0.14f, 0.1f), 0.6f))},
              {"trees", trees},
              {"rocks", rocks}};
    s.road = {{"roadColor", col(road)},
              {"rutColor", col(lerp(road, c3(0, 0, 0), 0.18f))},
              {"shoulderColor", col(lerp(road, grassLow, 0.55f))},
              {"deckColor", col(lerp(fence, c3(0.45f, 0.3f, 0.18f), 0.5f))},
              {"fenceColor", col(fence)}};
    s.sky = {{"skyTop", col(skyTop)},
             {"skyHorizon", col(horizon)},
             {"skyBottom", col(lerp(horizon, grassLow, 0.5f))},
             {"ambientSky", col(lerp(skyTop, c3(0.5f, 0.5f, 0.5f), 0.5f))},
             {"ambientGround", col(lerp(grassLow, c3(0.25f, 0.22f, 0.2f), 0.5f))},
             {"fogColor", col(horizon)},
             {"fogStart", fogStart},
             {"fogEnd", fogEnd}};
    s.sun = {{"color", col(sun)},
             {"intensity", intensity},
             {"shadowStrength", 0.75},
             {"shadowDistance", 60}};
    return s;
}

// The career's places, in the order the levels climb through them (kCareerPlaces says which
// levels are in which).
const std::vector<Setting>& careerSettings() {
    static const std::vector<Setting> all = {
        makeSetting("Meadow", 420, 160, c3(0.33f, 0.50f, 0.22f), c3(0.52f, 0.58f, 0.30f),
                    c3(0.50f, 0.40f, 0.27f), c3(0.48f, 0.46f, 0.43f), c3(0.18f, 0.38f, 0.16f),
                    c3(0.55f, 0.42f, 0.28f), c3(0.62f, 0.50f, 0.36f), c3(0.2f, 0.42f, 0.78f),
                    c3(0.75f, 0.84f, 0.93f), 90, 420, c3(1, 0.95f, 0.86f), 1.05f, {48, 35, 0}),
        makeSetting("Pine forest", 1400, 200, c3(0.18f, 0.33f, 0.17f), c3(0.27f, 0.40f, 0.2f),
                    c3(0.36f, 0.28f, 0.2f), c3(0.4f, 0.41f, 0.4f), c3(0.06f, 0.22f, 0.12f),
                    c3(0.42f, 0.32f, 0.22f), c3(0.36f, 0.27f, 0.19f), c3(0.32f, 0.46f, 0.62f),
                    c3(0.66f, 0.74f, 0.74f), 50, 300, c3(0.95f, 0.95f, 0.88f), 0.95f, {55, 120, 0}),
        makeSetting("Autumn", 900, 160, c3(0.52f, 0.46f, 0.2f), c3(0.64f, 0.5f, 0.22f),
                    c3(0.46f, 0.32f, 0.2f), c3(0.5f, 0.45f, 0.4f), c3(0.85f, 0.38f, 0.08f),
                    c3(0.5f, 0.35f, 0.23f), c3(0.88f, 0.88f, 0.84f), c3(0.34f, 0.5f, 0.76f),
                    c3(0.92f, 0.8f, 0.62f), 80, 380, c3(1, 0.85f, 0.66f), 1.0f, {32, 210, 0}),
        makeSetting("Canyon", 40, 700, c3(0.66f, 0.4f, 0.24f), c3(0.78f, 0.52f, 0.31f),
                    c3(0.72f, 0.46f, 0.28f), c3(0.58f, 0.32f, 0.2f), c3(0.36f, 0.42f, 0.2f),
                    c3(0.74f, 0.52f, 0.33f), c3(0.5f, 0.46f, 0.42f), c3(0.14f, 0.34f, 0.76f),
                    c3(0.95f, 0.78f, 0.6f), 130, 520, c3(1, 0.92f, 0.78f), 1.15f, {62, 300, 0}),
        makeSetting("Snow", 800, 220, c3(0.88f, 0.9f, 0.94f), c3(0.97f, 0.98f, 1.0f),
                    c3(0.58f, 0.55f, 0.53f), c3(0.46f, 0.48f, 0.53f), c3(0.1f, 0.24f, 0.19f),
                    c3(0.6f, 0.56f, 0.53f), c3(0.66f, 0.18f, 0.14f), c3(0.48f, 0.58f, 0.72f),
                    c3(0.86f, 0.89f, 0.93f), 40, 260, c3(0.9f, 0.95f, 1), 0.95f, {40, 80, 0}),
        makeSetting("Dusk", 500, 180, c3(0.24f, 0.3f, 0.2f), c3(0.34f, 0.35f, 0.24f),
                    c3(0.4f, 0.3f, 0.23f), c3(0.42f, 0.38f, 0.38f), c3(0.14f, 0.22f, 0.14f),
                    c3(0.46f, 0.34f, 0.26f), c3(0.42f, 0.31f, 0.25f), c3(0.12f, 0.12f, 0.34f),
                    c3(0.96f, 0.52f, 0.3f), 70, 360, c3(1, 0.6f, 0.36f), 1.05f, {18, 250, 0})};
    return all;
}

// The first level of each career place after the meadow: levels 1-3 meadow, 4-6 pine forest,
// 7-9 autumn, 10-12 canyon, 13-16 snow, 17-20 dusk.
constexpr int kCareerPlaces[] = {4, 7, 10, 13, 17};

const Setting& careerSetting(int n) {
    std::size_t i = 0;
    for (int first : kCareerPlaces)
        i += n >= first ? 1 : 0;
    return careerSettings()[i];
}

// The stunt levels' skate park: concrete under painted lanes, a colour scheme and a time of day
// for each five levels.
const Setting& stuntSetting(int n) {
    static const std::vector<Setting> all = {
        makeSetting("Park, morning", 60, 90, c3(0.6f, 0.6f, 0.58f), c3(0.7f, 0.69f, 0.66f),
                    c3(0.55f, 0.55f, 0.54f), c3(0.5f, 0.5f, 0.5f), c3(0.3f, 0.46f, 0.2f),
                    c3(0.3f, 0.44f, 0.66f), c3(0.95f, 0.8f, 0.1f), c3(0.24f, 0.46f, 0.8f),
                    c3(0.8f, 0.86f, 0.92f), 100, 450, c3(1, 0.96f, 0.88f), 1.1f, {50, 30, 0}),
        makeSetting("Park, noon", 40, 120, c3(0.72f, 0.66f, 0.56f), c3(0.8f, 0.74f, 0.62f),
                    c3(0.66f, 0.6f, 0.5f), c3(0.6f, 0.56f, 0.5f), c3(0.34f, 0.42f, 0.18f),
                    c3(0.7f, 0.3f, 0.26f), c3(0.2f, 0.5f, 0.8f), c3(0.2f, 0.4f, 0.76f),
                    c3(0.94f, 0.84f, 0.68f), 110, 480, c3(1, 0.97f, 0.9f), 1.2f, {70, 80, 0}),
        makeSetting("Park, evening", 50, 100, c3(0.52f, 0.5f, 0.5f), c3(0.6f, 0.57f, 0.56f),
                    c3(0.5f, 0.47f, 0.46f), c3(0.46f, 0.44f, 0.45f), c3(0.26f, 0.36f, 0.18f),
                    c3(0.28f, 0.6f, 0.4f), c3(0.95f, 0.45f, 0.2f), c3(0.28f, 0.3f, 0.56f),
                    c3(0.98f, 0.66f, 0.42f), 90, 420, c3(1, 0.72f, 0.45f), 1.0f, {22, 260, 0}),
        makeSetting("Park, night", 30, 80, c3(0.3f, 0.31f, 0.36f), c3(0.36f, 0.37f, 0.42f),
                    c3(0.34f, 0.34f, 0.38f), c3(0.32f, 0.32f, 0.36f), c3(0.14f, 0.22f, 0.16f),
                    c3(0.46f, 0.3f, 0.6f), c3(0.2f, 0.85f, 0.8f), c3(0.04f, 0.06f, 0.16f),
                    c3(0.2f, 0.24f, 0.4f), 60, 320, c3(0.7f, 0.8f, 1), 0.75f, {35, 160, 0})};
    return all[std::size_t(std::clamp((n - 1) / 5, 0, 3))];
}

std::vector<J> commonObjects() {
    std::vector<J> out;
    J scenario = node("gameScenario");
    add(scenario, comp("controlHub"));
    add(scenario, comp("keyboardControls", {{"outsideControls", "gameScenario"}}));
    out.push_back(scenario);
    J camera = node("Main Camera");
    camera["tag"] = "MainCamera";
    place(camera, {0, 6, -10});
    add(camera,
        comp("Camera", {{"fieldOfView", 60}, {"nearClipPlane", 0.2}, {"farClipPlane", 700}}));
    add(camera,
        comp("SmoothFallow", {{"distance", 4.5}, {"height", 2.2}, {"manager", "GameManager"}}));
    add(camera, comp("AudioListener"));
    out.push_back(camera);
    // The ad manager, so that a level started on its own has ads (the menu's copy wins when
    // the game comes through the menu).
    out.push_back(J{{"template", "AdsManager"}, {"name", "AdsManager"}});
    return out;
}

// What makes a level's place, under its root `path` (shown with the level only): the sun, the
// sky, and the landscape with its props in the setting's colours. Every level of a scene shares
// the landscape's shape, so the roads planned over it fit.
void addPlace(J& root, const std::string& path, const LandParams& land, const Setting& s) {
    J sun = node("Sun");
    place(sun, {}, s.sunAngles);
    add(sun, comp("Light", s.sun));
    child(root, sun);
    J environment = node("Environment");
    add(environment, comp("RenderEnvironment", s.sky));
    child(root, environment);
    J ground = node("Landscape");
    place(ground, {-kLandSize / 2, 0, -kLandSize / 2});
    J fields = {{"size", kLandSize},
                {"resolution", 200},
                {"amplitude", land.amplitude},
                {"wavelength", land.wavelength},
                {"ridgeHeight", land.ridge},
                {"seed", land.seed},
                {"propsRenderer", ref(path + "/Landscape/Props", "MeshRenderer")}};
    for (auto& [key, value] : s.land.items())
        fields[key] = value;
    add(ground, comp("Landscape", fields));
    add(ground,
        comp("MeshRenderer", {{"material", material("landscape_ground", rgba(1, 1, 1), "noise")}}));
    J props = node("Props");
    add(props, comp("MeshRenderer", {{"material", material("landscape_props", rgba(1, 1, 1))}}));
    child(ground, props);
    child(root, ground);
}

J managerObject(J fields) {
    J gm = node("GameManager");
    fields["buttonClickSound"] = "click";
    fields["checkPointSound"] = "checkpoint";
    fields["levelCompleteSound"] = "finish";
    fields["coinCollectionSound"] = "coin";
    fields["levelFailedSound"] = "failure";
    fields["sound"] = ref("GameManager/Sound", "AudioSource");
    fields["music"] = ref("GameManager/Music", "AudioSource");
    fields["mainCamera"] = "Main Camera";
    add(gm, comp("GameManager", fields));
    add(gm, comp("Timer", {{"timeRemaining", 0.01}, {"timeText", timerTextRef()}}));
    J sound = node("Sound");
    add(sound, comp("AudioSource", {{"clip", "click"}}));
    child(gm, sound);
    J music = node("Music");
    add(music,
        comp("AudioSource",
             {{"clip", "music_loop"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.6}}));
    child(gm, music);
    return gm;
}

// The free-ride loop: an oval of dirt road over the hills near the middle of the map, with a
// straight jump line across it.
J freeRide(const Ground& ground, J& fields) {
    J root = node("FreeRide", false);
    TrackPlan loop;
    loop.width = 7;
    for (int i = 0; i <= 24; ++i) {
        float a = 6.2831853f * float(i) / 24;
        float x = std::sin(a) * 85, z = std::cos(a) * 55 + 40;
        loop.points.push_back({x, ground.at(x, z) * 0.5f + 1.0f, z});
    }
    // The start pad: the loop is level over its first three points and its last two (the last
    // closes on the first), so the spline is flat under the start, where a point's tangent
    // runs from its neighbours.
    for (std::size_t i : {1u, 2u, 23u, 24u})
        loop.points[i].y = loop.points[0].y;
    loop.fences.push_back({0, 400, 1});
    loop.path = TrackPath(loop.points, 1.0f);
    child(root, [&] {
        J t = node("Loop");
        J built = levelRoot("Loop", loop, {});
        for (J& c : built["children"])
            if (c["name"] == "Track" || c["name"] == "Route") child(t, c);
        return t;
    }());
    TrackPlan jumps;
    jumps.width = 6;
    for (int i = 0; i <= 8; ++i) {
        float x = -60.0f + 15.0f * float(i), z = 40;
        jumps.points.push_back({x, ground.at(0, 40) * 0.5f + 1.0f, z});
    }
    jumps.path = TrackPath(jumps.points, 1.0f);
    Marks jm;
    jm.ramps = {{30, ""}, {62, ""}, {94, ""}};
    J jline = levelRoot("JumpLine", jumps, jm);
    J jl = node("JumpLine");
    for (J& c : jline["children"])
        if (c["name"] == "Track" || c["name"] == "Ramps") child(jl, c);
    child(root, jl);
    J start = node("Start");
    place(start, loop.path.at(4).position + Vec3{0, 0.65f, 0}, {0, loop.path.headingAt(4), 0});
    child(root, start);
    addPlace(root, "FreeRide", kOffroadLand, careerSetting(1));
    fields["freeTransform"] = "FreeRide/Start";
    fields["freeModeProps"] = "FreeRide";
    return root;
}

J offroadScene() {
    Ground ground(kOffroadLand);
    J fields = J::object();
    J scene{{"comment",
             "Generated by zembrik-make-scenes: free ride and the " +
                 std::to_string(kCareerLevels) +
                 " career levels over one landscape. Each level root holds its road (built at "
                 "load), start, autopilot route, trigger volumes and finish effect; only the "
                 "level being played is shown."}};
    J objects = J::array();
    for (J& o : commonObjects())
        objects.push_back(o);
    objects.push_back(bikesAndCycles(fields));
    objects.push_back(freeRide(ground, fields));
    J levels = node("Levels");
    J roots = J::array(), starts = J::array(), fx = J::array();
    for (int n = 1; n <= kCareerLevels; ++n) {
        TrackPlan plan = careerPlan(n, ground);
        Marks marks = careerMarks(n, plan);
        std::string name = "Level" + std::to_string(n);
        const Setting& setting = careerSetting(n);
        plan.look = setting.road;
        J root = levelRoot(name, plan, marks);
        addPlace(root, "Levels/" + name, kOffroadLand, setting);
        child(levels, root);
        roots.push_back("Levels/" + name);
        starts.push_back("Levels/" + name + "/Start");
        fx.push_back("Levels/" + name + "/Finish/Fireworks");
        std::printf(
            "level %2d: %5.0f m, width %.1f m, clearance %.0f m, %zu checkpoints, %zu "
            "coins, %zu bends, %s\n",
            n, plan.path.length(), plan.width, selfClearance(plan.path), marks.checkpoints.size(),
            marks.coins.size(), plan.bends.size(), setting.name);
    }
    objects.push_back(levels);
    fields["levels"] = roots;
    fields["levelsTransform"] = starts;
    fields["particles"] = fx;
    J stub = node("CutScene", false);
    stub["comment"] = "The off-road scene has no intro; the manager's field needs an object.";
    objects.push_back(stub);
    fields["cutScene"] = "CutScene";
    UiLinks links;
    addUiFields(fields, links);
    objects.insert(objects.begin() + 1, managerObject(fields));
    objects.push_back(levelCanvas(links));
    scene["objects"] = objects;
    return scene;
}

// ---- Stunt levels ----
// Every stunt level starts in the same arena and runs north, so one intro flies over them all.
// Level n: a longer run with more ramps; the ramp kinds take turns; a cliff from level 8. Each
// ramp has a straight downhill run-up on which full pedalling passes the ramps' 30 km/h.
constexpr float kRunUp = 60;          // metres of run-up before a ramp's lip
constexpr float kRunUpGrade = 0.22f;  // its fall per metre

// The length of each stunt level in metres: the three-star time less a margin that shrinks from
// 10 s on level 1 to 2.5 s on level 20, as the autopilot rides it (ramps, half turns and all).
constexpr float kStuntMetres[kStuntLevels] = {118, 165, 208, 198, 252, 289, 337, 380, 428, 470,
                                              514, 508, 549, 571, 628, 679, 701, 760, 786, 811};

float stuntLength(int n) {
    return kStuntMetres[n - 1];
}

int stuntRamps(int n) {
    return 1 + n / 3;
}

// The kind of each ramp: back and front flips take turns; from level 4 one ramp is a half turn,
// which lands the bike facing back (the rider must stop and turn round), from the last but one
// ramp on level 4 to the first on level 20; from level 12 a second half turn comes last but one.
// Places go by the ramps planned: where the last of them do not fit before the finish, the level
// ends on the half turn.
std::string rampKind(int n, int i, int ramps) {
    if (n >= 4 && ramps >= 2) {
        float u = float(n - 4) / float(kStuntLevels - 4);
        int half = int(std::lround(float(ramps - 2) * (1 - u)));
        if (i == half || (n >= 12 && i == ramps - 2)) return "RightFlip";
    }
    return (i + n) % 2 ? "BackFlip" : "FrontFlip";
}

// Where the ramps' lips lie and their kinds, from the level's nominal length and its cliffs.
std::vector<std::pair<float, std::string>> rampPlaces(int n, const TrackPlan& plan) {
    std::vector<std::pair<float, std::string>> out;
    float L = stuntLength(n);
    int ramps = stuntRamps(n);
    float gap = (L - 110) / float(ramps);
    // A ramp pushed past a cliff must not land on the next one: a rider needs the run-out of
    // one jump and a run-up to the next. A half turn lands facing back, and the rider stops and
    // turns round before he rides on: the next run-up starts from a stand, so it is longer.
    constexpr float kMinGap = kRunUp + 36;
    constexpr float kAfterHalfTurn = 45;
    float last = -kMinGap;
    std::string before;
    for (int i = 0; i < ramps; ++i) {
        float s = std::max(70 + gap * float(i),
                           last + kMinGap + (before == "RightFlip" ? kAfterHalfTurn : 0));
        while (inAnyZone(plan, s, 10) && s < L)
            s += 5;
        if (s > L - 40) break;
        last = s;
        before = rampKind(n, i, ramps);
        out.push_back({s, before});
    }
    return out;
}

TrackPlan stuntPlan(int n, const Ground& ground) {
    float t = float(n - 1) / float(kStuntLevels - 1);
    TrackPlan plan;
    float L = stuntLength(n);
    plan.width = 8.0f - 2.5f * t;
    if (n >= 8) plan.cliffs.push_back({0.5f * L, 0.5f * L + 30, n % 2 ? 1.0f : -1.0f});
    plan.fences.push_back({0, 30, 1});
    plan.fences.push_back({0, 30, -1});
    // A run-up is kRunUp long, or what the last ramp's landing leaves; between the landing and
    // the next run-up the road may turn.
    float landed = -20;
    for (const auto& [s, kind] : rampPlaces(n, plan)) {
        plan.runUps.push_back({std::max({s - kRunUp, landed + 36, 36.0f}), s - 6});
        landed = s;
    }
    plan.runUpGrade = kRunUpGrade;
    WalkRules rules{L, 8 + 12 * t, 0.05f, 0.3f, {0, 0, -160}, 0, 2000u + unsigned(n)};
    return walkBest(plan, rules, ground, 25);
}

Marks stuntMarks(int n, const TrackPlan& plan) {
    Marks m;
    m.startingPoint = true;
    float L = plan.path.length();
    m.ramps = rampPlaces(n, plan);
    m.checkpoints.push_back(L * 0.5f - 20);
    for (float s = 40; s < L - 20; s += 30)
        m.coins.push_back({s, 0});
    return m;
}

J stuntScene() {
    Ground ground(kStuntLand);
    J fields = J::object();
    J scene{{"comment",
             "Generated by zembrik-make-scenes: the " + std::to_string(kStuntLevels) +
                 " stunt levels. Every level starts in the same arena; the intro camera flies "
                 "over it and ends with CutSceneOff."}};
    J objects = J::array();
    for (J& o : commonObjects())
        objects.push_back(o);
    objects.push_back(bikesAndCycles(fields));
    J free = node("FreeRide", false);
    J start = node("Start");
    place(start, {0, ground.at(0, -160) + 0.65f, -160});
    child(free, start);
    addPlace(free, "FreeRide", kStuntLand, stuntSetting(1));
    objects.push_back(free);
    fields["freeTransform"] = "FreeRide/Start";
    fields["freeModeProps"] = "FreeRide";
    J levels = node("Levels");
    J roots = J::array(), starts = J::array(), fx = J::array();
    Vec3 arena;
    for (int n = 1; n <= kStuntLevels; ++n) {
        TrackPlan plan = stuntPlan(n, ground);
        Marks marks = stuntMarks(n, plan);
        arena = plan.path.at(0).position;
        std::string name = "StuntLevel" + std::to_string(n);
        const Setting& setting = stuntSetting(n);
        plan.look = setting.road;
        J root = levelRoot(name, plan, marks);
        addPlace(root, "Levels/" + name, kStuntLand, setting);
        child(levels, root);
        roots.push_back("Levels/" + name);
        starts.push_back("Levels/" + name + "/Start");
        fx.push_back("Levels/" + name + "/Finish/Fireworks");
        std::printf("stunt %2d: %5.0f m, width %.1f m, %zu ramps, %s\n", n, plan.path.length(),
                    plan.width, marks.ramps.size(), setting.name);
    }
    objects.push_back(levels);
    fields["levels"] = roots;
    fields["levelsTransform"] = starts;
    fields["particles"] = fx;
    J cut = node("CutScene", false);
    add(cut, comp("CutScene", {{"manager", "GameManager"}}));
    J cam = node("IntroCamera");
    place(cam, arena + Vec3{0, 40, 200});
    add(cam, comp("Camera", {{"fieldOfView", 55}, {"depth", -1}, {"farClipPlane", 700}}));
    std::vector<Vec3> flight = {arena + Vec3{60, 45, 220}, arena + Vec3{70, 30, 120},
                                arena + Vec3{40, 18, 40}, arena + Vec3{12, 8, -4},
                                arena + Vec3{0, 3.5f, -9}};
    std::vector<Vec3> look = {arena + Vec3{0, 0, 140}, arena + Vec3{0, 0, 80},
                              arena + Vec3{0, 0, 30}, arena + Vec3{0, 1, 8},
                              arena + Vec3{0, 1, 10}};
    add(cam, comp("IntroPath", {{"points", vecList(flight)},
                                {"targets", vecList(look)},
                                {"duration", 6},
                                {"onFinished", op("CutScene", "CutScene", "CutSceneOff")}}));
    child(cut, cam);
    objects.push_back(cut);
    fields["cutScene"] = "CutScene";
    UiLinks links;
    links.restart = "ToRestartStunt";
    links.next = "ToNextStunt";
    links.tricks = true;
    addUiFields(fields, links);
    objects.insert(objects.begin() + 1, managerObject(fields));
    objects.push_back(levelCanvas(links));
    scene["objects"] = objects;
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = argc > 1 ? std::filesystem::path(argv[1])
                                            : std::filesystem::path(ZEMBRIK_SOURCE_DIR) / "assets";
    try {
        std::filesystem::create_directories(assets / "scenes");
        writeScene(assets / "scenes" / "ZUV_bicycle_FullSuspension.json", offroadScene());
        writeScene(assets / "scenes" / "Stunt Mode.json", stuntScene());
        writeScene(assets / "scenes" / "Menu.json", menuScene());
        writeScene(assets / "scenes" / "splash.json", splashScene());
        writeScene(assets / "scenes" / "Mini.json", miniScene());
    } catch (const std::exception& e) {
        std::cerr << "zembrik-make-scenes: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
