#include "tools/level_scene_ui.h"

#include <algorithm>

#include "tools/scene_widgets.h"

namespace zk::scenegen {

namespace {

// The game's one look (tools/scene_widgets.h), and the in-ride controls' own darker tint.
using namespace ui;
const char* kControl = "#10141ca0";

// A button whose operation is not part of the game yet: it is laid out and named, and gets
// its binding when that operation exists.
J pendingButton(const std::string& name, J rect, const std::string& color, const std::string& text,
                int size, const std::string& operation) {
    J o = button(name, std::move(rect), color, text, size);
    o["comment"] = "bound to GameManager." + operation + " when that operation lands";
    return o;
}
// The operations of GameManager the panels' buttons call; the others wait for theirs.
bool bound(const std::string& operation) {
    for (const char* o :
         {"ToRestart", "ToRestartStunt", "ToNext", "ToNextStunt", "ToMenu", "ToReward",
          "ToRewardClose", "ShowRewardedVideoCoins", "GameFailed", "ShowRewardedVideoRevive"})
        if (operation == o) return true;
    return false;
}
// The refusals of the offers: the back key (Escape, the phone's Back) and the gamepad's B close
// an offer as its refuse button does.
bool refusesOffer(const std::string& operation) {
    return operation == "ToRewardClose" || operation == "GameFailed";
}
J panelButton(const UiLinks& links, const std::string& name, J rect, const std::string& color,
              const std::string& text, int size, const std::string& operation) {
    if (!bound(operation))
        return pendingButton(name, std::move(rect), color, text, size, operation);
    J fields{{"onClick", op(links.manager, "GameManager", operation)}};
    if (refusesOffer(operation)) fields["shortcut"] = "Escape GamepadB";
    return button(name, std::move(rect), color, text, size, std::move(fields));
}
// Cards stand at the right of the screen, clear of the medium-rectangle banner that the pause,
// the settings and the end of a level show at the bottom left (300 x 250 dp: on a phone in
// landscape, the left 900 of the 1080-high reference units). Wider than 940, a card would reach
// under it on a 16:9 screen.
constexpr float kCardMaxWidth = 940;
J rightCard(const std::string& name, Vec2 size, const std::string& title, int titleSize = 64,
            float y = 0) {
    J o = image(name, at({1, 0.5f}, {-40, y}, {std::min(size.x, kCardMaxWidth), size.y}), kCard);
    child(o, image("Stripe", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 12}), kAccent));
    child(o, label("Title", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 90}), title, titleSize));
    return o;
}

// Absolute paths from the scene's root. They repeat the names given to the nodes in the builders
// below, and nothing here checks that the two agree.
const std::string kCanvas = "Canvas";
const std::string kPlay = "Canvas/GamePlay";
const std::string kHud = "Canvas/Hud";
const std::string kSettings = "Canvas/Settings/Card";

// The countdown runs on a list of timed calls: each step plays a voice through Counter and shows
// the matching page of Digits at the same moment, and a last call starts the game.
J countdownPanel(const UiLinks& links) {
    J p = panel("CountDown", false, "");
    std::string path = kCanvas + "/CountDown";
    add(p, comp("Counter",
                {{"manager", links.manager},
                 {"source", ref(links.sound, "AudioSource")},
                 {"clips", J::array({"voice_three", "voice_two", "voice_one", "voice_go"})}}));
    // Steps fall at 0.4, 1.4, 2.4 and 3.4 seconds. The index i ties each Play call to its page, so
    // plays here and words below must keep the same order.
    J calls = J::array();
    const char* plays[] = {"Play3", "Play2", "Play1", "PlayLetsPlay"};
    for (int i = 0; i < 4; ++i) {
        float t = 0.4f + float(i);
        calls.push_back({{"time", r3(t)}, {"call", op(path, "Counter", plays[i])}});
        calls.push_back(
            {{"time", r3(t)}, {"call", opArg(path + "/Digits", "Pages", "ShowPage", i)}});
    }
    // StartGame comes 0.7 seconds after the GO! step at 3.4, so a shift of the steps above needs a
    // matching shift here.
    calls.push_back({{"time", 4.1}, {"call", op(path, "Counter", "StartGame")}});
    add(p, comp("TimedCalls", {{"calls", calls}}));
    // The name "Digits" is half of the path that the ShowPage calls above use.
    J digits = widget("Digits", at({0.5f, 0.55f}, {0, 0}, {900, 420}));
    add(digits, comp("Pages", {{"popScale", 1.9}, {"popSeconds", 0.3}}));
    const char* words[] = {"3", "2", "1", "GO!"};
    for (int i = 0; i < 4; ++i) {
        J d = label(std::string("Page") + words[i], fill(), words[i], i < 3 ? 300 : 240,
                    i < 3 ? "#ffffff" : kAccent);
        // All four pages start hidden, so no digit stands on screen before the first ShowPage
        // call.
        d["active"] = false;
        child(digits, d);
    }
    child(p, digits);
    child(p, label("Hint", at({0.5f, 0.2f}, {0, 0}, {1400, 80}), "Get ready!", 48, "#e8ecf4"));
    return p;
}

