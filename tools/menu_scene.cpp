#include "tools/menu_scene.h"

#include <utility>
#include <vector>

#include "tools/level_scene_tracks.h"
#include "tools/scene_widgets.h"

namespace zk::scenegen {

using namespace ui;

namespace {

const std::string kManager = "MenuManager";
const std::string kCanvasPath = "Canvas";
const LandParams kMenuLand{11, 6, 120, 32};  // the off-road landscape, seen from its middle
const Vec3 kStand{0, 0, 40};                 // where the turntable stands (its ground found below)

J call(const std::string& operation) {
    return J{{"onClick", op(kManager, "MenuManager", operation)}};
}
// The gamepad's B leaves a panel the way its back button does (Escape is the back key, which
// toggles the exit confirmation).
J back(const std::string& operation) {
    J f = call(operation);
    f["shortcut"] = "GamepadB";
    return f;
}

// ---- The 3D backdrop: the selected bike and its rider on a slowly turning stand ----

const char* kBikes[][2] = {{"Trail", "bike_0_trail"},
                           {"Hardtail", "bike_1_hardtail"},
                           {"DirtJump", "bike_2_dirtjump"},
                           {"Downhill", "bike_3_downhill"}};

// A bike of the garage from its template, held still by the stand: its body follows the
// turntable instead of the physics world.
J standBike(const std::string& group, const std::string& tmpl) {
    J g = node(group);
    J b{{"template", tmpl}, {"name", "rigid_bike"}, {"active", false}};
    place(b, {0, 0.62f, 0});
    b["overrides"] = J::array(
        {{{"object", "handlebar/handle_0"}, {"active", false}},
         {{"object", "."}, {"component", "RigidBody"}, {"field", "isKinematic"}, {"value", true}}});
    child(g, b);
    return g;
}

std::vector<J> backdrop(J& fields) {
    Ground ground(kMenuLand);
    float y = ground.at(kStand.x, kStand.z);
    std::vector<J> out;
    // The bikes' controls read this hub; nothing feeds it in the menu.
    J scenario = node("gameScenario");
    add(scenario, comp("controlHub"));
    out.push_back(scenario);
    J sun = node("Sun");
    place(sun, {}, {42, 145, 0});
    add(sun, comp("Light", {{"color", rgba(1, 0.95f, 0.86f)},
                            {"intensity", 1.05},
                            {"shadowStrength", 0.7},
                            {"shadowDistance", 30}}));
    out.push_back(sun);
    J env = node("Environment");
    add(env, comp("RenderEnvironment", {{"skyTop", rgba(0.2f, 0.42f, 0.78f)},
                                        {"skyHorizon", rgba(0.75f, 0.84f, 0.93f)},
                                        {"skyBottom", rgba(0.62f, 0.7f, 0.66f)},
                                        {"fogColor", rgba(0.75f, 0.84f, 0.93f)},
                                        {"fogStart", 90},
                                        {"fogEnd", 420}}));
    out.push_back(env);
    // The camera looks at the stand from the left of the screen's middle, so the bike stands
    // beside the main panel's buttons.
    J camera = node("Main Camera");
    camera["tag"] = "MainCamera";
    place(camera, kStand + Vec3{-1.2f, y + 1.7f, -6.4f}, {8, 0, 0});
    add(camera,
        comp("Camera", {{"fieldOfView", 45}, {"nearClipPlane", 0.1}, {"farClipPlane", 700}}));
    add(camera, comp("AudioListener"));
    out.push_back(camera);

    J world = node("World");
    J land = node("Landscape");
    place(land, {-kLandSize / 2, 0, -kLandSize / 2});
    add(land, comp("Landscape", {{"size", kLandSize},
                                 {"resolution", 160},
                                 {"amplitude", kMenuLand.amplitude},
                                 {"wavelength", kMenuLand.wavelength},
                                 {"ridgeHeight", kMenuLand.ridge},
                                 {"seed", kMenuLand.seed},
                                 {"trees", 420},
                                 {"rocks", 160},
                                 {"propsRenderer", ref("World/Landscape/Props", "MeshRenderer")}}));
    add(land,
        comp("MeshRenderer", {{"material", material("landscape_ground", rgba(1, 1, 1), "noise")}}));
    J props = node("Props");
    add(props, comp("MeshRenderer", {{"material", material("landscape_props", rgba(1, 1, 1))}}));
    child(land, props);
    child(world, land);
    out.push_back(world);

    J stand = node("Stand");
    place(stand, {kStand.x, y, kStand.z});
    child(stand, prop("Plinth", "cylinder", material("menu_plinth", rgba(0.16f, 0.19f, 0.25f)),
                      {0, 0.15f, 0}, {}, {2.8f, 0.3f, 2.8f}));
    J turntable = node("Turntable");
    place(turntable, {0, 0.3f, 0}, {0, 120, 0});
    add(turntable, comp("Spinner", {{"degreesPerSecond", J::array({0, 14, 0})}}));
    child(turntable, prop("Top", "cylinder", material("menu_turntable", rgba(1, 0.54f, 0.12f)),
                          {0, 0.03f, 0}, {}, {2.5f, 0.06f, 2.5f}));
    J bikes = node("Bikes");
    J list = J::array(), cycles = J::array();
    for (const auto& [group, tmpl] : kBikes) {
        child(bikes, standBike(group, tmpl));
        std::string path = std::string("Stand/Turntable/Bikes/") + group + "/rigid_bike";
        list.push_back(path);
        J handles = J::array();
        for (int n = 0; n < 3; ++n)
            handles.push_back(path + "/handlebar/handle_" + std::to_string(n));
        cycles.push_back({{"handle", handles}});
    }
    child(turntable, bikes);
    child(stand, turntable);
    out.push_back(stand);
    fields["bike"] = list;
    fields["cycle"] = cycles;
    fields["playerCost"] = J::array({0, 1500, 3000, 5000});
    return out;
}

// ---- Panels ----

J coins() {
    J box = image("Coins", at({1, 1}, {-40, -36}, {320, 100}), "#141a26c8");
    child(box, label("Icon", at({0, 0.5f}, {20, 0}, {70, 70}), "\xe2\x97\x8f", 60, kGold));
    child(box, label("Cash", rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-110, 0}), "0", 52,
                     "#ffffff", MiddleRight));
    return box;
}

