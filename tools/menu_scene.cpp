#include "tools/menu_scene.h"

#include <utility>
#include <vector>

#include "progress/LevelCounts.h"
#include "tools/level_scene_tracks.h"
#include "tools/scene_widgets.h"

namespace zk::scenegen {

using namespace ui;

namespace {

const std::string kManager = "MenuManager";
const std::string kCanvasPath = "Canvas";
const LandParams kMenuLand{11, 6, 120, 32};  // the off-road landscape, seen from its middle
const Vec3 kCameraPosition{-17.0f, 0.15f, -4.6f};
const Vec3 kCameraAngles{8, 4, 0};
// A panel's title stands below the banner that the menu shows at the top centre.
const float kTitleTop = -165;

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
J callArg(const std::string& operation, J arg) {
    return J{{"onClick", opArg(kManager, "MenuManager", operation, std::move(arg))}};
}

// Game pages outside the app; they open in the phone's browser or store.
const char* kMoreGamesUrl = "https://zembrik.example/more-games";
const char* kCrossPromoUrl = "https://zembrik.example/next-ride";
const char* kShareText =
    "I ride the trails in Zembrik: physics bikes, flips and 55 levels. Come and beat my time!";

// ---- The 3D backdrop: the garage's floor over the landscape, the bikes and the rider ----

// The garage's spots (the menu's staging moves the models between them): on the main panel the
// selected bike stands at the front spot, beside the main panel's buttons; in the garage it
// rolls back to the rear spot, and the rider walks up beside it.
const Vec3 kBikeFront{-15.5f, -0.6f, -1};
const Vec3 kRiderStart{-17.04f, -0.77f, 3.55f};
const float kRiderStartYaw = -120;
const float kFloor = -1.22f;  // the floor under the bikes' wheels (a bike's root is 0.62 up)
// The rider's root is at his hips; his spot's parent lifts him so that his feet meet the floor.
const float kRiderLift = kFloor + 0.9f + 0.77f;
const Vec3 kFloorCentre{-16.4f, kFloor, 1.2f};
// The landscape is slid under the garage so that a clear, gentle patch of it lies there.
const Vec3 kClearing{30, 0, 0};

// The garage's bikes, and what the garage tells of each: the figures are the ones bike_bench
// measures (BM_BikeCharacter: full throttle from the touch controls on the flat; the weight is
// the bike's body), to be measured again and copied here when a bike's tuning changes.
struct GarageBike {
    const char* name;  // the model's object
    const char* tmpl;
    const char* caption;
    const char* character;
    int price;
    const char* topSpeed;  // km/h on the flat
    const char* toTwenty;  // seconds from 0 to 20 km/h
    const char* weight;    // kg
};
const GarageBike kBikes[] = {
    {"Trail", "bike_0_trail", "TRAIL", "the all-rounder", 0, "27.6", "3.15", "180"},
    {"Hardtail", "bike_1_hardtail", "HARDTAIL", "light and quick", 1500, "29.8", "2.77", "164"},
    {"DirtJump", "bike_2_dirtjump", "DIRT JUMP", "best in the air", 3000, "26.6", "2.80", "156"},
    {"Downhill", "bike_3_downhill", "DOWNHILL", "fastest downhill", 5000, "31.2", "4.52", "232"},
};
// The riders' looks (content/rider/RiderLooks.cpp) by name, with their prices.
struct GarageRider {
    const char* caption;
    int price;
};
const GarageRider kRiders[] = {
    {"RED STRIPE", 0}, {"BLUE HOOPS", 800}, {"GREEN SASH", 1600}, {"ORANGE DOTS", 2500}};

// A bike of the garage from its template, held still (kinematic) and slowly turning about its
// own axis, without its rider (the garage shows the rider on foot beside it) and with every
// handlebar variant hidden until the garage shows the fitted one.
J standBike(const std::string& name, const std::string& tmpl, bool shown) {
    J b{{"template", tmpl}, {"name", name}, {"active", shown}};
    place(b, kBikeFront, {0, 150, 0});
    b["overrides"] = J::array(
        {{{"object", "handlebar/handle_0"}, {"active", false}},
         {{"object", "veloMan/char_anim"}, {"active", false}},
         {{"object", "."}, {"component", "RigidBody"}, {"field", "isKinematic"}, {"value", true}},
         {{"object", "bicycle_pedals"},
          {"component", "pedalControls"},
          {"field", "outsideControls"},
          {"value", ref("gameScenario", "controlHub")}}});
    add(b, comp("Spinner", {{"degreesPerSecond", J::array({0, 12, 0})}}));
    return b;
}

std::vector<J> backdrop(J& fields) {
    Ground ground(kMenuLand);
    // The landscape is lowered (or raised) so that it meets the garage's floor.
    Vec3 slide{kFloorCentre.x - kClearing.x, 0, kFloorCentre.z - kClearing.z};
    float landShift = kFloor - 0.12f - ground.at(kClearing.x, kClearing.z);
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
    // One camera for every panel: on the main panel the bike stands to the right of the
    // buttons, in the garage the bike and the rider stand in the middle, further back.
    J camera = node("Main Camera");
    camera["tag"] = "MainCamera";
    place(camera, kCameraPosition, kCameraAngles);
    add(camera,
        comp("Camera", {{"fieldOfView", 45}, {"nearClipPlane", 0.1}, {"farClipPlane", 700}}));
    add(camera, comp("AudioListener"));
    out.push_back(camera);

    J world = node("World");
    J land = node("Landscape");
    place(land, {slide.x - kLandSize / 2, landShift, slide.z - kLandSize / 2});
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

    // The garage's floor: a low platform under both spots.
    J floor = node("Floor");
    place(floor, kFloorCentre);
    child(floor, prop("Plinth", "cylinder", material("menu_plinth", rgba(0.16f, 0.19f, 0.25f)),
                      {0, -0.15f, 0}, {}, {9, 0.3f, 9}));
    child(floor, prop("Ring", "cylinder", material("menu_turntable", rgba(1, 0.54f, 0.12f)),
                      {0, -0.16f, 0}, {}, {9.3f, 0.28f, 9.3f}));
    out.push_back(floor);

    // The bikes stand in the garage's own frame (the world's), so the staging's positions are
    // the same in world and local terms.
    J garage = node("Garage");
    J list = J::array(), cycles = J::array();
    int n = 0;
    J prices = J::array();
    for (const GarageBike& b : kBikes) {
        child(garage, standBike(b.name, b.tmpl, n == 0));
        prices.push_back(b.price);
        std::string path = std::string("Garage/") + b.name;
        list.push_back(path);
        J handles = J::array();
        for (int h = 0; h < 3; ++h)
            handles.push_back(path + "/handlebar/handle_" + std::to_string(h));
        // The tyre material is defined here as the bike's template defines it: whichever of the
        // two is read first makes it, so the menu's reference must not make it without its look.
        J tyre{{"name", "tyre_bike_" + std::to_string(n)},
               {"texture", "tyre_look_" + std::to_string(n)}};
        cycles.push_back({{"handle", handles}, {"trye", tyre}});
        ++n;
    }
    J riderSpot = node("RiderSpot");
    place(riderSpot, {0, kRiderLift, 0});
    J rid{{"template", "char_rider"}, {"name", "Rider"}};
    place(rid, kRiderStart, {0, kRiderStartYaw, 0});
    rid["overrides"] =
        J::array({{{"object", "."}, {"component", "biker_logic_mecanim"}, {"enabled", false}},
                  {{"object", "."},
                   {"component", "Animator"},
                   {"field", "controller"},
                   {"value", "rider_on_foot"}}});
    child(riderSpot, rid);
    child(garage, riderSpot);
    out.push_back(garage);
    fields["bike"] = list;
    fields["cycle"] = cycles;
    fields["playerCost"] = prices;
    fields["rid"] = "Garage/RiderSpot/Rider";
    fields["rider"] = "rider";
    J looks = J::array(), tyres = J::array(), riderPrices = J::array();
    for (int k = 0; k < 4; ++k) {
        looks.push_back("rider_look_" + std::to_string(k));
        tyres.push_back("tyre_look_" + std::to_string(k));
        riderPrices.push_back(kRiders[k].price);
    }
    fields["riderTexture"] = looks;
    fields["riderCost"] = riderPrices;
    fields["tyretexture"] = tyres;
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
    // The title stands inside the column, below the banner at the top centre, which reaches
    // over the column's right end on a 16:9 screen.
    child(column, label("Title", at({0.5f, 1}, {0, -190}, {600, 130}), "ZEMBRIK", 100, kAccent));
    child(column, label("Tagline", at({0.5f, 1}, {0, -275}, {600, 60}), "off-road bike trials", 40,
                        kSoft, MiddleCenter, false));
    auto place = [](int n) { return at({0.5f, 0.5f}, {0, 10.0f - 150.0f * float(n)}, {520, 120}); };
    child(column, button("Play", place(0), kAccent, "PLAY", 60, call("ToPlay")));
    child(column, button("Settings", place(1), kSlate, "SETTINGS", 48, call("ToSetting")));
    child(column, button("Exit", place(2), kSlate, "EXIT", 48, call("ToExit")));
    child(column, button("Share", at({0.5f, 0}, {-135, 60}, {250, 100}), kBlue, "SHARE", 38,
                         callArg("ShareText", kShareText)));
    child(column, button("MoreGames", at({0.5f, 0}, {135, 60}, {250, 100}), kSlate, "MORE GAMES",
                         32, callArg("ToMoreGames", kMoreGamesUrl)));
    child(p, column);
    // A rewarded video for a hundred coins.
    child(p, button("MoreCoins", at({1, 0}, {-40, 160}, {420, 100}), kGreen,
                    "+100 COINS \xe2\x96\xb6 VIDEO", 32, callArg("ToReward", 2)));
    child(p, button("CrossPromo", at({1, 0}, {-40, 40}, {420, 100}), "#8a56d6",
                    "NEXT RIDE \xe2\x96\xb6", 34, callArg("ToCrossPromo", kCrossPromoUrl)));
    return p;
}

J backButton(const std::string& operation) {
    return button("Back", at({0, 1}, {40, -36}, {220, 110}), kSlate, "\xe2\x97\x80 BACK", 40,
                  back(operation));
}

J arrow(const std::string& name, J rect, bool next, const std::string& operation) {
    return button(name, std::move(rect), "#10141cc0", next ? "\xe2\x96\xb6" : "\xe2\x97\x80", 70,
                  call(operation));
}

// The rider's card: the look's name, browse the looks, buy one, choose it; under the arrows its
// state (SELECTED or OWNED) or, locked, its price and BUY.
J riderCard(J& fields) {
    const std::string path = kCanvasPath + "/Garage/Rider";
    J c = image("Rider", at({0, 0}, {40, 40}, {560, 380}), kCard);
    child(c, image("Stripe", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 8}), kAccent));
    child(c, label("Title", at({0.5f, 1}, {0, -30}, {520, 44}), "RIDER", 30, kSoft));
    J names = J::array();
    for (int k = 0; k < 4; ++k) {
        std::string name = "Name" + std::to_string(k);
        J l = label(name, at({0.5f, 1}, {0, -76}, {520, 60}), kRiders[k].caption, 42);
        l["active"] = k == 0;
        child(c, l);
        names.push_back(path + "/" + name);
    }
    fields["riderInfo"] = names;
    child(c, arrow("PreRider", at({0, 0.5f}, {20, -5}, {110, 110}), false, "PreRider"));
    child(c, arrow("NextRider", at({1, 0.5f}, {-20, -5}, {110, 110}), true, "NextRider"));
    child(c, button("Select", at({0.5f, 0.5f}, {0, -5}, {250, 100}), kAccent, "SELECT", 38,
                    call("SelectRider")));
    J lock = image("LockRider", at({0.5f, 0.5f}, {0, -5}, {250, 100}), "#05070bf0", false);
    child(lock, label("Label", fill(), "LOCKED", 38, kGold));
    child(c, lock);
    child(c, label("State", at({0.5f, 0}, {0, 30}, {520, 90}), "SELECTED", 40, kGreen));
    fields["riderState"] = ref(path + "/State", "Text");
    J cost = widget("CostRider", at({0.5f, 0}, {0, 30}, {520, 100}), false);
    child(cost, label("Price", at({0, 0.5f}, {10, 0}, {250, 90}), "0", 44, kGold, MiddleLeft));
    child(cost,
          button("Buy", at({1, 0.5f}, {-10, 0}, {230, 90}), kGreen, "BUY", 38, call("BuyRider")));
    child(c, cost);
    return c;
}