// The level badge has a panel of its own beside GamePlay; addUiFields gives the manager both the
// badge and its caption.
J hud() {
    J h = panel("Hud", true, "");
    J badge = image("LevelBadge", at({0.5f, 1}, {0, -26}, {520, 86}), "#141a26c8");
    child(badge, image("Stripe", rt({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {12, 0}), kAccent));
    child(badge, label("Caption", fill({24, 0}), "LEVEL NO : 1", 46));
    child(h, badge);
    return h;
}

// A phone has no trick keys: in the stunt levels the tricks get buttons of their own, above and
// left of the pedal for the right thumb, clear of the hop, the restart and reverse buttons, the
// read-outs and the banner at the top. Each holds the virtual button that its key's stunt
// listens to too.
J trickButtons() {
    J t = widget("Tricks", fill());
    struct Trick {
        const char* name;
        const char* caption;
        Vec2 place;
    };
    const Vec2 size{170, 150};
    const float col1 = -230, col2 = -420, row1 = 500, row2 = 670;
    const Trick tricks[] = {{"BackFlip", "BACK FLIP", {col1, row1}},
                            {"FrontFlip", "FRONT FLIP", {col2, row1}},
                            {"HalfTurn", "HALF TURN", {col1, row2}},
                            {"Manual", "MANUAL", {col2, row2}}};
    for (const Trick& k : tricks) {
        J b = button(k.name, at({1, 0}, k.place, size), kControl, k.caption, 34,
                     {{"holdButton", k.name}});
        b["children"][0]["components"][1]["fields"]["wrap"] = true;
        child(t, b);
    }
    return t;
}

// The keys a desktop player has for the tricks, on the pause card.
J trickKeys() {
    J k = widget("TrickKeys", at({0.5f, 0}, {0, 24}, {700, 130}));
    add(k, comp("KeyboardOnly"));
    child(k, label("Title", at({0.5f, 1}, {0, 0}, {700, 44}), "TRICK KEYS", 30, kGold));
    child(k, label("Line1", at({0.5f, 1}, {0, -46}, {700, 40}),
                   "N back flip   M half turn   2 manual", 28, "#c9d2e2", MiddleCenter, false));
    child(k, label("Line2", at({0.5f, 1}, {0, -88}, {700, 40}),
                   "Space bunny hop   B hop right   / hold", 28, "#c9d2e2", MiddleCenter, false));
    return k;
}

J gamePlayPanel(const UiLinks& links) {
    J p = panel("GamePlay", true, "");
    // Top left: pause, settings and the camera switch. The settings open from the ride only:
    // closing them resumes the ride, which would leave a pause panel under them running.
    // The arrow keys ride the bike here, so these are left out of the key focus and have
    // shortcuts of their own.
    auto call = [](const std::string& o, const std::string& shortcut) {
        return J{{"onClick", op("GameManager", "GameManager", o)},
                 {"navigable", false},
                 {"shortcut", shortcut}};
    };
    child(p, button("Pause", at({0, 1}, {40, -36}, {130, 130}), kControl, "II", 60,
                    call("ToPause", "Escape P GamepadStart")));
    child(p, button("Settings", at({0, 1}, {190, -36}, {130, 130}), kControl, "\xe2\x9a\x99", 76,
                    call("ToSetting", "Tab GamepadBack")));
    child(p, button("Camera", at({0, 1}, {340, -36}, {130, 130}), kControl, "CAM", 38,
                    call("ChangeCamera", "G GamepadB")));
    // Top right: speed and gear, then the timer.
    J speed = image("Speedo", at({1, 1}, {-40, -36}, {300, 150}), "#141a26c8");
    child(speed, label("showSpeed", rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, 14}, {-100, -40}), "0",
                       80, "#ffffff", MiddleRight));
    child(speed, label("Unit", rt({0, 0}, {1, 0}, {0.5f, 0}, {-40, 10}, {-100, 40}), "km/h", 30,
                       "#aab4c6", MiddleRight, false));
    child(speed, label("Gear", rt({1, 0}, {1, 1}, {1, 0.5f}, {-16, 0}, {70, 0}), "F", 64, kGreen));
    child(p, speed);
    J timer = image("TimerBox", at({1, 1}, {-360, -36}, {250, 100}), "#141a26c8");
    child(timer, label("Time", fill({10, 0}), "00:01", 56));
    child(p, timer);
    // The coin counter under the timer, where the coins of a pickup fly to.
    J coins = image("CoinCounter", at({1, 1}, {-360, -150}, {250, 90}), "#141a26c8");
    child(coins, label("Coin", rt({0, 0}, {0, 1}, {0, 0.5f}, {12, 0}, {80, 0}), "\xe2\x97\x8f", 70,
                       kGold));
    // The player's coins, which the coins taken on the track and their burst add to.
    child(coins, label("Count", rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-100, 0}), "0", 44,
                       "#ffffff", MiddleRight));
    add(coins, comp("StoredNumberText",
                    {{"key", "Cash"}, {"text", ref(kPlay + "/CoinCounter/Count", "Text")}}));
    coins["components"][1]["fields"]["raycastTarget"] = false;
    child(p, coins);
    // The coin burst starts where the bike stands on screen and ends on the counter's coin.
    J burst = widget("CoinBurst", at({0.5f, 0.5f}, {0, 0}, {10, 10}));
    add(burst, comp("ScreenFollow", {{"followName", "rigid_bike"}, {"offset", v3({0, 1.2f, 0})}}));
    add(burst,
        comp("QueueSpritesAnimator", {{"animatedCoinTemplate", "coin_sprite"},
                                      {"target", kPlay + "/CoinCounter/Coin"},
                                      {"maxCoins", 10},
                                      {"minAnimDuration", 0.5},
                                      {"maxAnimDuration", 1.1},
                                      {"easeType", 6},
                                      {"spread", 60},
                                      {"audioSource", ref("GameManager/Sound", "AudioSource")},
                                      {"collectCoinSound", "coin"}}));
    child(p, burst);
    // Bonus pop-ups, over the rider's head, where the follow camera leaves open ground.
    J joy1 = label("Joy1", at({0.5f, 0.845f}, {0, 0}, {1200, 120}), "GOOD", 100, kGold);
    joy1["active"] = false;
    J joy2 = label("Joy2", at({0.5f, 0.765f}, {0, 0}, {800, 80}), "+5", 70, "#ffffff");
    joy2["active"] = false;
    child(p, joy1);
    child(p, joy2);
    // Riding controls: steering bottom left, pedal and brake bottom right; the markers hold
    // each layout's places and the manager moves the buttons onto them.
    auto hold = [](const std::string& axis, float value) {
        return J{{"holdAxis", axis}, {"holdAxisValue", value}};
    };
    child(p, button("Left", at({0, 0}, {50, 50}, {210, 210}), kControl, "\xe2\x97\x80", 110,
                    hold("Horizontal", -1)));
    child(p, button("Right", at({0, 0}, {300, 50}, {210, 210}), kControl, "\xe2\x96\xb6", 110,
                    hold("Horizontal", 1)));
    child(p, button("Race", at({1, 0}, {-50, 50}, {230, 260}), "#ff8a1fc8", "\xe2\x96\xb2", 120,
                    hold("Vertical", 1)));
    child(p, button("Brake", at({1, 0}, {-320, 50}, {210, 210}), "#d9443ab4", "\xe2\x96\xbc", 100,
                    hold("Vertical", -1)));
    child(p, button("Restart", at({1, 0.5f}, {-50, 80}, {150, 130}), kControl, "\xe2\x86\xba", 80,
                    {{"holdButton", "r"}}));
    child(p, button("Reverse", at({1, 0.5f}, {-50, -80}, {150, 130}), kControl, "REV", 40,
                    {{"holdButton", "c"}}));
    // The bunny hop, up and left of the pedal for the right thumb; the pedal stays on the right
    // in both layouts, so the hop does too.
    child(p, button("Jump", at({1, 0}, {-300, 330}, {200, 150}), kControl, "JUMP", 40,
                    {{"holdButton", "Jump"}}));
    if (links.tricks) child(p, trickButtons());
    child(p, widget("LeftMark", at({0, 0}, {50, 50}, {210, 210})));
    child(p, widget("RightMark", at({0, 0}, {300, 50}, {210, 210})));
    child(p, widget("RaceMark", at({1, 0}, {-50, 50}, {230, 260})));
    child(p, widget("BrakeMark", at({1, 0}, {-320, 50}, {210, 210})));
    child(p, widget("RaceMarkTilt", at({1, 0}, {-50, 50}, {230, 260})));
    // A marker shares its button's pivot: the manager puts the button's pivot on the marker's.
    child(p, widget("BrakeMarkTilt", rt({0, 0}, {0, 0}, {1, 0}, {260, 50}, {210, 210})));
    return p;
}