J mainPanel() {
    J p = panel("Main", true, "");
    J column = image("Column", rt({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {680, 0}), "#0a0e16a6");
    child(column, label("Title", at({0.5f, 1}, {0, -120}, {640, 170}), "ZEMBRIK", 120, kAccent));
    child(column, label("Tagline", at({0.5f, 1}, {0, -235}, {700, 60}), "off-road bike trials", 44,
                        kSoft, MiddleCenter, false));
    auto place = [](int n) { return at({0.5f, 0.5f}, {0, 10.0f - 150.0f * float(n)}, {520, 120}); };
    child(column, button("Play", place(0), kAccent, "PLAY", 60, call("ToPlay")));
    child(column, button("Settings", place(1), kSlate, "SETTINGS", 48, call("ToSetting")));
    child(column, button("Exit", place(2), kSlate, "EXIT", 48, call("ToExit")));
    child(p, column);
    child(p, coins());
    return p;
}

J backButton(const std::string& operation) {
    return button("Back", at({0, 1}, {40, -36}, {220, 110}), kSlate, "\xe2\x97\x80 BACK", 40,
                  back(operation));
}

J garagePanel() {
    J p = panel("Garage", false, "");
    child(p, backButton("FromPlay"));
    child(p, label("Title", at({0.5f, 1}, {0, -40}, {900, 110}), "GARAGE", 80));
    child(p, coins());
    // The arrows browse the bikes; the garage's buying and fitting join them here.
    child(p,
          button("PreBtn", at({0, 0.5f}, {820, 0}, {150, 150}), "#10141cc0", "\xe2\x97\x80", 80));
    child(p,
          button("NextBtn", at({1, 0.5f}, {-60, 0}, {150, 150}), "#10141cc0", "\xe2\x96\xb6", 80));
    J lock = image("Lock", at({0.5f, 0.5f}, {300, 200}, {300, 90}), "#141a26e0", false);
    child(lock, label("Label", fill(), "LOCKED", 46, kGold));
    child(p, lock);
    J cost = image("Cost", at({0.5f, 0}, {300, 210}, {420, 100}), "#141a26e0", false);
    child(cost, label("Price", fill({20, 0}), "0", 52, kGold));
    child(p, cost);
    J upgrade = button("Upgrade", at({0.5f, 0}, {40, 60}, {400, 120}), kBlue, "UPGRADE", 46);
    upgrade["comment"] = "bound to the garage's fitting operations when they land";
    child(p, upgrade);
    child(p, button("Drive", at({1, 0}, {-60, 60}, {460, 130}), kAccent, "DRIVE", 60,
                    call("ToDrive")));
    return p;
}

J modeCard(const std::string& name, float x, const std::string& title, const std::string& note,
           const std::string& color, const std::string& operation) {
    J b = image(name, at({0.5f, 0.5f}, {x, 0}, {380, 460}), kCard);
    add(b, comp("Button", call(operation)));
    child(b, image("Band", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}), color));
    child(b, label("Title", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-20, 90}), title, 50));
    child(b, label("Note", rt({0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-40, 150}), note, 32, kSoft,
                   MiddleCenter, false));
    return b;
}