// The bike shown: its name, what it is good at and the figures that tell it from the others.
std::vector<J> bikeCards(J& fields) {
    std::vector<J> cards;
    J refs = J::array();
    int n = 0;
    for (const GarageBike& b : kBikes) {
        std::string name = std::string("Info") + b.name;
        J c = image(name, at({1, 1}, {-40, -140}, {460, 360}), kCard, n == 0);
        child(c, image("Stripe", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 8}), kAccent));
        child(c, label("Name", at({0.5f, 1}, {0, -56}, {420, 70}), b.caption, 54));
        child(c, label("Character", at({0.5f, 1}, {0, -112}, {420, 44}), b.character, 32, kSoft,
                       MiddleCenter, false));
        const std::string rows[][2] = {{"TOP SPEED", std::string(b.topSpeed) + " km/h"},
                                       {"0 TO 20 KM/H", std::string(b.toTwenty) + " s"},
                                       {"WEIGHT", std::string(b.weight) + " kg"}};
        for (int r = 0; r < 3; ++r) {
            float y = -175.0f - 60.0f * float(r);
            child(c, label("Figure" + std::to_string(r), at({0, 1}, {30, y}, {240, 56}), rows[r][0],
                           30, kSoft, MiddleLeft));
            child(c, label("Value" + std::to_string(r), at({1, 1}, {-30, y}, {180, 56}), rows[r][1],
                           36, "#ffffff", MiddleRight));
        }
        cards.push_back(c);
        refs.push_back(kCanvasPath + "/Garage/" + name);
        ++n;
    }
    fields["bikeInfo"] = refs;
    return cards;
}

