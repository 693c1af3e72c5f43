#pragma once
// What the C++ libraries of the game's toolchains give differently, in one place: the browser
// build's toolchain has its coroutines only as <experimental/coroutine>, and parses no floating
// point with std::from_chars. The engine and the game name these, never the difference.
//
//   zk::coro::coroutine_handle, noop_coroutine, suspend_always, suspend_never
//   zk::coro::Transfer, transferTo(next)  an awaiter handing over to the next coroutine
//   zk::fromChars(first, last, value)   std::from_chars for integers and floating point
//   zk::bitCast<To>(from)               std::bit_cast, which the browser's library lacks
//   zk::syncFile(fd)                    fsync where a file's bytes reach the disk by it
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include <unistd.h>

#if __has_include(<coroutine>)
#include <coroutine>
namespace zk::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace zk::coro
#else
#include <experimental/coroutine>
namespace zk::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zk::coro
#endif

// Handing over from one coroutine to the next is a tail call; WebAssembly has those only with
// its tail-call feature, which the browser build leaves off (its frame loop's stack switching
// cannot take them). There an awaiter resumes the next coroutine itself, one frame deeper, and
// nothing may touch the awaiter's coroutine after that: the next one may have destroyed it.
//   coro::Transfer await_suspend(...) { ...; return coro::transferTo(next); }
namespace zk::coro {
#if defined(__wasm__) && !defined(__wasm_tail_call__)
using Transfer = void;
inline void transferTo(coroutine_handle<> next) noexcept {
    if (next) next.resume();
}
#else
using Transfer = coroutine_handle<>;
inline coroutine_handle<> transferTo(coroutine_handle<> next) noexcept {
    return next ? next : noop_coroutine();
}
#endif
}  // namespace zk::coro

namespace zk {

// The same bits read as another type of the same size (std::bit_cast, which both compilers
// build in even where the library does not name it).
template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bitCast wants two types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

// fsync on the desktop. In the browser a file reaches the page's storage when the web layer
// copies the save folder between frames, and the toolchain's fsync would instead wait on the
// page from the middle of a frame, which its frame loop cannot take.
inline int syncFile(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return 0;
#else
    return ::fsync(fd);
#endif
}

namespace detail {
// std::from_chars for floating point by way of strtold, for C++ libraries without it; built
// everywhere so that the desktop's tests hold it to std::from_chars.
template <class T>
std::from_chars_result floatFromChars(const char* first, const char* last, T& value) {
    // strtold reads what from_chars reads and more: space and '+' in front, hexadecimal, and a
    // locale's decimal point (the game never sets a locale: it stays "C").
    if (first == last || *first == ' ' || *first == '+' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    const char* digits = *first == '-' ? first + 1 : first;
    const bool hex =
        last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    // A copy ends the text where the caller's range ends; "0x..." is read as its "0".
    std::string text(first, hex ? digits + 1 : last);
    char* end = nullptr;
    errno = 0;
    long double parsed = std::strtold(text.c_str(), &end);
    auto used = static_cast<std::size_t>(end - text.c_str());
    if (used == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE ||
        (std::isfinite(parsed) && std::abs(parsed) > std::numeric_limits<T>::max()))
        return {first + used, std::errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {first + used, std::errc()};
}
}  // namespace detail

// std::from_chars: the longest number at `first` (no leading space, no '+', decimal), the end
// of what it read, and errc::invalid_argument or errc::result_out_of_range when it read none.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    if constexpr (std::is_floating_point_v<T>) {
        return detail::floatFromChars(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
#endif
}

}  // namespace zk
