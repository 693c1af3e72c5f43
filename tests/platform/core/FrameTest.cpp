/*
 * Pins down the order in which one engine frame calls systems, components and routines, and when
 * objects created, shown, hidden or destroyed in mid-frame join or leave it. Recorder components
 * and small local systems append lines such as "a:update" to one shared journal, and the tests
 * compare it, or one label's entries, with the expected sequence. The journal grows until a test
 * clears it, so a clear has to sit between the setup and the frame under study. The later tests
 * use the same engine for lookups, placement, triggers and scene changes.
 */
#include "tests/platform/core/CoreFixture.h"

namespace zk::test {
namespace {

using Frame = CoreTest;

TEST_F(Frame, MomentsRunInTheFrameOrder) {
    SceneObject& o = engine().createObject("o");
    Recorder& r = addRecorder(o, "a");
    // Each hook leaves one mark in the same journal as the component, so the system's phases can
    // be placed between the component's moments.
    struct Tracer : EngineSystem {
        void pollInput() override { journal().push_back("sys:input"); }
        void stepWorld(double) override { journal().push_back("sys:world"); }
        void animate(double) override { journal().push_back("sys:animate"); }
        void render(double) override { journal().push_back("sys:render"); }
    };
    engine().addSystem(std::make_shared<Tracer>());
    // The closure is a temporary that dies with this statement while the coroutine lives on, so
    // the lambda captures nothing: a capture would dangle at the first resume.
    r.startRoutine([]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            journal().push_back("a:routine");
        }
    }());
    r.startRoutine([]() -> Routine {
        for (;;) {
            co_await EndOfFrame{};
            journal().push_back("a:end of frame");
        }
    }());
    // Creating the recorder has already written its created and enabled lines; without this clear
    // they would stand in front of the frame's own entries.
    journal().clear();
    engine().frame(0.02);  // exactly one physics step
    // The start comes after input but before the first physics step. The NextFrame routine resumes
    // between the updates and the animation, the EndOfFrame one after rendering.
    std::vector<std::string> expected = {"sys:input",  "a:started",     "a:step",      "sys:world",
                                         "a:update",   "a:routine",     "sys:animate", "a:late",
                                         "sys:render", "a:end of frame"};
    EXPECT_EQ(journal(), expected);
}

// Destroyed during the update, an object still sees its own end of that frame: the pending
// destroys are the frame's very last step.
TEST_F(Frame, PendingDestroysRunAfterTheEndOfFrameRoutines) {
    SceneObject& doomed = engine().createObject("doomed");
    Recorder& r = addRecorder(doomed, "d");
    // The routine is already waiting when the update destroys its object, so its line appears only
    // if a pending destroy leaves routines running until the end of the frame.
    r.startRoutine([]() -> Routine {
        co_await EndOfFrame{};
        journal().push_back("d:end of frame");
    }());
    // The target has to be set before the first frame, because onUpdate dereferences it without a
    // check.
    struct Killer : Component {
        SceneObject* target = nullptr;
        void onUpdate() override { engine().destroy(*target); }
    };
    engine().createObject("killer").addComponent<Killer>()->target = &doomed;
    journal().clear();
    engine().frame(0.005);
    // Only the last three entries matter here, after the start and update lines. The subtraction
    // needs a journal of at least three entries.
    const std::vector<std::string> tail(journal().end() - 3, journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"d:end of frame", "d:disabled", "d:destroyed"}));
}

TEST_F(Frame, ALoadedBatchIsCreatedBeforeAnyStarts) {
    // Two objects in one scene show whether the moments run object by object or phase by phase.
    // Phase by phase means that a component's start can count on the whole batch being created and
    // enabled.
    engine().registerScene("s", Json::parse(R"({"objects": [
        {"name": "a", "components": [{"type": "Recorder", "fields": {"label": "a"}}]},
        {"name": "b", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]})"));
    engine().loadScene("s");
    engine().frame(1.0 / 60);
    // The first six entries cover three phases for two objects; the updates of the same frame
    // follow them and are left out.
    std::vector<std::string> head(journal().begin(), journal().begin() + 6);
    std::vector<std::string> expected = {"a:created", "b:created", "a:enabled",
                                         "b:enabled", "a:started", "b:started"};
    EXPECT_EQ(head, expected);
}