// Fitting for an owned bike: three handlebars and four tyre treads, each button with a mark
// under it that shows on the one the bike wears.
J fitting(J& fields) {
    const std::string path = kCanvasPath + "/Garage/Upgrade/";
    J c = image("Upgrade", at({0.5f, 0}, {0, 40}, {560, 270}), kCard);
    child(c, image("Stripe", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 8}), kBlue));
    auto fit = [&](const std::string& name, J rect, const std::string& caption, int size,
                   J onClick) {
        J b = button(name, std::move(rect), kSlate, caption, size, std::move(onClick));
        child(b, image("Mark", rt({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10}), kAccent, false));
        return b;
    };
    child(c, label("Bars", at({0, 1}, {24, -60}, {200, 70}), "BARS", 34, kSoft, MiddleLeft));
    const char* bars[] = {"FLAT", "RISER", "BMX"};
    J handleMarks = J::array(), tyreMarks = J::array();
    for (int n = 0; n < 3; ++n) {
        std::string name = "Handle" + std::to_string(n);
        child(c, fit(name, at({0, 1}, {170.0f + 125 * n, -60}, {115, 80}), bars[n], 26,
                     callArg("SetHandle", n)));
        handleMarks.push_back(path + name + "/Mark");
    }
    child(c, label("Tyres", at({0, 1}, {24, -165}, {200, 70}), "TYRES", 34, kSoft, MiddleLeft));
    for (int n = 0; n < 4; ++n) {
        std::string name = "Tyre" + std::to_string(n);
        child(c, fit(name, at({0, 1}, {170.0f + 94 * n, -165}, {86, 80}), std::to_string(n + 1), 32,
                     callArg("SetTyre", n)));
        tyreMarks.push_back(path + name + "/Mark");
    }
    fields["handleMarks"] = handleMarks;
    fields["tyreMarks"] = tyreMarks;
    return c;
}

