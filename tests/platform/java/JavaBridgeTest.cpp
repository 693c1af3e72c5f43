/*
 * Builds a share intent through JavaClass and JavaObject and checks what the desktop runtime makes
 * of it: clipboard text, notices, the call log, or a JavaError. SetUp installs a new runtime as
 * the current one, with hooks that write into the fixture's own fields, and share() then reaches
 * it through the bridge objects. The hooks hold a pointer to the fixture, so TearDown takes the
 * runtime away while those fields still exist.
 */
#include <gtest/gtest.h>

#include "platform/java/DesktopJavaRuntime.h"
#include "tests/support/TestContext.h"

namespace zk {
namespace {

class JavaBridgeTest : public ::testing::Test, public test::TestContext {
  protected:
    void SetUp() override {
        auto runtime = std::make_unique<DesktopJavaRuntime>();
        runtime->setClipboard = [this](const std::string& text) {
            // The flag is read at each call, so a test can cut the clipboard off between two
            // shares; returning false makes the runtime report the failure.
            if (!clipboardReachable) return false;
            pasted = text;
            return true;
        };
        runtime->notice = [this](const std::string& text) { notices.push_back(text); };
        // Taken before the move below gives ownership away; the pointer is good only while this
        // runtime stays the current one.
        desktop = runtime.get();
        JavaRuntime::setCurrent(std::move(runtime));
    }
    void TearDown() override { JavaRuntime::setCurrent(nullptr); }

    // The share of a plain text, step by step as the game does it.
    void share(const std::string& subject, const std::string& body) {
        JavaClass intentClass("android.content.Intent");
        JavaObject intent("android.content.Intent");
        intent.call("setAction", {intentClass.getStaticString("ACTION_SEND")});
        intent.call("setType", {std::string("text/plain")});
        intent.call("putExtra", {intentClass.getStaticString("EXTRA_SUBJECT"), subject});
        intent.call("putExtra", {intentClass.getStaticString("EXTRA_TEXT"), body});
        JavaClass player(kPlayerActivityClass);
        JavaObject activity(player.getStaticObject(kCurrentActivityField));
        activity.call("startActivity", {intent.handle()});
    }

    DesktopJavaRuntime* desktop = nullptr;
    std::string pasted;
    bool clipboardReachable = true;
    std::vector<std::string> notices;
};

TEST_F(JavaBridgeTest, PlainTextShareLandsOnTheClipboardWithANotice) {
    share("Zembrik", "Ride with me");
    EXPECT_EQ(pasted, "Zembrik\nRide with me");
    EXPECT_EQ(desktop->clipboard(), pasted);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Zembrik"), std::string::npos);

    // The recorded calls carry the intent's action, type and extras as the phone gets them.
    std::vector<std::string> calls;
    for (const JavaCall& c : desktop->calls()) {
        std::string line = c.what + " " + c.target + " " + c.member;
        for (const JavaValue& a : c.args)
            line += " " + describe(a);
        calls.push_back(line);
    }
    // Three bridge steps come first in share(): the class, the object and the read of ACTION_SEND.
    // That makes setAction entry 3 counting from 0, and a step added before it would shift both
    // indexes.
    EXPECT_EQ(calls[3], "call android.content.Intent setAction \"android.intent.action.SEND\"");
    EXPECT_EQ(calls[4], "call android.content.Intent setType \"text/plain\"");
    // rfind with position 0 tests only the start of the line, so the intent passed as the argument
    // is not compared.
    EXPECT_EQ(calls.back().rfind(std::string("call ") + kPlayerActivityClass + " startActivity", 0),
              0u);
}

// The notice tells what happened: a clipboard out of reach shares nothing and says so.
TEST_F(JavaBridgeTest, AClipboardOutOfReachSharesNothingAndSaysSo) {
    share("Zembrik", "first");
    clipboardReachable = false;
    share("Zembrik", "second");
    EXPECT_EQ(pasted, "Zembrik\nfirst");
    EXPECT_EQ(desktop->clipboard(), "Zembrik\nfirst");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "Copied to the clipboard: Zembrik");
    EXPECT_EQ(notices[1], "Could not copy to the clipboard: nothing was shared");
}

TEST_F(JavaBridgeTest, FailuresOnTheJavaSideAreJavaErrorsAndShareNothing) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"runtime without the class",
         [this] {
             desktop->removeClass("android.content.Intent");
             share("s", "t");
         }},
        {"unknown static field",
         [] { JavaClass("android.content.Intent").getStaticString("ACTION_VIEW_ALL"); }},
        {"unknown method", [] { JavaObject("android.content.Intent").call("launch"); }},
        {"wrong argument kind",
         [] { JavaObject("android.content.Intent").call("setType", {std::int32_t{3}}); }},
        {"intent no app takes",
         [] {
             JavaObject intent("android.content.Intent");
             intent.call("setType", {std::string("image/png")});
             JavaObject activity(
                 JavaClass(kPlayerActivityClass).getStaticObject("currentActivity"));
             activity.call("startActivity", {intent.handle()});
         }},
    };
    for (const Case& c : cases) {
        // gtest has already run SetUp once; running it again gives each case a new runtime, so the
        // class removed by the first case is back for the second. It does not clear pasted or
        // notices, which must stay empty through all the cases.
        SetUp();
        EXPECT_THROW(c.run(), JavaError) << c.name;
        EXPECT_TRUE(pasted.empty()) << c.name;
        EXPECT_TRUE(notices.empty()) << c.name;
    }
}

}  // namespace
}  // namespace zk