// Does its work in its first update only: it adds an object with a recorder, then destroys one
// victim at the end of the frame and the other on the spot. Both victim pointers must be set
// before that update.
class Spawner : public Component {
  public:
    void onUpdate() override {
        if (done) return;
        // Keeps the second frame from repeating the work, when both victims are gone and their
        // pointers dangle.
        done = true;
        SceneObject& n = engine().createObject("spawned");
        auto* r = new Recorder();
        // The label must be in place before attach, which already runs the created moment and
        // records it under that label.
        r->label = "new";
        // Ownership passes to the object here; the raw pointer serves only to set the label first.
        n.attach(std::unique_ptr<Component>(r));
        engine().destroy(*victim);
        engine().destroyImmediate(*victimNow);
    }
    bool done = false;
    SceneObject* victim = nullptr;
    SceneObject* victimNow = nullptr;
};

TEST_F(Frame, ObjectsMadeOrDestroyedInAnUpdateJoinOrLeaveAfterThatPass) {
    // The spawner is created first so that its update runs before those of the victims; otherwise
    // victimNow would have had its update before being destroyed.
    SceneObject& first = engine().createObject("spawner");
    auto* s = first.addComponent<Spawner>();
    SceneObject& v = engine().createObject("victim");
    addRecorder(v, "late-death");
    SceneObject& vn = engine().createObject("victimNow");
    addRecorder(vn, "now-death");
    // The plain reference dangles once the object is destroyed, so a Ref is taken beforehand to
    // ask about it afterwards.
    Ref<SceneObject> watch(&vn);
    s->victim = &v;
    s->victimNow = &vn;
    engine().frame(0.005);  // no physics step this frame
    // The new component is created at once, but its first update waits for the next pass.
    EXPECT_EQ(entries("new"), (std::vector<std::string>{"created", "enabled", "started", "late"}));
    // Destroyed now: gone before its own update in the same pass.
    auto now = entries("now-death");
    // Started is present because starts run before the update pass begins, and update is missing
    // because the spawner destroyed the object earlier in that pass.
    EXPECT_EQ(now,
              (std::vector<std::string>{"created", "enabled", "started", "disabled", "destroyed"}));
    EXPECT_FALSE(watch.valid());
    // Destroyed at the end of the frame: it still had its updates.
    EXPECT_EQ(entries("late-death").back(), "destroyed");
    EXPECT_EQ(engine().find("victim"), nullptr);
    EXPECT_NE(engine().find("spawned"), nullptr);
    // The first frame left four entries for the new component, so index 4 is the first one of this
    // frame.
    engine().frame(0.005);
    EXPECT_EQ(entries("new")[4], "update");
}

// Shows an object from its update, once.
class Shower : public Component {
  public:
    SceneObject* target = nullptr;
    void onUpdate() override {
        // Clearing the target makes this a single shot, and null is the resting state: the test
        // can arm the component between any two frames.
        if (target) target->setActive(true);
        target = nullptr;
    }
};