J garagePanel(J& fields) {
    J p = panel("Garage", false, "");
    child(p, backButton("FromPlay"));
    child(p, label("Title", at({0.5f, 1}, {0, kTitleTop}, {900, 110}), "GARAGE", 80));
    // The arrows browse the bikes: they stand either side of the bike on its garage spot, in
    // the middle of the screen, clear of its wheels.
    child(p, arrow("PreBtn", at({0.5f, 0.5f}, {-480, -70}, {140, 140}), false, "PrePlayer"));
    child(p, arrow("NextBtn", at({0.5f, 0.5f}, {480, -70}, {140, 140}), true, "NextPlayer"));
    J lock = image("Lock", at({0.5f, 0}, {0, 175}, {300, 80}), "#141a26e0", false);
    child(lock, label("Label", fill(), "LOCKED", 46, kGold));
    child(p, lock);
    J cost = image("Cost", at({0.5f, 0}, {0, 40}, {560, 120}), "#141a26e0", false);
    child(cost, label("Price", at({0, 0.5f}, {20, 0}, {280, 100}), "0", 52, kGold, MiddleLeft));
    child(cost,
          button("Buy", at({1, 0.5f}, {-14, 0}, {240, 96}), kGreen, "BUY", 44, call("BuyBike")));
    child(p, cost);
    child(p, fitting(fields));
    for (J& card : bikeCards(fields))
        child(p, card);
    child(p, riderCard(fields));
    // An owned bike on show is the one that rides: it says so over its DRIVE button.
    J drive =
        button("Drive", at({1, 0}, {-40, 40}, {560, 130}), kAccent, "DRIVE", 60, call("ToDrive"));
    child(drive, label("Selected", at({0.5f, 1}, {0, 64}, {560, 56}), "\xe2\x9c\x93 SELECTED", 40,
                       kGreen));
    child(p, drive);
    return p;
}