J pausePanel(const UiLinks& links) {
    J p = panel("Pause", false);
    // On a desktop the card grows to list the trick keys under its buttons.
    J c = rightCard("Card", {760, 760}, "PAUSED", 64, -30);
    auto place = [](int i) { return at({0.5f, 1}, {0, -170.0f - 140.0f * float(i)}, {520, 110}); };
    child(c, button("Resume", place(0), kAccent, "Resume", 46,
                    {{"onClick", op(links.manager, "GameManager", "ToResume")},
                     {"shortcut", "Escape P GamepadStart GamepadB"}}));
    child(c, panelButton(links, "Restart", place(1), kBlue, "Restart", 46, links.restart));
    child(c, panelButton(links, "Menu", place(2), kSlate, "Menu", 46, "ToMenu"));
    child(c, trickKeys());
    child(p, c);
    return p;
}

// Four rows, 120 units apart, each pair a caption on the left with its control at x = 310. The
// last row ends 620 below the card's top and the DONE button begins at 650, so another row would
// not fit at this height.
J settingsPanel(const UiLinks& links) {
    J p = panel("Settings", false);
    J c = rightCard("Card", {940, 800}, "SETTINGS", 64, -40);
    auto row = [&](const std::string& name, float y) {
        child(c, label(name + "Label", at({0, 1}, {50, y}, {250, 110}), name, 44, "#c9d2e2",
                       MiddleLeft));
    };
    auto call = [&](const std::string& o) { return op(links.manager, "GameManager", o); };
    row("Music", -150);
    // The name and caption tell the current state, and the click does the opposite: MusicOn reads
    // ON and calls MusicOff. Its partner takes the same rectangle, so only one of the two may be
    // shown at a time; the sound pair works alike.
    child(c, button("MusicOn", at({0, 1}, {310, -150}, {300, 110}), kGreen, "ON", 44,
                    {{"onClick", call("MusicOff")}}));
    child(c, button("MusicOff", at({0, 1}, {310, -150}, {300, 110}), kSlate, "OFF", 44,
                    {{"onClick", call("MusicOn")}}, false));
    row("Sound", -270);
    child(c, button("SoundOn", at({0, 1}, {310, -270}, {300, 110}), kGreen, "ON", 44,
                    {{"onClick", call("SoundOff")}}));
    child(c, button("SoundOff", at({0, 1}, {310, -270}, {300, 110}), kSlate, "OFF", 44,
                    {{"onClick", call("SoundOn")}}, false));
    row("Steering", -390);
    // The group sits on this parent, and both toggles refer to it by steerPath, which must
    // therefore match the widget's name and place in the card.
    J steer = widget("Steering", at({0, 1}, {310, -390}, {590, 110}));
    add(steer, comp("ToggleGroup"));
    std::string steerPath = kSettings + "/Steering";
    child(steer, toggle("Arrows", steerPath + "/Arrows",
                        rt({0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {-10, 0}), "ARROWS", steerPath,
                        call("ArrowControl"), true));
    child(steer,
          toggle("Tilt", steerPath + "/Tilt", rt({0.5f, 0}, {1, 1}, {0, 0.5f}, {10, 0}, {-10, 0}),
                 "TILT", steerPath, call("TiltControl"), false));
    child(c, steer);
    row("Graphics", -510);
    J quality = widget("Quality", at({0, 1}, {310, -510}, {590, 110}));
    add(quality, comp("ToggleGroup"));
    std::string qPath = kSettings + "/Quality";
    const char* qNames[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) {
        // Each toggle is anchored to a third of the row and made 16 narrower. Medium spans 1/3 to
        // 2/3 of 590, about 197 units, and ends up about 181 wide.
        float a = float(i) / 3, b = float(i + 1) / 3;
        // The argument is twice the index: Low passes 0, Medium 2 and High 4.
        J g = opArg(links.manager, "GameManager", "GraphicFunc", 2 * i);
        child(quality, toggle(qNames[i], qPath + "/" + qNames[i],
                              rt({a, 0}, {b, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}), qNames[i], qPath,
                              g, i == 1));
    }
    child(c, quality);
    child(c, button("Close", at({0.5f, 0}, {0, 40}, {480, 110}), kAccent, "DONE", 46,
                    {{"onClick", call("FromSetting")}, {"shortcut", "Escape Tab GamepadB"}}));
    child(p, c);
    return p;
}

J completePanel(const UiLinks& links) {
    J p = panel("Complete", false);
    J c = rightCard("Card", {940, 900}, "LEVEL COMPLETE");
    // Star centres lie at -190, 0 and 190, with the middle one larger and 16 higher. The names
    // Star1 to Star3 are the ones the manager's star fields refer to.
    J stars = widget("Stars", at({0.5f, 1}, {0, -150}, {600, 170}));
    for (int i = 0; i < 3; ++i)
        child(stars, label("Star" + std::to_string(i + 1),
                           at({0.5f, 0.5f}, {-190.0f + 190.0f * float(i), i == 1 ? 16.0f : 0.0f},
                              {180, 180}),
                           "\xe2\x98\x85", i == 1 ? 170 : 140, kGold));
    child(c, stars);
    // This run's riding time and the level's best, side by side under the stars.
    const char* times[][2] = {{"TimeLabel", "TIME"}, {"BestLabel", "BEST"}};
    for (int i = 0; i < 2; ++i) {
        // x is the middle of a column; the caption is centred 80 to its left and the value 70 to
        // its right, so TIME lies at -330 and its reading at -180.
        float x = i == 0 ? -250.0f : 250.0f;
        child(c, label(times[i][0], at({0.5f, 1}, {x - 80, -300}, {160, 60}), times[i][1], 34,
                       "#aab4c6", MiddleLeft, false));
        child(c, label(i == 0 ? "RideTime" : "BestTime", at({0.5f, 1}, {x + 70, -300}, {220, 60}),
                       "0:00.0", 42, "#ffffff", MiddleLeft));
    }
    const char* rows[] = {"Level bonus", "Checkpoints", "Total"};
    // These names belong to the value labels that addUiFields points at. The captions get the
    // suffix "Label", which keeps the two siblings' paths distinct.
    const char* names[] = {"LevelBonus", "CheckPoints", "Total"};
    for (int i = 0; i < 3; ++i) {
        float y = -390.0f - 72.0f * float(i);
        child(c, label(std::string(names[i]) + "Label", at({0.5f, 1}, {-150, y}, {440, 70}),
                       rows[i], 40, "#c9d2e2", MiddleLeft, false));
        child(c, label(names[i], at({0.5f, 1}, {250, y}, {240, 70}), "0", 46,
                       i == 2 ? kGold : "#ffffff", MiddleRight));
    }
    child(c, panelButton(links, "DoubleCoins", at({0.5f, 0}, {0, 200}, {600, 100}), kGreen,
                         "DOUBLE COINS", 42, "ToReward"));
    const char* buttons[] = {"Menu", "Restart", "Next"};
    // Runs parallel to buttons, entry for entry. Restart and Next come from links, so career and
    // stunt levels share this panel but call different operations.
    const std::string ops[] = {"ToMenu", links.restart, links.next};
    for (int i = 0; i < 3; ++i)
        child(c, panelButton(links, buttons[i],
                             at({0.5f, 0}, {-310.0f + 310.0f * float(i), 50}, {280, 110}),
                             i == 2 ? kAccent : kSlate, buttons[i], 44, ops[i]));
    child(p, c);
    return p;
}

// One button of a simpleCard: its node name, the text it shows and the GameManager operation,
// which goes through bound() like that of other panel buttons.
struct CardButton {
    std::string name, caption, operation;
};
// Lays out a title, a wrapped message and a centred row of buttons. The order of the list matters:
// the last entry gets the accent colour and so reads as the main choice.
J simpleCard(const UiLinks& links, const std::string& name, const std::string& title,
             const std::string& message, const std::vector<CardButton>& buttons) {
    J p = panel(name, false);
    J c = rightCard("Card", {940, 620}, title);
    J text = label("Message", at({0.5f, 1}, {0, -200}, {840, 120}), message, 40, "#c9d2e2",
                   MiddleCenter, false);
    // Entry 1 of a label's components is its Text.
    text["components"][1]["fields"]["wrap"] = true;
    child(c, text);
    float w = 380, gap = 40;
    // Centres the row: two buttons give x0 = -210 and centres at -210 and 210, with outer edges at
    // 400 either side. Three would need 1220 units, more than the 940 of the card. With an empty
    // list the loop does not run and x0 goes unused.
    float x0 = -(w + gap) * 0.5f * float(buttons.size() - 1);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        child(c, panelButton(links, buttons[i].name,
                             at({0.5f, 0}, {x0 + (w + gap) * float(i), 60}, {w, 110}),
                             i + 1 == buttons.size() ? kAccent : kSlate, buttons[i].caption, 42,
                             buttons[i].operation));
    child(p, c);
    return p;
}

J loadingPanel() {
    J p = panel("Loading", false, "#080b10ff");
    child(p, label("Title", at({0.5f, 0.5f}, {0, 80}, {1200, 120}), "LOADING...", 72));
    J bar = image("Bar", at({0.5f, 0.5f}, {0, -60}, {1000, 40}), kSlate);
    // The fill is inset by 4 units, which leaves the slate bar visible as a rim; it starts at
    // fillAmount 0, and the manager reaches it through its fillbar field.
    J f = image("Fill", fill({4, 4}), kAccent);
    f["components"][1]["fields"]["fillMethod"] = 1;
    f["components"][1]["fields"]["fillAmount"] = 0;
    child(bar, f);
    child(p, bar);
    return p;
}

}  // namespace