// Components of objects hidden when they went live join the updates when first shown, in the
// place they went live in, whether shown between frames or during the update pass.
TEST_F(Frame, ComponentsShownLaterUpdateInTheOrderTheyWentLive) {
    // Created before a to d, so its update comes first in the pass and b is shown while the others
    // are still to be updated.
    SceneObject& showerObject = engine().createObject("shower");
    auto* shower = showerObject.addComponent<Shower>();
    std::vector<SceneObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        SceneObject& o = engine().createObject(name);
        addRecorder(o, name);
        objects.push_back(&o);
    }
    // Hidden before the first frame, b and d have not started yet when they are shown later.
    objects[1]->setActive(false);
    objects[3]->setActive(false);
    // Returns the labels updated since the last call, in order, and empties the journal for the
    // next one. The suffix ":update" has 7 characters, so "a:update" gives "a"; the size check
    // drops an entry with an empty label.
    auto updates = [&] {
        std::vector<std::string> out;
        for (const auto& e : journal())
            if (e.size() > 7 && e.ends_with(":update")) out.push_back(e.substr(0, e.size() - 7));
        journal().clear();
        return out;
    };
    engine().frame(0.005);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "c"}));
    // Shown between frames, d takes part in the very next pass.
    objects[3]->setActive(true);
    engine().frame(0.005);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "c", "d"}));
    // Shown during the pass: it starts before the next one and updates from then on.
    shower->target = objects[1];
    engine().frame(0.005);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "c", "d"}));
    engine().frame(0.005);
    // b started last of the four, yet updates between a and c: the place depends on when it went
    // live, not on when it was first shown.
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Hidden again and shown again, it keeps its place.
    objects[1]->setActive(false);
    engine().frame(0.005);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "c", "d"}));
    objects[1]->setActive(true);
    engine().frame(0.005);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(Frame, HidingAParentHidesTheSubtree) {
    SceneObject& parent = engine().createObject("p");
    SceneObject& child = engine().createObject("c", &parent);
    Recorder& r = addRecorder(child, "c");
    engine().frame(0.005);
    parent.setActive(false);
    // The child's own flag stays set when its parent is hidden; only the combined state changes.
    // That is why showing the parent is enough to bring the child back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(entries("c").back(), "disabled");
    journal().clear();
    engine().frame(0.005);
    EXPECT_TRUE(journal().empty());
    // A lookup by name passes over hidden objects, while findPath still reaches them.
    EXPECT_EQ(engine().find("c"), nullptr);
    EXPECT_EQ(engine().findPath("p/c"), &child);
    parent.setActive(true);
    engine().frame(0.005);
    // Showing the subtree enables the component again but does not start it again: started belongs
    // to the first showing only.
    EXPECT_EQ(entries("c"), (std::vector<std::string>{"enabled", "update", "late"}));
    EXPECT_TRUE(r.activeAndEnabled());
}

TEST_F(Frame, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    SceneObject& o = engine().createObject("Bad");
    SceneObject& c = engine().createObject("Child", &o);
    Recorder& bad = addRecorder(c, "bad");
    // Names the moment in which the recorder throws; the log line expected below carries the
    // message of that exception.
    bad.throwIn = "update";
    // Created after the failing object, so its update shows that the pass went on past the
    // exception.
    Recorder& good = addRecorder(engine().createObject("Good"), "good");
    engine().frame(0.005);
    EXPECT_TRUE(Log::contains("update of Recorder on 'Bad/Child' failed: boom in update"));
    EXPECT_EQ(entries("good"),
              (std::vector<std::string>{"created", "enabled", "started", "update", "late"}));
    // The rest of the failing component's moments still run.
    EXPECT_EQ(entries("bad").back(), "late");
    (void)good;
}

TEST_F(Frame, DestroyAfterADelayUsesGameTime) {
    SceneObject& o = engine().createObject("timed");
    engine().destroy(o, 0.5f);
    Ref<SceneObject> w(&o);
    // The destroy is due at 0.5 s. 0.45 s falls short of it, and a further 0.1 s makes 0.55 s,
    // just past it.
    engine().runFor(0.45);
    EXPECT_TRUE(w.valid());
    engine().runFor(0.1);
    EXPECT_FALSE(w.valid());
}

TEST_F(Frame, FindByNameTagAndPath) {
    SceneObject& a = engine().createObject("a");
    SceneObject& b = engine().createObject("b", &a);
    SceneObject& c = engine().createObject("c", &b);
    c.setTag("Finish");
    // A bare name is found at any depth, a name with slashes is followed as a path, and findChild
    // takes its path relative to the object it is called on.
    EXPECT_EQ(engine().find("c"), &c);
    EXPECT_EQ(engine().find("a/b/c"), &c);
    EXPECT_EQ(a.findChild("b/c"), &c);
    EXPECT_EQ(a.findChild("b/x"), nullptr);
    EXPECT_EQ(engine().findWithTag("Finish"), &c);
    EXPECT_EQ(c.path(), "a/b/c");
    // Hiding b hides c through the hierarchy, and the lookup by tag skips c although its own flag
    // is untouched.
    b.setActive(false);
    EXPECT_EQ(engine().findWithTag("Finish"), nullptr);
}

