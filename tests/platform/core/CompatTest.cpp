// The floating-point reading the browser build's C++ library lacks is held to std::from_chars,
// case by case: where each stops, what it reports and the value it reads.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Compat.h"

namespace zk {
namespace {

template <class T>
void expectSameAsStandard(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    T want = T(7), got = T(7);
    auto standard = std::from_chars(first, last, want);
    auto ours = detail::floatFromChars(first, last, got);
    EXPECT_EQ(ours.ptr - first, standard.ptr - first) << "'" << text << "'";
    EXPECT_EQ(ours.ec, standard.ec) << "'" << text << "'";
    if (standard.ec == std::errc()) {
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << "'" << text << "'";
        } else {
            EXPECT_EQ(got, want) << "'" << text << "'";
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << "'" << text << "'";
        }
    } else {
        EXPECT_EQ(got, T(7)) << "'" << text << "' changed the value on failure";
    }
}

TEST(Compat, FloatReadingMatchesTheStandardOne) {
    const char* cases[] = {
        "1.5",
        "-2.25e3",
        "0.1",
        ".5",
        "5.",
        "-0",
        "1e",
        "1e+",
        "12abc",
        "7 8",
        "inf",
        "-infinity",
        "nan",
        "nan(1)",
        "1e400",
        "-1e400",
        "3.4e39",
        "1e-30",
        "0x10",
        "-0x1p3",
        " 1",
        "+1",
        "\t2",
        "",
        "-",
        "abc",
        "-.",
        "1.2.3",
        "123456789012345678901234567890",
    };
    for (const char* c : cases) {
        expectSameAsStandard<double>(c);
        expectSameAsStandard<float>(c);
    }
}

TEST(Compat, FloatReadingStopsAtTheEndOfItsRange) {
    // The text goes on past the range it is given: "2.5" of "2.5e7" is read as 2.5.
    const std::string text = "2.5e7";
    double value = 0;
    auto r = detail::floatFromChars(text.data(), text.data() + 3, value);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, text.data() + 3);
    EXPECT_EQ(value, 2.5);
}

}  // namespace
}  // namespace zk