// make_level_scenes.cpp gives this reference to the Timer component, so the path to the label is
// written only here.
J timerTextRef() {
    return ref(kPlay + "/TimerBox/Time", "Text");
}

J levelCanvas(const UiLinks& links) {
    J canvas = node("Canvas");
    add(canvas,
        comp("Canvas", {{"referenceResolution", v2(1920, 1080)}, {"matchWidthOrHeight", 1}}));
    child(canvas, hud());
    child(canvas, gamePlayPanel(links));
    child(canvas, countdownPanel(links));
    child(canvas, pausePanel(links));
    child(canvas, settingsPanel(links));
    child(canvas, completePanel(links));
    child(canvas, simpleCard(links, "Failed", "LEVEL FAILED", "Try the track again.",
                             {{"Menu", "Menu", "ToMenu"}, {"Restart", "Restart", links.restart}}));
    J revive = simpleCard(
        links, "Revive", "REVIVE?", "Watch a video to ride on from the last checkpoint.",
        {{"NoThanks", "No thanks", "GameFailed"}, {"Watch", "Watch", "ShowRewardedVideoRevive"}});
    // The offer runs out by itself: its time left, under the message.
    J left = label("TimeLeft", at({0.5f, 1}, {0, -330}, {600, 70}), "", 44, kGold);
    add(left, comp("ReviveCountdown", {{"manager", links.manager},
                                       {"text", ref("Canvas/Revive/Card/TimeLeft", "Text")}}));
    child(revive["children"][0], left);
    child(canvas, revive);
    child(canvas,
          simpleCard(
              links, "Reward", "DOUBLE COINS", "Watch a video to double this level's coins.",
              {{"Close", "Close", "ToRewardClose"}, {"Watch", "Watch", "ShowRewardedVideoCoins"}}));
    child(canvas, loadingPanel());
    return canvas;
}