// Over the garage when the coins do not suffice; it goes by itself after two seconds.
J notEnoughPanel() {
    J p = widget("NotEnoughCoins", at({0.5f, 0.5f}, {0, 0}, {900, 200}), false);
    add(p, comp("Image", {{"color", kCard}}));
    child(p, image("Stripe", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10}), kGold));
    child(p, label("Text", fill(), "NOT ENOUGH COINS", 64, kGold));
    return p;
}

J rewardPanel() {
    J p = panel("Reward", false);
    // The offer shows the medium rectangle at the bottom left: the card stands at the right,
    // clear of it, as the settings' and the exit's do.
    J c = card("Card", at({1, 0.5f}, {-40, 0}, {940, 600}), "FREE REWARD");
    J question = label("Question", at({0.5f, 0.5f}, {0, 40}, {840, 160}), "", 40, kSoft);
    question["components"][1]["fields"]["wrap"] = true;
    child(c, question);
    child(c, button("No", at({0.5f, 0}, {-225, 60}, {410, 120}), kSlate, "NO THANKS", 42,
                    back("FromReward")));
    child(c, button("Watch", at({0.5f, 0}, {225, 60}, {410, 120}), kGreen, "WATCH VIDEO", 42,
                    call("ShowRewardedVideo")));
    child(p, c);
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
    child(p, label("Title", at({0.5f, 1}, {0, kTitleTop}, {900, 110}), "CHOOSE A MODE", 80));
    J free = modeCard("FreeRide", -630, "FREE RIDE", "ride where you like", kGreen, "ToFree");
    J lock = image("Lock", at({0.5f, 0.5f}, {0, -10}, {300, 90}), "#05070bd0");
    child(lock, label("Label", fill(), "LOCKED", 46, kGold));
    child(free, lock);
    child(p, free);
    child(p,
          modeCard("Career", -210, "CAREER",
                   std::to_string(kCareerLevels) + " levels, 3 stars each", kAccent, "ToCareer"));
    child(p, modeCard("Stunt", 210, "STUNT", "ramps, flips and coins", kBlue, "ToStunt"));
    child(p, modeCard("Mini", 630, "MINI", std::to_string(kMiniLevels) + " side-view car levels",
                      "#8a56d6", "ToMiniLevel"));
    // Shown for two seconds when free ride is still locked.
    J notice = label("LockedNotice", at({0.5f, 0}, {0, 120}, {1500, 90}),
                     "Unlock 4 career levels to open free ride", 46, kGold);
    notice["components"][1]["enabled"] = false;
    child(p, notice);
    return p;
}

