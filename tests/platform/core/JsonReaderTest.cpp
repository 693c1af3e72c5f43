#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/JsonReader.h"

namespace zk::test {
namespace {

// Equal as values and as stored: the same kinds (a 1 unsigned is not a 1 signed or 1.0), the
// same bits of every double, the same keys in the same order.
::testing::AssertionResult sameToTheBit(const Json& a, const Json& b, const std::string& at = "$") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << at << ": " << a.type_name() << " against " << b.type_name();
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure()
                   << at << ": " << a.dump() << " against " << b.dump();
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure()
                   << at << ": " << a.size() << " keys against " << b.size();
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key())
                return ::testing::AssertionFailure()
                       << at << ": key " << i.key() << " against " << j.key();
            if (auto r = sameToTheBit(i.value(), j.value(), at + "." + i.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure()
                   << at << ": " << a.size() << " elements against " << b.size();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = sameToTheBit(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a != b)
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the general parser makes of the text, or nothing when it refuses it.
std::optional<Json> general(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// The quick reader agrees with the general one wherever it answers, and refuses whatever the
// general one refuses.
::testing::AssertionResult agrees(std::string_view text) {
    std::optional<Json> quick = parseJsonFast(text);
    std::optional<Json> slow = general(text);
    if (!quick) return ::testing::AssertionSuccess();
    if (!slow)
        return ::testing::AssertionFailure()
               << "the quick reader took text the general parser refuses: " << text;
    return sameToTheBit(*quick, *slow);
}

TEST(JsonReader, EveryAssetFileReadsToTheBitAsTheGeneralParserReadsIt) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Engine::defaultAssetsDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        std::optional<Json> quick = parseJsonFast(text);
        ASSERT_TRUE(quick.has_value()) << entry.path() << " was left to the general parser";
        EXPECT_TRUE(sameToTheBit(*quick, Json::parse(text))) << entry.path();
        ++files;
    }
    // The level scene, the menu and the templates at least.
    EXPECT_GT(files, 10);
}

TEST(JsonReader, TakesWhatTheGeneralParserTakesAndMakesTheSameValue) {
    const char* cases[] = {
        // Numbers: the kinds and the rounding of the general parser.
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890", "1.5",
        "-0.0", "0.1", "1e3", "1E+3", "2.5e-3", "2.2250738585072011e-308", "1e-400",
        "4.9406564584124654e-324", "0.30000000000000004", "[0.1,0.2,1,1.0,-1]",
        "[123.456e-5, 3.14159265358979, 0.000001, 1e22, 1e23, 1e-22, 1e-23, 5e-324]",
        "[999999999999999.9, 9007199254740993.0, 0.1e1, 10.0e-1, 1.7976931348623157e308]",
        "[-0.5e-3, 7.0E2, 0.0000000000000000000000123, 12345678901234567e-5, 0e0, -0e-0]",
        // Strings: the short escapes, UTF-8 of every length, a delete byte.
        R"("")", R"("a\"b\\c\/d\be\ff\ng\rh\ti")", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\xB2\"",
        "\"\x7F\"", "\"\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF\"",
        R"("\u0000 \u00e9 \u25CF \uFFFF \ud83d\udeb2 \uDBFF\uDFFF")",
        // Structure: spaces, empty containers, the last of equal keys, key order.
        " \t\r\n{ \"b\" : [ ] , \"a\" : { } } \n", R"({"k": 1, "j": 2, "k": [3]})",
        R"([true, false, null, {"x": [[], [[]]]}])", R"({"": ""})"};
    for (const char* text : cases) {
        std::optional<Json> quick = parseJsonFast(text);
        ASSERT_TRUE(quick.has_value()) << text;
        EXPECT_TRUE(sameToTheBit(*quick, Json::parse(text))) << text;
    }
}

TEST(JsonReader, RefusesFaultsAndLeavesRareFormsToTheGeneralParser) {
    // Faults: the general parser refuses them too, with its own message.
    const char* faults[] = {"",
                            " ",
                            "01",
                            "-01",
                            "1.",
                            ".5",
                            "-",
                            "1e",
                            "1e+",
                            "+1",
                            "tru",
                            "nul",
                            "falsey",
                            "[1,]",
                            R"({"a":1,})",
                            R"({"a" 1})",
                            "[1 2]",
                            "{1:2}",
                            "[1] x",
                            "\"abc",
                            R"("\x")",
                            "\"\x01\"",
                            "\"\xC0\x80\"",
                            "\"\xC2\"",
                            "\"\xE0\x9F\xBF\"",
                            "\"\xED\xA0\x80\"",
                            "\"\xF4\x90\x80\x80\"",
                            "\"\xF5\x80\x80\x80\"",
                            "\"\x80\"",
                            "1e400",
                            "-1e400",
                            "[",
                            "{\"a\":",
                            "NaN",
                            R"("\u12")",
                            R"("\u12G4")",
                            R"("\ud83d")",
                            R"("\ud83d\u0041")",
                            R"("\udeb2")",
                            R"("\ud83dx")"};
    for (const char* text : faults) {
        EXPECT_FALSE(parseJsonFast(text).has_value()) << text;
        EXPECT_THROW(parseJson(text), Json::exception) << text;
    }
    // Valid text the quick reader leaves: parseJson still reads it, as the general parser does.
    std::string deep(maxFastDepth + 1, '[');
    deep += std::string(maxFastDepth + 1, ']');
    const std::string rare[] = {"\xEF\xBB\xBF{\"a\": 1}", deep};
    for (const std::string& text : rare) {
        EXPECT_FALSE(parseJsonFast(text).has_value()) << text.substr(0, 40);
        EXPECT_TRUE(sameToTheBit(parseJson(text), Json::parse(text))) << text.substr(0, 40);
    }
    std::string deepest(maxFastDepth, '[');
    deepest += std::string(maxFastDepth, ']');
    EXPECT_TRUE(parseJsonFast(deepest).has_value());
}

// Seeded mutations of a scene-like text: bytes changed, dropped, doubled and swapped for
// JSON's own characters. Wherever the quick reader answers, the general parser answers the
// same.
TEST(JsonReader, AgreesWithTheGeneralParserOnMangledText) {
    const std::string seed =
        R"({"objects": [{"name": "W\u00e9\ud83d\udeb2", "position": [1.5, -0, 2e3], "components": [)"
        R"({"type": "Spin", "fields": {"degreesPerSecond": [0, 90.25, 18446744073709551615]}}],)"
        " \"children\": [{\"name\": \"caf\xC3\xA9\", \"active\": false, \"tag\": null}]}]}";
    const char alphabet[] = "{}[]:,\"\\ 0123456789.eE+-tfnulaAdD\x01\x7F\xC3\xA9\xED\xF0";
    std::mt19937 rng(20270102);
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = seed;
        int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = rng() % text.size();
            switch (rng() % 4) {
                case 0:
                    text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    text.erase(at, 1);
                    break;
                case 2:
                    text.insert(at, 1, text[at]);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                    break;
            }
        }
        ASSERT_TRUE(agrees(text)) << "round " << round;
        taken += parseJsonFast(text).has_value();
    }
    // Both sides of the reader were tried: many texts taken, many refused.
    EXPECT_GT(taken, 500);
    EXPECT_LT(taken, 19500);
}

}  // namespace
}  // namespace zk::test