// Fills f in place and must run before managerObject(fields), which takes the fields by value. A
// plain path hands over an object; ref() hands over one component on it. The links have no
// influence on these paths.
void addUiFields(J& f, const UiLinks&) {
    f["pausePanel"] = "Canvas/Pause";
    f["completePanel"] = "Canvas/Complete";
    f["failedPanel"] = "Canvas/Failed";
    f["loadingPanel"] = "Canvas/Loading";
    f["settingPanel"] = "Canvas/Settings";
    f["gamePlayPanel"] = kPlay;
    f["counterPanel"] = "Canvas/CountDown";
    f["revivePanel"] = "Canvas/Revive";
    f["rewardPanel"] = "Canvas/Reward";
    f["levelText"] = ref(kHud + "/LevelBadge/Caption", "Text");
    f["levelShowImage"] = kHud + "/LevelBadge";
    f["fillbar"] = ref("Canvas/Loading/Bar/Fill", "Image");
    // Both buttons of each on/off pair are handed over as objects, since they share one place on
    // the card.
    f["soundOn"] = kSettings + "/SoundOn";
    f["soundOff"] = kSettings + "/SoundOff";
    f["musicOn"] = kSettings + "/MusicOn";
    f["musicOff"] = kSettings + "/MusicOff";
    f["arrowToggle"] = ref(kSettings + "/Steering/Arrows", "Toggle");
    f["tiltToggle"] = ref(kSettings + "/Steering/Tilt", "Toggle");
    f["low"] = ref(kSettings + "/Quality/Low", "Toggle");
    f["medium"] = ref(kSettings + "/Quality/Medium", "Toggle");
    f["high"] = ref(kSettings + "/Quality/High", "Toggle");
    f["joyText"] = J::array({kPlay + "/Joy1", kPlay + "/Joy2"});
    f["star1"] = "Canvas/Complete/Card/Stars/Star1";
    f["star2"] = "Canvas/Complete/Card/Stars/Star2";
    f["star3"] = "Canvas/Complete/Card/Stars/Star3";
    f["levelBonus"] = ref("Canvas/Complete/Card/LevelBonus", "Text");
    f["checkPoints"] = ref("Canvas/Complete/Card/CheckPoints", "Text");
    f["total"] = ref("Canvas/Complete/Card/Total", "Text");
    f["doubleCoinsButton"] = "Canvas/Complete/Card/DoubleCoins";
    f["rideTime"] = ref("Canvas/Complete/Card/RideTime", "Text");
    f["bestTime"] = ref("Canvas/Complete/Card/BestTime", "Text");
    f["race"] = kPlay + "/Race";
    f["brake"] = kPlay + "/Brake";
    f["right"] = kPlay + "/Right";
    f["left"] = kPlay + "/Left";
    // Marks for the normal and the tilt layout. Steering buttons have one mark each; pedal and
    // brake have two.
    f["raceTransform"] = kPlay + "/RaceMark";
    f["raceTransformTilt"] = kPlay + "/RaceMarkTilt";
    f["brakeTransform"] = kPlay + "/BrakeMark";
    f["brakeTransformTilt"] = kPlay + "/BrakeMarkTilt";
    f["rightTransform"] = kPlay + "/RightMark";
    f["leftTransform"] = kPlay + "/LeftMark";
    f["gearText"] = ref(kPlay + "/Speedo/Gear", "Text");
}

}  // namespace zk::scenegen