// A level list: a title, the back button, a grid of level buttons (locked ones show their
// lock; career and stunt ones three stars that the best run lights) and the offer that
// unlocks the next level by video. The grid stretches with the screen from 16:9 to 21:9.
J levelList(const std::string& name, const std::string& title, const std::string& back, int levels,
            int columns, const std::string& select, bool stars, int offerKind, J& fields,
            const char* buttonsField, const char* locksField, const char* starsField,
            const char* starsKey, const char* offerField) {
    const std::string path = kCanvasPath + "/" + name;
    J p = panel(name, false);
    child(p, backButton(back));
    child(p, label("Title", at({0.5f, 1}, {0, kTitleTop}, {900, 110}), title, 80));
    J grid = widget("Grid", rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -80}, {-300, -470}));
    int rows = (levels + columns - 1) / columns;
    for (int n = 1; n <= levels; ++n) {
        int col = (n - 1) % columns, row = (n - 1) / columns;
        float x0 = float(col) / columns, x1 = float(col + 1) / columns;
        float y1 = 1 - float(row) / rows, y0 = 1 - float(row + 1) / rows;
        std::string levelName = "Level" + std::to_string(n);
        std::string levelPath = path + "/Grid/" + levelName;
        J b = image(levelName, rt({x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {-28, -28}), kCard);
        add(b, comp("Button", {{"interactable", false},
                               {"onClick", opArg(kManager, "MenuManager", select, n)}}));
        // The number fills the tile's upper part; its lower part holds the stars of an open
        // level or the LOCKED plate of a closed one, so neither covers the number.
        child(b, label("Number", rt({0, 0.42f}, {1, 1}, {0.5f, 0.5f}, {0, -2}, {0, 0}),
                       std::to_string(n), 56));
        if (stars) {
            J starRefs = J::array();
            for (int k = 0; k < 3; ++k) {
                std::string starName = "Star" + std::to_string(k);
                J star =
                    label(starName,
                          rt({0.5f, 0}, {0.5f, 0.42f}, {0.5f, 0.5f}, {-40.0f + 40 * k, 4}, {40, 0}),
                          "\xe2\x98\x85", 34, kGold);
                star["active"] = false;
                child(b, star);
                starRefs.push_back(levelPath + "/" + starName);
            }
            fields[starsField].push_back({{starsKey, starRefs}});
        }
        J lock = image("Lock", fill(), "#05070b80");
        J plate = image("Plate", rt({0, 0}, {1, 0.42f}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "#05070be0");
        child(plate, label("Label", fill(), "LOCKED", 28, kGold));
        child(lock, plate);
        child(b, lock);
        fields[buttonsField].push_back(ref(levelPath, "Button"));
        fields[locksField].push_back(levelPath + "/Lock");
        child(grid, b);
    }
    child(p, grid);
    child(p, button("UnlockNext", at({1, 0}, {-40, 36}, {620, 110}), kGreen,
                    "\xe2\x96\xb6 UNLOCK NEXT LEVEL", 36, callArg("ToReward", offerKind)));
    fields[offerField] = path + "/UnlockNext";
    return p;
}

J settingsPanel() {
    const std::string path = kCanvasPath + "/Settings/Card";
    J p = panel("Settings", false);
    // The settings and the exit confirmation show the medium-rectangle banner at the bottom left
    // (the left 900 of the 1080-high reference units): their cards stand at the right, clear of it.
    J c = card("Card", at({1, 0.5f}, {-40, -40}, {940, 800}), "SETTINGS");
    auto row = [&](const std::string& name, float y) {
        child(c,
              label(name + "Label", at({0, 1}, {50, y}, {250, 110}), name, 44, kSoft, MiddleLeft));
    };
    auto mm = [&](const std::string& o) { return op(kManager, "MenuManager", o); };
    row("Music", -150);
    child(c, button("MusicOn", at({0, 1}, {310, -150}, {300, 110}), kGreen, "ON", 44,
                    call("MusicOff")));
    child(c, button("MusicOff", at({0, 1}, {310, -150}, {300, 110}), kSlate, "OFF", 44,
                    call("MusicOn"), false));
    row("Sound", -270);
    child(c, button("SoundOn", at({0, 1}, {310, -270}, {300, 110}), kGreen, "ON", 44,
                    call("SoundOff")));
    child(c, button("SoundOff", at({0, 1}, {310, -270}, {300, 110}), kSlate, "OFF", 44,
                    call("SoundOn"), false));
    row("Steering", -390);
    J steer = widget("Steering", at({0, 1}, {310, -390}, {590, 110}));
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
    J quality = widget("Quality", at({0, 1}, {310, -510}, {590, 110}));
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
    J c = card("Card", at({1, 0.5f}, {-40, 0}, {940, 560}), "EXIT GAME?");
    child(c, label("Message", at({0.5f, 1}, {0, -200}, {840, 100}), "Leave the trails for now?", 42,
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

J canvas(J& fields) {
    J c = node("Canvas");
    add(c, comp("Canvas", {{"referenceResolution", v2(1920, 1080)}, {"matchWidthOrHeight", 1}}));
    child(c, mainPanel());
    child(c, garagePanel(fields));
    child(c, modePanel());
    child(c,
          levelList("CareerLevels", "CAREER", "FromLevel", kCareerLevels, 5, "SelectLevels", true,
                    3, fields, "levels", "levelLocks", "levelStar", "stars", "levelsButton2"));
    child(c, levelList("StuntLevels", "STUNT", "FromLevelStunt", kStuntLevels, 5,
                       "SelectLevelsStunt", true, 4, fields, "levelsStunt", "levelLocksStunt",
                       "levelStarStunt", "starsStunt", "levelsButtonstunt"));
    child(c, levelList("MiniLevels", "MINI", "FromMiniLevele", kMiniLevels, 5, "SelectLevelsMini",
                       false, 5, fields, "levelsMini", "levelLocksMini", nullptr, nullptr,
                       "levelsButton"));
    // One coin counter over every panel but the loading screen.
    child(c, coins());
    child(c, notEnoughPanel());
    child(c, rewardPanel());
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
    f["cash"] = ref(c + "Coins/Cash", "Text");
    f["NextBtnRider"] = ref(c + "Garage/Rider/NextRider", "Button");
    f["PreBtnRider"] = ref(c + "Garage/Rider/PreRider", "Button");
    f["SelectBtn"] = ref(c + "Garage/Rider/Select", "Button");
    f["lockRider"] = c + "Garage/Rider/LockRider";
    f["costRider"] = c + "Garage/Rider/CostRider";
    f["riderCostText"] = ref(c + "Garage/Rider/CostRider/Price", "Text");
    f["notEnoughCoins"] = c + "NotEnoughCoins";
    f["rewardPanel"] = c + "Reward";
    f["rewardText"] = ref(c + "Reward/Card/Question", "Text");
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
    J ui = canvas(fields);  // it lists the level buttons in the manager's fields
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
    objects.push_back(ui);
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