TEST_F(Frame, WorldAndLocalPlacement) {
    SceneObject& p = engine().createObject("p");
    p.setPosition({10, 0, 0});
    // A turn of 90 degrees about y takes the parent's forward +z to +x, so the local offset (0, 0,
    // 1) lands at (10 + 1, 0, 0).
    p.setEulerAngles({0, 90, 0});
    SceneObject& c = engine().createObject("c", &p);
    c.setLocalPosition({0, 0, 1});  // one metre ahead of the parent, which faces +x
    EXPECT_NEAR(c.position().x, 11, 1e-4);
    EXPECT_NEAR(c.position().z, 0, 1e-4);
    c.setParent(nullptr);  // keeps the world placement
    EXPECT_NEAR(c.position().x, 11, 1e-4);
    EXPECT_NEAR(c.eulerAngles().y, 90, 1e-3);
    // An object cannot be its own parent; the attempt throws instead of making a cycle.
    EXPECT_THROW(p.setParent(&p), SceneError);
}

TEST_F(Frame, TriggersReachShownEnabledComponents) {
    SceneObject& a = engine().createObject("bike");
    Recorder& r = addRecorder(a, "bike");
    SceneObject& t = engine().createObject("Finish");
    engine().frame(0.005);
    engine().dispatchTrigger(a, t, true);
    // The first dispatch has been recorded by now; the second finds the component disabled and
    // must add nothing, hence a count of 1.
    r.setEnabled(false);
    engine().dispatchTrigger(a, t, true);
    auto e = entries("bike");
    EXPECT_EQ(std::count(e.begin(), e.end(), "enter Finish"), 1);
}

TEST_F(Frame, PersistentObjectsSurviveSceneChanges) {
    engine().registerScene("one", Json::parse(R"({"objects": [{"name": "level"},
        {"name": "ads", "persistent": true, "components": [{"type": "Recorder", "fields": {"label": "ads"}}]}]})"));
    engine().registerScene("two", Json::parse(R"({"objects": [{"name": "menu"}]})"));
    engine().loadScene("one");
    engine().frame(0.005);
    engine().loadScene("two");
    engine().frame(0.005);
    EXPECT_EQ(engine().activeSceneName(), "two");
    EXPECT_NE(engine().find("ads"), nullptr);
    EXPECT_NE(engine().find("menu"), nullptr);
    EXPECT_EQ(engine().find("level"), nullptr);
    // The last entry is a moment of an ordinary frame. Had the scene change destroyed the object,
    // the entry would be destroyed.
    EXPECT_EQ(entries("ads").back(), "late");
}

// Every scene that starts running says so once, however it was loaded: at once, or over frames
// as the menu loads a level; a scene that fails to load says nothing of the kind.
TEST_F(Frame, EveryScenesStartIsLogged) {
    engine().registerScene("one", Json::parse(R"({"objects": [{"name": "level"}]})"));
    engine().registerScene("two", Json::parse(R"({"objects": [{"name": "menu"}]})"));
    // Starts from an empty list of recent lines, so that only the loads below are counted.
    Log::clearRecent();
    engine().loadScene("one");
    engine().frame(0.005);
    engine().loadScene("two");
    auto load = engine().loadSceneAsync("one");
    // The limit of 20 frames turns a load that does not finish into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 20 && !load->isDone(); ++i)
        engine().frame(0.005);
    ASSERT_TRUE(load->isDone());
    // No scene named three is registered, so the load throws; the list below shows that no running
    // line was logged for it.
    EXPECT_THROW(engine().loadScene("three"), SceneError);
    std::vector<std::string> running;
    for (const LogLine& l : Log::recent()) {
        if (l.text.find("is running") != std::string::npos) running.push_back(l.text);
    }
    // Scene one appears twice because it was started twice, first directly and then by the load
    // over frames.
    EXPECT_EQ(running, (std::vector<std::string>{"scene 'one' is running", "scene 'two' is running",
                                                 "scene 'one' is running"}));
}

}  // namespace
}  // namespace zk::test