J modePanel() {
    J p = panel("ModeChoice", false);
    child(p, backButton("FromDrive"));
    child(p, label("Title", at({0.5f, 1}, {0, -40}, {900, 110}), "CHOOSE A MODE", 80));
    J free = modeCard("FreeRide", -630, "FREE RIDE", "ride where you like", kGreen, "ToFree");
    J lock = image("Lock", at({0.5f, 0.5f}, {0, -10}, {300, 90}), "#05070bd0");
    child(lock, label("Label", fill(), "LOCKED", 46, kGold));
    child(free, lock);
    child(p, free);
    child(p, modeCard("Career", -210, "CAREER", "20 levels, 3 stars each", kAccent, "ToCareer"));
    child(p, modeCard("Stunt", 210, "STUNT", "ramps, flips and coins", kBlue, "ToStunt"));
    child(p, modeCard("Mini", 630, "MINI", "15 side-view car levels", "#8a56d6", "ToMiniLevel"));
    // Shown for two seconds when free ride is still locked.
    J notice = label("LockedNotice", at({0.5f, 0}, {0, 120}, {1500, 90}),
                     "Unlock 4 career levels to open free ride", 46, kGold);
    notice["components"][1]["enabled"] = false;
    child(p, notice);
    return p;
}

// A level list: a title, the back button and the place the level buttons fill.
J levelList(const std::string& name, const std::string& title, const std::string& back) {
    J p = panel(name, false);
    child(p, backButton(back));
    child(p, label("Title", at({0.5f, 1}, {0, -40}, {900, 110}), title, 80));
    child(p, widget("Grid", rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-240, -360})));
    return p;
}

