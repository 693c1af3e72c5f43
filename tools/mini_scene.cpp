#include "tools/mini_scene.h"

#include <iterator>
#include <string>

#include "progress/LevelCounts.h"
#include "tools/scene_widgets.h"

namespace zk::scenegen {

using namespace ui;

namespace {

const std::string kManager = "GameManager";
const std::string kCar = "MiniCar";
const std::string kBody = "MiniCar/Body";
constexpr int kCarLayer = 8;  // the car's own ray cast leaves this layer out
// The coins (the layer the mini_coin template gives them) and the car's pickup sensor meet only
// each other: the pickup never pairs with the ground it sweeps over, nor a coin with the car's
// body, wheels or roof.
constexpr int kCoinLayer = 9;
constexpr int kPickupLayer = 10;
// The suspension's bump stops, along the joints' line from the wheels' anchors: the springs sag
// about 6 cm under the car at rest; on a hard landing the stop takes the blow before the hub
// rises to the body's underside (0.25 above the anchors), so a wheel never sinks into the body.
// Hanging, a wheel drops at most this far.
constexpr double kWheelCompression = 0.15;
constexpr double kWheelDroop = 0.2;

// The levels: each row asks for more than the one before. The first three ride with the gas held
// all the way; from there on the climbs get steeper (full gas lifts the nose and turns the car
// over backwards), the cliffs and kickers higher (the gas held in the air pulls the nose up
// until the car lands on its back), the gaps wider (taken slowly, the car drops into the water),
// and the first of them comes sooner.
struct MiniLevel {
    int seed;
    float length, hillHeight, hillLength, bumpHeight, maxSlope;
    int jumps;
    float jumpWidth;
    int bridges, coinLines;
    // The kicker (kickerAt 0: none): where its foot is, its curve and lip, the drop beyond it.
    float kickerAt, kickerRadius, kickerAngle, dropHeight, dropLength;
    int climbs;
    float climbHeight, climbSlope;
    int cliffs;
    float cliffHeight;
};
const MiniLevel kLevels[] = {
    // seed len hill hillLen bump slope jumps width bridges coins | kicker at, radius, angle, drop,
    // dropLength | climbs height slope | cliffs height
    {11, 200, 1.0f, 44, 0.00f, 0.25f, 0, 3.0f, 0, 4, 70, 7, 45, 11, 16, 0, 4, 0.5f, 0, 4},
    {12, 280, 1.5f, 42, 0.05f, 0.28f, 1, 3.5f, 1, 4, 0, 7, 45, 11, 16, 1, 4, 0.8f, 0, 4},
    {13, 420, 2.0f, 40, 0.08f, 0.30f, 1, 4.0f, 1, 5, 80, 7, 45, 8, 14, 1, 5, 1.0f, 1, 5},
    {14, 460, 2.5f, 40, 0.10f, 0.32f, 1, 4.5f, 1, 5, 170, 7, 45, 3, 12, 1, 6, 1.5f, 0, 6},
    {15, 500, 3.0f, 38, 0.12f, 0.34f, 1, 4.5f, 1, 6, 159, 7, 45, 3, 12, 1, 7, 2.0f, 1, 6},
    {16, 540, 3.5f, 38, 0.15f, 0.36f, 2, 5.0f, 1, 6, 148, 7, 45, 3, 12, 1, 8, 2.4f, 1, 7},
    {17, 570, 4.0f, 36, 0.18f, 0.38f, 2, 5.0f, 1, 7, 137, 7, 45, 2.5f, 12, 2, 8, 2.4f, 1, 7},
    {18, 610, 4.5f, 36, 0.20f, 0.40f, 2, 5.5f, 2, 7, 126, 7, 45, 3, 12, 2, 8, 2.4f, 1, 8},
    {19, 650, 5.0f, 36, 0.22f, 0.40f, 2, 5.5f, 2, 8, 115, 7, 45, 3, 12, 2, 8, 2.5f, 2, 8},
    {20, 690, 5.5f, 34, 0.25f, 0.42f, 3, 6.0f, 2, 8, 104, 7, 45, 3.5f, 12, 2, 8, 2.5f, 2, 9},
    {21, 730, 6.0f, 34, 0.28f, 0.42f, 3, 6.0f, 2, 9, 93, 7, 45, 2.5f, 12, 3, 8, 2.5f, 2, 9},
    {22, 770, 6.5f, 34, 0.30f, 0.44f, 3, 6.5f, 3, 9, 82, 7, 45, 3, 12, 3, 8, 2.6f, 2, 10},
    {23, 810, 7.0f, 32, 0.32f, 0.44f, 3, 6.5f, 3, 10, 71, 7, 45, 3, 12, 3, 8, 2.6f, 3, 10},
    {24, 850, 7.5f, 32, 0.35f, 0.45f, 4, 7.0f, 3, 10, 60, 7, 45, 3.5f, 12, 3, 8, 2.6f, 3, 10},
    {25, 890, 8.0f, 32, 0.38f, 0.45f, 4, 7.0f, 3, 11, 49, 7, 45, 3, 12, 4, 8, 2.6f, 3, 10},
};
static_assert(std::size(kLevels) == std::size_t(kMiniLevels), "one row per mini level");

// A setting for each five levels: its ground, water and hills, its sky and sun, and the props
// along the back of the track.
struct Setting {
    const char* name;
    float grass[3], grassTop[3], dirt[3], deep[3], water[4], nearHill[3], farHill[3];
    float skyTop[3], skyHorizon[3], ambient[3], sun[3];
    float sunIntensity;
    int props;
    float propColor[3], propAccent[3];
};
const Setting kSettings[] = {
    {"meadow",
     {0.36f, 0.70f, 0.22f},
     {0.50f, 0.80f, 0.30f},
     {0.55f, 0.38f, 0.22f},
     {0.30f, 0.19f, 0.12f},
     {0.20f, 0.50f, 0.85f, 0.8f},
     {0.42f, 0.62f, 0.36f},
     {0.55f, 0.68f, 0.70f},
     {0.22f, 0.52f, 0.90f},
     {0.78f, 0.90f, 0.98f},
     {0.62f, 0.66f, 0.72f},
     {1.0f, 0.96f, 0.88f},
     1.0f,
     1,
     {0.42f, 0.28f, 0.16f},
     {0.26f, 0.56f, 0.20f}},
    {"canyon",
     {0.84f, 0.62f, 0.36f},
     {0.93f, 0.76f, 0.50f},
     {0.72f, 0.40f, 0.22f},
     {0.42f, 0.20f, 0.11f},
     {0.22f, 0.58f, 0.68f, 0.8f},
     {0.80f, 0.47f, 0.28f},
     {0.86f, 0.64f, 0.50f},
     {0.28f, 0.50f, 0.86f},
     {0.99f, 0.84f, 0.60f},
     {0.78f, 0.66f, 0.55f},
     {1.0f, 0.86f, 0.66f},
     1.1f,
     2,
     {0.58f, 0.36f, 0.22f},
     {0.30f, 0.54f, 0.26f}},
    {"snow at dusk",
     {0.84f, 0.89f, 0.97f},
     {0.95f, 0.97f, 1.0f},
     {0.44f, 0.46f, 0.58f},
     {0.20f, 0.22f, 0.32f},
     {0.45f, 0.68f, 0.88f, 0.85f},
     {0.66f, 0.70f, 0.86f},
     {0.46f, 0.46f, 0.66f},
     {0.10f, 0.12f, 0.32f},
     {0.90f, 0.58f, 0.56f},
     {0.52f, 0.52f, 0.66f},
     {1.0f, 0.70f, 0.56f},
     0.8f,
     3,
     {0.32f, 0.21f, 0.14f},
     {0.95f, 0.97f, 1.0f}},
};
constexpr int kLevelsPerSetting = 5;
static_assert(std::size(kSettings) * kLevelsPerSetting == std::size_t(kMiniLevels),
              "a setting for each five levels");

J colour(const float (&c)[3]) {
    return rgba(c[0], c[1], c[2]);
}
J colour(const float (&c)[4]) {
    return rgba(c[0], c[1], c[2], c[3]);
}

// Gives the field set for a button that runs one operation of the game manager. The result is a
// plain JSON object, so a caller can add more keys before passing it to button(), as hud() and
// pausePanel() do.
J call(const std::string& operation) {
    return J{{"onClick", op(kManager, "GameManagerMini", operation)}};
}

J camera() {
    J c = node("Main Camera");
    c["tag"] = "MainCamera";
    // The car is built around z = 0 and the camera stands at z = -15, so a smaller z is nearer to
    // the viewer. The -0.3 offsets of the dust and the lamp bring them to the front of the car.
    place(c, {6, 2, -15});
    add(c, comp("Camera", {{"fieldOfView", 50}, {"nearClipPlane", 0.5}, {"farClipPlane", 400}}));
    add(c, comp("SmoothFollow2D"));
    add(c, comp("AudioListener"));
    return c;
}

J environment() {
    J e = node("Environment");
    // The fog has the same colour as the sky's horizon and bottom, so distant track fades into the
    // sky without an edge. It starts at 30, beyond the car's plane 15 away from the camera, and is
    // full at 190, well before the camera's far plane at 400 cuts anything off.
    add(e, comp("RenderEnvironment", {{"skyTop", rgba(0.22f, 0.52f, 0.90f)},
                                      {"skyHorizon", rgba(0.78f, 0.90f, 0.98f)},
                                      {"skyBottom", rgba(0.78f, 0.90f, 0.98f)},
                                      {"ambientSky", rgba(0.62f, 0.66f, 0.72f)},
                                      {"ambientGround", rgba(0.42f, 0.38f, 0.32f)},
                                      {"fog", true},
                                      {"fogColor", rgba(0.78f, 0.90f, 0.98f)},
                                      {"fogStart", 30},
                                      {"fogEnd", 190}}));
    J sun = node("Sun");
    place(sun, {0, 20, 0}, {35, 25, 0});
    add(sun, comp("Light", {{"shadows", false}, {"intensity", 1.0}}));
    child(e, sun);
    return e;
}

J box(const std::string& name, const std::string& material, J color, Vec3 at, Vec3 size) {
    // The parameter named material hides the function of that name, hence the scenegen:: in front
    // of the call.
    return prop(name, "box", scenegen::material(material, std::move(color)), at, {}, size, false);
}

// A wheel is a physics body of its own, not a part of Body; car() ties the two together with a
// WheelJoint2D that refers to the wheel by its path.
J wheel(const std::string& name, Vec3 at) {
    J w = node(name);
    w["layer"] = kCarLayer;
    place(w, at);
    add(w, comp("RigidBody2D", {{"mass", 10}, {"angularDrag", 0.1}, {"interpolate", true}}));
    add(w, comp("CircleCollider2D", {{"radius", 0.5}, {"friction", 1.5}, {"density", 1}}));
    // The turn of 90 degrees about x lays the cylinder's axis along z, towards the camera, so the
    // round face shows. The rim below uses the same turn, with 0.5 along the axis against the
    // tyre's 0.45, and so stands out of the tyre's faces.
    child(w, prop("Tyre", "cylinder", material("mini_tyre", rgba(0.12f, 0.12f, 0.13f)), {0, 0, 0},
                  {90, 0, 0}, {1.0f, 0.45f, 1.0f}, false));
    child(w, prop("Rim", "cylinder", material("mini_rim", rgba(0.78f, 0.78f, 0.82f)), {0, 0, 0},
                  {90, 0, 0}, {0.56f, 0.5f, 0.56f}, false));
    // Two crossed bars, one wide and one tall, make the turning visible; a plain round wheel would
    // look the same at every angle.
    child(w, box("Spoke", "mini_hub", rgba(0.3f, 0.3f, 0.34f), {0, 0, -0.02f}, {0.5f, 0.1f, 0.5f}));
    child(w,
          box("Spoke2", "mini_hub", rgba(0.3f, 0.3f, 0.34f), {0, 0, -0.02f}, {0.1f, 0.5f, 0.5f}));
    return w;
}

J particles(const std::string& name, Vec3 at, J startColor, J endColor, Vec3 direction,
            float rate) {
    J p = node(name);
    place(p, at);
    // The system starts switched off, and CarController holds references to both systems built
    // here. At the higher rate, 30 a second with a lifetime of 0.7, about 21 particles live at
    // once, so the limit of 48 leaves room to spare.
    add(p, comp("ParticleSystem",
                {{"emitting", false},
                 {"rateOverTime", rate},
                 {"startLifetime", 0.7},
                 {"startSpeed", 1.6},
                 {"direction", v3(direction)},
                 {"spreadAngle", 30},
                 {"startSize", 0.3},
                 {"endSize", 0.9},
                 {"startColor", std::move(startColor)},
                 {"endColor", std::move(endColor)},
                 {"maxParticles", 48},
                 {"seed", 5},
                 {"material", material("mini_puff", rgba(1, 1, 1), "particle", true, true)}}));
    return p;
}

// The car: a body on two wheel joints (the rear one drives), a roof sensor, a pickup sensor.
J car() {
    J root = node(kCar);
    place(root, {0, 0, 0});
    J body = node("Body");
    body["tag"] = "Car";
    body["layer"] = kCarLayer;
    place(body, {5, 1.6f, 0});
    // Light enough for the air control to turn it right over in the two seconds a kicker's
    // flight gives; on the ground the motor's speed and torque set how it drives.
    add(body, comp("RigidBody2D", {{"mass", 60}, {"angularDrag", 0.2}, {"interpolate", true}}));
    add(body, comp("PolygonCollider2D",
                   {{"points", J::array({v2(-1.45f, -0.3f), v2(1.45f, -0.3f), v2(1.45f, 0.15f),
                                         v2(0.55f, 0.3f), v2(0.15f, 0.75f), v2(-1.0f, 0.75f),
                                         v2(-1.45f, 0.3f)})},
                    {"friction", 0.4}}));
    add(body,
        comp("AudioSource",
             {{"clip", "engine_loop"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.5}}));
    add(body, comp("WheelJoint2D", {{"connectedBody", ref("MiniCar/WheelBack", "RigidBody2D")},
                                    {"anchor", v2(-0.95f, -0.55f)},
                                    {"frequency", 4},
                                    {"dampingRatio", 0.7},
                                    {"useMotor", true},
                                    {"motor", {{"motorSpeed", 0}, {"maxMotorTorque", 900}}},
                                    {"useLimits", true},
                                    {"lowerTranslation", -kWheelDroop},
                                    {"upperTranslation", kWheelCompression}}));
    add(body, comp("WheelJoint2D", {{"connectedBody", ref("MiniCar/WheelFront", "RigidBody2D")},
                                    {"anchor", v2(1.0f, -0.55f)},
                                    {"frequency", 4},
                                    {"dampingRatio", 0.7},
                                    {"useLimits", true},
                                    {"lowerTranslation", -kWheelDroop},
                                    {"upperTranslation", kWheelCompression}}));
    add(body, comp("CarController", {{"centerOfMass", kBody + "/CenterOfMass"},
                                     {"motorWheel", ref(kBody, "WheelJoint2D")},
                                     {"isMobile", true},
                                     {"wheelParticle", ref("MiniCar/Dust", "ParticleSystem")},
                                     {"particlePosition", kBody + "/DustPoint"},
                                     {"useSmoke", true},
                                     {"smoke", ref(kBody + "/Exhaust", "ParticleSystem")}}));
    J com = node("CenterOfMass");
    place(com, {0, -0.35f, 0});
    child(body, com);
    J roof = node("Roof");
    roof["layer"] = kCarLayer;
    place(roof, {-0.4f, 0.8f, 0});
    add(roof, comp("BoxCollider2D", {{"isTrigger", true}, {"size", v2(1.2f, 0.2f)}}));
    add(roof, comp("DeadTrigger", {{"manager", ref(kManager, "GameManagerMini")}}));
    child(body, roof);
    J pickup = node("CoinCollector");
    pickup["tag"] = "CoinTrigger";
    pickup["layer"] = kPickupLayer;
    add(pickup, comp("BoxCollider2D", {{"isTrigger", true}, {"size", v2(3.0f, 2.2f)}}));
    add(pickup,
        comp("LayerFilter2D", {{"layer", kPickupLayer}, {"meets", J::array({kCoinLayer})}}));
    add(pickup,
        comp("LayerFilter2D", {{"layer", kCoinLayer}, {"meets", J::array({kPickupLayer})}}));
    child(body, pickup);
    J dust = node("DustPoint");
    place(dust, {-0.95f, -1.0f, -0.3f});
    child(body, dust);
    child(body, particles("Exhaust", {-1.5f, -0.15f, 0}, rgba(0.5f, 0.5f, 0.5f, 0.6f),
                          rgba(0.8f, 0.8f, 0.8f, 0), {-1, 0.3f, 0}, 14));
    // The look: a red buggy with a cabin and a window.
    child(body, box("Shell", "mini_paint", rgba(0.86f, 0.18f, 0.14f), {0, -0.05f, 0},
                    {2.9f, 0.5f, 1.1f}));
    child(body, box("Nose", "mini_paint", rgba(0.86f, 0.18f, 0.14f), {1.0f, 0.2f, 0},
                    {0.9f, 0.2f, 1.05f}));
    child(body, box("Cabin", "mini_paint_dark", rgba(0.62f, 0.10f, 0.09f), {-0.42f, 0.45f, 0},
                    {1.15f, 0.6f, 1.0f}));
    child(body, box("Window", "mini_glass", rgba(0.62f, 0.85f, 0.95f), {-0.32f, 0.47f, -0.02f},
                    {0.8f, 0.38f, 1.0f}));
    child(body, box("Bumper", "mini_trim", rgba(0.16f, 0.16f, 0.18f), {1.45f, -0.22f, 0},
                    {0.2f, 0.22f, 1.12f}));
    child(body, box("Light", "mini_lamp", rgba(1.0f, 0.9f, 0.5f), {1.42f, 0.05f, -0.3f},
                    {0.1f, 0.14f, 0.2f}));
    child(root, body);
    child(root, wheel("WheelBack", {4.05f, 1.05f, 0}));
    child(root, wheel("WheelFront", {6.0f, 1.05f, 0}));
    child(root, particles("Dust", {4, 0.5f, -0.3f}, rgba(0.62f, 0.48f, 0.32f, 0.8f),
                          rgba(0.75f, 0.65f, 0.5f, 0), {-1, 0.7f, 0}, 30));
    return root;
}

J levels() {
    J all = node("Levels");
    int n = 0;
    for (const MiniLevel& l : kLevels) {
        const Setting& st = kSettings[n / kLevelsPerSetting];
        J lv = node("Level" + std::to_string(++n), false);
        add(lv, comp("MiniTrack", {{"seed", l.seed},
                                   {"length", l.length},
                                   {"hillHeight", l.hillHeight},
                                   {"hillLength", l.hillLength},
                                   {"bumpHeight", l.bumpHeight},
                                   {"maxSlope", l.maxSlope},
                                   {"jumps", l.jumps},
                                   {"jumpWidth", l.jumpWidth},
                                   {"bridges", l.bridges},
                                   {"coinLines", l.coinLines},
                                   {"kickerAt", l.kickerAt},
                                   {"kickerRadius", l.kickerRadius},
                                   {"kickerAngle", l.kickerAngle},
                                   {"dropHeight", l.dropHeight},
                                   {"dropLength", l.dropLength},
                                   {"climbs", l.climbs},
                                   {"climbHeight", l.climbHeight},
                                   {"climbSlope", l.climbSlope},
                                   {"cliffs", l.cliffs},
                                   {"cliffHeight", l.cliffHeight},
                                   {"grassColor", colour(st.grass)},
                                   {"grassTopColor", colour(st.grassTop)},
                                   {"dirtColor", colour(st.dirt)},
                                   {"deepColor", colour(st.deep)},
                                   {"waterColor", colour(st.water)},
                                   {"nearHillColor", colour(st.nearHill)},
                                   {"farHillColor", colour(st.farHill)},
                                   {"props", st.props},
                                   {"propColor", colour(st.propColor)},
                                   {"propAccent", colour(st.propAccent)},
                                   {"ownSky", true},
                                   {"skyTop", colour(st.skyTop)},
                                   {"skyHorizon", colour(st.skyHorizon)},
                                   {"ambientSky", colour(st.ambient)},
                                   {"sunColor", colour(st.sun)},
                                   {"sunIntensity", st.sunIntensity}}));
        child(all, lv);
    }
    return all;
}

// The object and its component share one name: the first argument is the object's path, the second
// the component type.
J carInput(const std::string& operation) {
    return op("CarInput", "CarInput", operation);
}

J hud() {
    // The empty colour leaves out the dimming image, so the track stays clear behind the controls.
    // This is the one panel that starts active.
    J p = panel("Hud", true, "");
    // The arrow keys drive the car here, so the pause button is left out of the key focus and
    // has keys of its own.
    J pause = call("GamePause");
    pause["navigable"] = false;
    pause["shortcut"] = "Escape P GamepadStart";
    child(p, button("Pause", at({0, 1}, {40, -40}, {120, 120}), kSlate, "II", 56, pause));
    // The distance and the bar of the level's length, at the top.
    J bar = image("Progress", at({0.5f, 1}, {0, -60}, {760, 34}), kSlate);
    // The slider only displays progress, so it takes no input. Both references spell out the full
    // path from Canvas, and renaming Progress, Area, Fill or Handle breaks them.
    add(bar, comp("Slider", {{"interactable", false},
                             {"maxValue", 100},
                             {"fillRect", ref("Canvas/Hud/Progress/Area/Fill", "RectTransform")},
                             {"handleRect", ref("Canvas/Hud/Progress/Handle", "RectTransform")}}));
    // The inset of 4 leaves a slate rim around the fill: 752 by 26 inside a bar of 760 by 34.
    J area = widget("Area", fill({4, 4}));
    child(area, image("Fill", fill(), kAccent));
    child(bar, area);
    child(bar, image("Handle", at({0, 0.5f}, {0, 0}, {26, 52}), "#ffffff"));
    child(p, bar);
    // The number ends just before its unit, whatever its width.
    child(p, label("Distance", rt({0.5f, 1}, {0.5f, 1}, {1, 1}, {20, -130}, {400, 80}), "0", 64,
                   "#ffffff", MiddleRight));
    // The number's right edge is 20 right of the centre and the unit's left edge is at 34, which
    // leaves a gap of 14.
    child(p, label("Unit", rt({0.5f, 1}, {0.5f, 1}, {0, 1}, {34, -140}, {100, 60}), "m", 40, kSoft,
                   MiddleLeft));
    // The run's coins, at the top right.
    J coins = image("CoinBox", at({1, 1}, {-40, -40}, {300, 110}), kSlate);
    child(coins, label("Coin", at({0, 0.5f}, {25, 0}, {70, 80}), "\u25CF", 72, kGold));
    // Stretched over the box with a shift: 300 - 90 = 210 wide around 150 + 40 = 190, so it runs
    // from 85 to 295 and leaves the left end to the coin sign.
    child(coins, label("Count", rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-90, 0}), "0", 60));
    child(p, coins);
    // The pedals: press and hold; letting go returns to neutral. The arrow keys are the pedals
    // too, so the buttons stay out of the key focus.
    J brake = button("Brake", at({0, 0}, {50, 50}, {300, 240}), "#2a3346d0", "BRAKE", 48,
                     {{"onPressed", carInput("Brake")},
                      {"onReleased", carInput("ReleaseGasBrake")},
                      {"navigable", false}});
    J gas = button("Gas", at({1, 0}, {-50, 50}, {300, 240}), "#ff8a1fd8", "GAS", 56,
                   {{"onPressed", carInput("Gas")},
                    {"onReleased", carInput("ReleaseGasBrake")},
                    {"navigable", false}});
    child(p, brake);
    child(p, gas);
    return p;
}

