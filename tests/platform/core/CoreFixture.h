/*
 * Gives core tests a component that writes each engine callback it receives into one process-wide
 * journal, and a fixture to read that journal back. CoreTest registers the component types and
 * empties the journal before each test; addRecorder() then attaches labelled recorders, and
 * entries() picks out what one label recorded, in order.
 */
#pragma once
// Core tests on the test context: components that record what the engine called, in one
// journal, and a marker component that only exists to be found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "tests/support/TestContext.h"

namespace zk::test {

// Every engine moment appends "name:moment" to one shared journal.
inline std::vector<std::string>& journal() {
    // Created on first use and shared by each source file that includes this header, as the
    // function is inline.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
  public:
    std::string label = "r";
    int counter = 0;
    float speed = 1.5f;
    Ref<SceneObject> other;
    Ref<Recorder> peer;
    List<int> numbers;
    std::string throwIn;  // a moment that throws

    void note(const char* moment) {
        // Written before the throw, so a moment that fails still shows in the journal. An empty
        // throwIn matches no moment.
        journal().push_back(label + ":" + moment);
        if (throwIn == moment) throw SceneError(std::string("boom in ") + moment);
    }
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onStarted() override { note("started"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onPhysicsStep() override { note("step"); }
    void onDestroyed() override { note("destroyed"); }
    // Does not go through note(), so throwIn has no effect here; the entry also names the other
    // object.
    void onTriggerEnter(SceneObject& o) override {
        journal().push_back(label + ":enter " + o.name());
    }

    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    void SetLabel(std::string s) { label = std::move(s); }
    void Scale(float f) { speed *= f; }

    static void reflect(TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label);
        t.field("counter", &Recorder::counter).range(0, 1000);
        t.field("speed", &Recorder::speed);
        t.field("other", &Recorder::other);
        t.field("peer", &Recorder::peer);
        t.field("numbers", &Recorder::numbers);
        t.field("throwIn", &Recorder::throwIn);
        t.operation("Bump", &Recorder::Bump);
        t.operation("Add", &Recorder::Add);
        t.operation("SetLabel", &Recorder::SetLabel);
        t.operation("Scale", &Recorder::Scale);
    }
};

// Quiet: components that only exist to be found.
class Marker : public Component {
  public:
    int value = 0;
    static void reflect(TypeBuilder<Marker>& t) { t.field("value", &Marker::value); }
};

inline void registerTestTypes() {
    Registry::instance().add<Recorder>("Recorder");
    Registry::instance().add<Marker>("Marker");
}

class CoreTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        registerTestTypes();
        // The journal outlives a test, so entries of the previous one would otherwise remain.
        journal().clear();
    }

    // Journal entries with this label, in order.
    std::vector<std::string> entries(const std::string& label) const {
        std::vector<std::string> out;
        for (const auto& e : journal()) {
            // Matches only at the start, and the colon keeps label "a" from matching "ab:update".
            // For label "a", "a:update" is returned as "update".
            if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
        }
        return out;
    }
    Recorder& addRecorder(SceneObject& o, const std::string& label) {
        // The label is set before attaching, so moments that fire during attach() are already
        // recorded under it. The object takes ownership; the returned reference is valid only
        // while the component lives.
        auto* r = new Recorder();
        r->label = label;
        o.attach(std::unique_ptr<Component>(r));
        return *r;
    }
};

}  // namespace zk::test