J settingsPanel() {
    const std::string path = kCanvasPath + "/Settings/Card";
    J p = panel("Settings", false);
    J c = card("Card", at({0.5f, 0.5f}, {0, -40}, {1240, 800}), "SETTINGS");
    auto row = [&](const std::string& name, float y) {
        child(c,
              label(name + "Label", at({0, 1}, {70, y}, {330, 110}), name, 44, kSoft, MiddleLeft));
    };
    auto mm = [&](const std::string& o) { return op(kManager, "MenuManager", o); };
    row("Music", -150);
    child(c, button("MusicOn", at({0, 1}, {420, -150}, {360, 110}), kGreen, "ON", 44,
                    call("MusicOff")));
    child(c, button("MusicOff", at({0, 1}, {420, -150}, {360, 110}), kSlate, "OFF", 44,
                    call("MusicOn"), false));
    row("Sound", -270);
    child(c, button("SoundOn", at({0, 1}, {420, -270}, {360, 110}), kGreen, "ON", 44,
                    call("SoundOff")));
    child(c, button("SoundOff", at({0, 1}, {420, -270}, {360, 110}), kSlate, "OFF", 44,
                    call("SoundOn"), false));
    row("Steering", -390);
    J steer = widget("Steering", at({0, 1}, {420, -390}, {750, 110}));
    add(steer, comp("ToggleGroup"));
    std::string steerPath = path + "/Steering";
    child(steer, toggle("Arrows", steerPath + "/Arrows",
                        rt({0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {-10, 0}), "ARROWS", steerPath,
                        mm("ArrowControl"), true));
    child(steer,
          toggle("Tilt", steerPath + "/Tilt", rt({0.5f, 0}, {1, 1}, {0, 0.5f}, {10, 0}, {-10, 0}),
                 "TILT", steerPath, mm("TiltControl"), false));
    child(c, steer);
    row("Graphics", -510);
    J quality = widget("Quality", at({0, 1}, {420, -510}, {750, 110}));
    add(quality, comp("ToggleGroup"));
    std::string qPath = path + "/Quality";
    const char* names[] = {"Low", "Medium", "High"};
    for (int n = 0; n < 3; ++n) {
        float a = float(n) / 3, b = float(n + 1) / 3;
        child(quality, toggle(names[n], qPath + "/" + names[n],
                              rt({a, 0}, {b, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}), names[n], qPath,
                              opArg(kManager, "MenuManager", "GraphicFunc", 2 * n), false));
    }
    child(c, quality);
    child(c, button("Close", at({0.5f, 0}, {0, 40}, {480, 110}), kAccent, "DONE", 46,
                    back("FromSetting")));
    child(p, c);
    return p;
}

J exitPanel() {
    J p = panel("Exit", false);
    J c = card("Card", at({0.5f, 0.5f}, {0, 0}, {1000, 560}), "EXIT GAME?");
    child(c, label("Message", at({0.5f, 1}, {0, -200}, {880, 100}), "Leave the trails for now?", 42,
                   kSoft, MiddleCenter, false));
    child(c,
          button("No", at({0.5f, 0}, {-210, 60}, {380, 110}), kSlate, "NO", 44, call("FromExit")));
    child(c, button("Yes", at({0.5f, 0}, {210, 60}, {380, 110}), kAccent, "YES", 44, call("Quit")));
    child(p, c);
    return p;
}

J loadingPanel() {
    J p = panel("Loading", false, "#080b10ff");
    child(p, label("Title", at({0.5f, 0.5f}, {0, 80}, {1200, 120}), "LOADING...", 72));
    child(p, fillBar("Bar", at({0.5f, 0.5f}, {0, -60}, {1000, 40})));
    return p;
}

J canvas() {
    J c = node("Canvas");
    add(c, comp("Canvas", {{"referenceResolution", v2(1920, 1080)}, {"matchWidthOrHeight", 1}}));
    child(c, mainPanel());
    child(c, garagePanel());
    child(c, modePanel());
    child(c, levelList("CareerLevels", "CAREER", "FromLevel"));
    child(c, levelList("StuntLevels", "STUNT", "FromLevelStunt"));
    child(c, levelList("MiniLevels", "MINI", "FromMiniLevele"));
    child(c, settingsPanel());
    child(c, loadingPanel());
    child(c, exitPanel());
    return c;
}

void addPanelFields(J& f) {
    const std::string c = kCanvasPath + "/";
    const std::string s = c + "Settings/Card/";
    f["menuPanel"] = c + "Main";
    f["garragePanel"] = c + "Garage";
    f["modePanel"] = c + "ModeChoice";
    f["levelPanel"] = c + "CareerLevels";
    f["levelPanelStunt"] = c + "StuntLevels";
    f["levelPanelMini"] = c + "MiniLevels";
    f["loadingPanel"] = c + "Loading";
    f["settingPanel"] = c + "Settings";
    f["exitPanel"] = c + "Exit";
    f["soundOn"] = s + "SoundOn";
    f["soundOff"] = s + "SoundOff";
    f["musicOn"] = s + "MusicOn";
    f["musicOff"] = s + "MusicOff";
    f["arrowToggle"] = ref(s + "Steering/Arrows", "Toggle");
    f["tiltToggle"] = ref(s + "Steering/Tilt", "Toggle");
    f["low"] = ref(s + "Quality/Low", "Toggle");
    f["medium"] = ref(s + "Quality/Medium", "Toggle");
    f["high"] = ref(s + "Quality/High", "Toggle");
    f["NextBtn"] = ref(c + "Garage/NextBtn", "Button");
    f["PreBtn"] = ref(c + "Garage/PreBtn", "Button");
    f["driveBtn"] = c + "Garage/Drive";
    f["lockBike"] = c + "Garage/Lock";
    f["upGrade"] = c + "Garage/Upgrade";
    f["costBike"] = c + "Garage/Cost";
    f["playerCostText"] = ref(c + "Garage/Cost/Price", "Text");
    f["cash"] = ref(c + "Main/Coins/Cash", "Text");
    f["fillbar"] = ref(c + "Loading/Bar/Fill", "Image");
    f["lockFreeMode"] = c + "ModeChoice/FreeRide/Lock";
    f["lockFreeModetext"] = ref(c + "ModeChoice/LockedNotice", "Text");
}

}  // namespace