// The caption takes the left 60 percent and the value the rest. On the 1000 wide card a row is 880
// wide, split into 528 and 352. The child name Value is part of the paths in manager().
J row(const std::string& name, float y, const std::string& caption, const std::string& value) {
    J r = widget(name, rt({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {-120, 80}));
    child(r, label("Caption", rt({0, 0}, {0.6f, 1}, {0, 0.5f}, {0, 0}, {0, 0}), caption, 44, kSoft,
                   MiddleLeft));
    child(r, label("Value", rt({0.6f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}), value, 52, kGold,
                   MiddleRight));
    return r;
}

// The pause and the end of a run show the medium-rectangle banner at the bottom left (300 x 250
// dp: the left 900 of the 1080-high reference units): their cards stand at the right, clear of
// it. No wider than 940, so that a card fits beside it on a 16:9 screen.
J rightOf(Vec2 size) {
    return at({1, 0.5f}, {-40, 0}, size);
}

J pausePanel() {
    J p = panel("Pause", false);
    J c = card("Card", rightOf({760, 620}), "PAUSED");
    J resume = call("GameResume");
    resume["shortcut"] = "Escape P GamepadStart GamepadB";
    child(c,
          button("Resume", at({0.5f, 0.5f}, {0, 90}, {520, 120}), kAccent, "RESUME", 52, resume));
    child(c, button("Restart", at({0.5f, 0.5f}, {0, -60}, {520, 120}), kBlue, "RESTART", 52,
                    call("GameRestart")));
    child(c, button("Home", at({0.5f, 0.5f}, {0, -210}, {520, 120}), kSlate, "HOME", 52,
                    call("GameHome")));
    child(p, c);
    return p;
}

J completePanel() {
    J p = panel("Complete", false);
    J c = card("Card", rightOf({940, 700}), "LEVEL COMPLETE");
    child(c, row("Coins", 130, "COINS", "0"));
    child(c, row("Bonus", 40, "FINISH BONUS", "100"));
    child(c, image("Rule", rt({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -10}, {-120, 4}), kSlate));
    child(c, row("Total", -60, "TOTAL", "100"));
    child(c, button("Home", at({0.5f, 0}, {-310, 70}, {280, 120}), kSlate, "HOME", 48,
                    call("GameHome")));
    child(c, button("Restart", at({0.5f, 0}, {0, 70}, {280, 120}), kBlue, "RETRY", 48,
                    call("GameRestart")));
    child(c, button("Next", at({0.5f, 0}, {310, 70}, {280, 120}), kGreen, "NEXT", 48,
                    call("GameNext")));
    child(p, c);
    return p;
}

J failedPanel() {
    J p = panel("Failed", false);
    J c = card("Card", rightOf({940, 600}), "LEVEL FAILED");
    child(c, label("Why", at({0.5f, 0.5f}, {0, 60}, {860, 80}), "The car crashed. Try again!", 44,
                   kSoft, MiddleCenter, false));
    child(c, button("Home", at({0.5f, 0}, {-170, 80}, {300, 120}), kSlate, "HOME", 48,
                    call("GameHome")));
    child(c, button("Restart", at({0.5f, 0}, {170, 80}, {300, 120}), kAccent, "RETRY", 48,
                    call("GameRestart")));
    child(p, c);
    return p;
}

J loadingPanel() {
    // An opaque colour instead of the usual dimming, so the scene is hidden while loading.
    J p = panel("Loading", false, "#0b0f18");
    child(p, label("Caption", at({0.5f, 0.5f}, {0, 80}, {800, 100}), "LOADING", 64));
    child(p, fillBar("Bar", at({0.5f, 0.5f}, {0, -40}, {900, 40})));
    return p;
}

J canvas() {
    J c = node("Canvas");
    // With the match at 1 the scale follows the screen's height, so the layout stays 1080 units
    // high and a wider screen only adds width; the controls are pinned to corners and edges for
    // that reason.
    add(c, comp("Canvas", {{"referenceResolution", v2(1920, 1080)}, {"matchWidthOrHeight", 1}}));
    child(c, hud());
    child(c, pausePanel());
    child(c, completePanel());
    child(c, failedPanel());
    child(c, loadingPanel());
    return c;
}

J manager() {
    J m = node(kManager);
    J lv = J::array(), dist = J::array();
    for (int i = 1; i <= kMiniLevels; ++i) {
        lv.push_back("Levels/Level" + std::to_string(i));
        dist.push_back(static_cast<int>(kLevels[i - 1].length));
    }
    add(m, comp("GameManagerMini",
                {{"cars", kBody},
                 {"levels", lv},
                 {"levelDistance", dist},
                 {"mainPanel", "Canvas/Hud"},
                 {"pausePanel", "Canvas/Pause"},
                 {"completePanel", "Canvas/Complete"},
                 {"failedPanel", "Canvas/Failed"},
                 {"loadingPanel", "Canvas/Loading"},
                 {"DistanceTXT", ref("Canvas/Hud/Distance", "Text")},
                 {"CoinTXT", ref("Canvas/Hud/CoinBox/Count", "Text")},
                 {"DitanceSlider", ref("Canvas/Hud/Progress", "Slider")},
                 {"fillbar", ref("Canvas/Loading/Bar/Fill", "Image")},
                 {"coincompleteText", ref("Canvas/Complete/Card/Coins/Value", "Text")},
                 {"totalText", ref("Canvas/Complete/Card/Total/Value", "Text")},
                 {"sound", ref(kManager + "/Sound", "AudioSource")},
                 {"buttonClickSound", "click"},
                 {"levelCompleteSound", "finish"},
                 {"coinCollectionSound", "coin"},
                 {"levelFailedSound", "failure"},
                 {"music", ref(kManager + "/Music", "AudioSource")}}));
    J sound = node("Sound");
    add(sound, comp("AudioSource"));
    child(m, sound);
    J music = node("Music");
    add(music,
        comp("AudioSource", {{"clip", "music_loop"}, {"loop", true}, {"playOnAwake", true}}));
    child(m, music);
    return m;
}

}  // namespace

J miniScene() {
    J objects = J::array();
    objects.push_back(manager());
    objects.push_back(camera());
    objects.push_back(environment());
    objects.push_back(car());
    objects.push_back(levels());
    // The target of carInput(); both pedals depend on this name.
    J input = node("CarInput");
    add(input, comp("CarInput"));
    objects.push_back(input);
    J spawner = node("ItemSpawner");
    add(spawner,
        comp("ItemSpawner",
             {{"Items", J::array({"mini_coin"})}, {"parent", "Levels"}, {"mover", kBody}}));
    objects.push_back(spawner);
    objects.push_back(canvas());
    return J{{"objects", objects}};
}

}  // namespace zk::scenegen
