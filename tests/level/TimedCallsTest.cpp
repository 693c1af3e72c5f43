// The timed call list that plays the countdown and ends the intro.
#include "level/TimedCalls.h"
#include "tests/level/LevelFixture.h"

namespace zk::test {
namespace {

// Records calls by name in the order they arrive, so a test can compare what a timed call list did
// and when. The fixture puts this recorder and the list on one hidden object, and the list finds
// the recorder's methods through the names registered in reflect. A test then shows the object,
// advances time and compares the record, which keeps growing until the test ends.
class Tally : public Component {
  public:
    std::vector<std::string> heard;
    void A() { heard.push_back("A"); }
    void B() { heard.push_back("B"); }
    // Records itself before switching its own object off, so the entry is there even though the
    // play ends inside this call.
    void Hide() {
        heard.push_back("Hide");
        object().setActive(false);
    }
    static void reflect(TypeBuilder<Tally>& t) {
        t.operation("A", &Tally::A);
        t.operation("B", &Tally::B);
        t.operation("Hide", &Tally::Hide);
    }
};

class TimedCallsTest : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        Registry::instance().add<Tally>("Tally");
    }
    Tally& build(Json calls) {
        engine().registerScene(
            "calls",
            {{"objects",
              {{{"name", "P"},
                {"active", false},
                {"components",
                 {doc::component("Tally"), doc::component("TimedCalls", {{"calls", calls}})}}}}}});
        engine().loadScene("calls");
        return component<Tally>("P");
    }
};

TEST_F(TimedCallsTest, PlaysWhenShownAtGameTimesAndAgainWhenShownAgain) {
    Tally& t = build({doc::call("P", "Tally", "A", 0.5f), doc::call("P", "Tally", "B", 1.0f)});
    engine().runFor(2);
    EXPECT_TRUE(t.heard.empty()) << "a hidden list does not play";

    at("P").setActive(true);
    engine().runFor(0.45);
    EXPECT_TRUE(t.heard.empty());
    engine().runFor(0.1);
    EXPECT_EQ(t.heard, (std::vector<std::string>{"A"}));
    Time::setTimeScale(0.5f);
    engine().runFor(0.4, 1.0 / 60.0, 48);  // 0.8 s of wall time is 0.4 s of game time
    EXPECT_EQ(t.heard.size(), 1u) << "times are game time";
    Time::setTimeScale(1);
    engine().runFor(0.2);
    EXPECT_EQ(t.heard, (std::vector<std::string>{"A", "B"}));

    at("P").setActive(false);
    at("P").setActive(true);
    engine().runFor(1.1);
    EXPECT_EQ(t.heard, (std::vector<std::string>{"A", "B", "A", "B"}));
}

TEST_F(TimedCallsTest, ACallThatHidesTheObjectEndsThePlay) {
    Tally& t = build({doc::call("P", "Tally", "A", 0), doc::call("P", "Tally", "Hide", 0),
                      doc::call("P", "Tally", "B", 0)});
    at("P").setActive(true);
    engine().runFor(1);
    EXPECT_EQ(t.heard, (std::vector<std::string>{"A", "Hide"}));
}

}  // namespace
}  // namespace zk::test