J menuScene() {
    J fields = J::object();
    J scene{{"comment",
             "Generated by zembrik-make-scenes: the menu over the off-road landscape, the selected "
             "bike turning on its stand; the main panel, garage, mode choice, level lists, "
             "settings, exit confirmation and loading screen."}};
    J objects = J::array();
    for (J& o : backdrop(fields))
        objects.push_back(o);
    fields["buttonClickSound"] = "click";
    fields["sound"] = ref(kManager + "/Sound", "AudioSource");
    fields["music"] = ref(kManager + "/Music", "AudioSource");
    addPanelFields(fields);
    J manager = node(kManager);
    add(manager, comp("MenuManager", fields));
    J sound = node("Sound");
    add(sound, comp("AudioSource", {{"clip", "click"}}));
    child(manager, sound);
    J music = node("Music");
    add(music,
        comp("AudioSource",
             {{"clip", "music_loop"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.6}}));
    child(manager, music);
    objects.insert(objects.begin() + 1, manager);
    objects.push_back(canvas());
    // The ad manager (the splash's copy wins when the game starts from the splash), first, so
    // that it has its banners when the menu's set-up shows one.
    objects.insert(objects.begin(), J{{"template", "AdsManager"}, {"name", "AdsManager"}});
    scene["objects"] = objects;
    return scene;
}

J splashScene() {
    J scene{{"comment",
             "Generated by zembrik-make-scenes: the app's first scene; its bar fills while the "
             "menu loads behind it."}};
    J splash = node("Splash");
    add(splash, comp("Splash", {{"fillbar", ref("Canvas/Bar/Fill", "Image")}}));
    J c = node("Canvas");
    add(c, comp("Canvas", {{"referenceResolution", v2(1920, 1080)}, {"matchWidthOrHeight", 1}}));
    child(c, image("Backdrop", fill(), "#0b0f17ff"));
    child(c, image("Glow", at({0.5f, 0.5f}, {0, 120}, {1200, 420}), "#1a2232ff"));
    child(c, label("Title", at({0.5f, 0.5f}, {0, 170}, {1400, 240}), "ZEMBRIK", 220, kAccent));
    child(c, label("Tagline", at({0.5f, 0.5f}, {0, 20}, {1400, 80}), "off-road bike trials", 54,
                   kSoft, MiddleCenter, false));
    child(c, fillBar("Bar", at({0.5f, 0.5f}, {0, -220}, {900, 34})));
    child(c, label("Hint", at({0.5f, 0.5f}, {0, -290}, {900, 60}), "LOADING", 36, kSoft));
    // The first scene's ad manager lives for the whole run.
    J ads{{"template", "AdsManager"}, {"name", "AdsManager"}};
    scene["objects"] = J::array({splash, c, ads});
    return scene;
}

}  // namespace zk::scenegen
