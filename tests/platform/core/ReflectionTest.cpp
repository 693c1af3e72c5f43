/*
 * Exercises calling a component's operations and reading its fields by name through the registry,
 * along with the reference and list fields whose errors name their owner. Each test drives a
 * Recorder and checks either its fields or the error. A direct Registry::invoke throws SceneError,
 * while an OperationBinding turns the same kinds of fault into a false result.
 */
#include "tests/platform/core/CoreFixture.h"

namespace zk::test {
namespace {

using Reflection = CoreTest;

TEST_F(Reflection, OperationsByNameWithTheirArguments) {
    Recorder& r = addRecorder(engine().createObject("o"), "r");
    Registry::invoke(r, "Bump");
    Registry::invoke(r, "Add", 4);
    Registry::invoke(r, "Scale", 2);  // an int where a float is asked for
    Registry::invoke(r, "SetLabel", std::string("named"));
    // Bump adds 1 and Add adds its argument, so from 0 the counter goes to 1 and then to 5.
    EXPECT_EQ(r.counter, 5);
    EXPECT_FLOAT_EQ(r.speed, 3.0f);
    EXPECT_EQ(r.label, "named");
    // A number is widened to float, as above, but a string is not converted to an int.
    EXPECT_THROW(Registry::invoke(r, "Add", std::string("x")), SceneError);
    EXPECT_THROW(Registry::invoke(r, "Missing"), SceneError);
}

TEST_F(Reflection, ReferencesNameTheirComponentAndFieldWhenUnsetOrDestroyed) {
    SceneObject& o = engine().createObject("holder");
    Recorder& r = addRecorder(o, "r");
    try {
        (void)r.other->name();
        // Reached only when the access did not throw. The try block stands in for EXPECT_THROW
        // because the exact message is checked.
        ADD_FAILURE();
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "Recorder on 'holder', field 'other': reference is not set");
    }
    SceneObject& target = engine().createObject("target");
    r.other = &target;
    EXPECT_EQ(r.other->name(), "target");
    engine().destroyImmediate(target);
    // The field still refers to the destroyed object but tests as false, and using it throws as an
    // unset one does.
    EXPECT_FALSE(r.other);
    EXPECT_THROW((void)r.other->name(), SceneError);
    try {
        (void)r.numbers[3];
        ADD_FAILURE();
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(),
                     "Recorder on 'holder', field 'numbers': index 3 is out of range (size 0)");
    }
    EXPECT_THROW((void)r.numbers[-1], SceneError);
}

TEST_F(Reflection, FieldsReadBackThroughTheirCodecs) {
    Recorder& r = addRecorder(engine().createObject("o"), "r");
    r.numbers = List<int>{4, 5};
    const TypeInfo* t = Registry::instance().find("Recorder");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->field("numbers")->write(r), Json::parse("[4, 5]"));
    EXPECT_EQ(t->field("label")->write(r), Json("r"));
    // An unset reference is written as JSON null.
    EXPECT_EQ(t->field("other")->write(r), Json());
    EXPECT_EQ(t->field("counter")->typeName, "int");
}

TEST_F(Reflection, BoundOperationsRunUnderTheGuard) {
    engine().registerScene(
        "ui",
        Json::parse(
            R"({"objects": [{"name": "Menu", "components": [{"type": "Recorder", "fields": {"label": "m", "throwIn": "never"}}]}]})"));
    engine().loadScene("ui");
    OperationBinding b;
    // The scene's objects can be found as soon as loadScene returns, with no frame in between.
    b.target = engine().find("Menu");
    b.operation = "Add";
    b.arg = 3;
    EXPECT_TRUE(b.call());
    EXPECT_EQ(engine().find("Menu")->getComponent<Recorder>()->counter, 3);
    b.operation = "Nope";
    EXPECT_FALSE(b.call());
    b.operation = "Add";
    b.arg = std::string("three");
    // The argument's type is checked when the call is made, so a binding with a wrong argument can
    // be set up and fails only here.
    EXPECT_FALSE(b.call());
    EXPECT_TRUE(Log::contains("Add of Recorder on 'Menu' failed"));
}

}  // namespace
}  // namespace zk::test
