#pragma once
// The standard library pieces the web toolchain (emscripten's clang 14 with libc++ 13)
// lacks, under names that work in every build. Natively each is the standard's own; the
// web build (__EMSCRIPTEN__) takes the replacements below.
//
//   #include "platform/core/Compat.h"
//   auto r = compat::to_chars(buf, buf + sizeof buf, 1.5f);                 // shortest
//   auto r = compat::to_chars(buf, end, x, std::chars_format::fixed);      // or scientific
//   auto r = compat::from_chars(text.data(), text.data() + text.size(), f); // float, double
//   uint32_t bits = compat::bit_cast<uint32_t>(f);
//   std::coroutine_handle<P>, std::suspend_always, ... (from <experimental/coroutine> on the web)
//
// Not mapped, so never used: std::ranges algorithms and views, std::format,
// <source_location>, std::jthread, lambdas capturing structured bindings, and float
// to_chars with a precision or with chars_format::general.
#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
#define SKY_COMPAT_WEB 1
#else
#define SKY_COMPAT_WEB 0
#endif

#if SKY_COMPAT_WEB
#include <experimental/coroutine>
// clang 14 finds the coroutine machinery in std::experimental; C++20 code names it in std.
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <bit>
#include <coroutine>
#endif

namespace sky::compat {

// The replacements, compiled in every build so native tests can hold them to the
// standard's results.
namespace fallback {
enum class FloatFormat { Shortest, Fixed, Scientific };
// Shortest round trip: the fewest significant digits that read back as the same value
// (as a float when isFloat), laid out as std::to_chars would.
std::to_chars_result ToChars(char* first, char* last, double value, bool isFloat, FloatFormat format);
// As std::from_chars with chars_format::general: an optional '-', no spaces or '+'.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace fallback

#if SKY_COMPAT_WEB
inline fallback::FloatFormat ToFormat(std::chars_format f) {
    return f == std::chars_format::scientific ? fallback::FloatFormat::Scientific : fallback::FloatFormat::Fixed;
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return fallback::ToChars(first, last, value, true, fallback::FloatFormat::Shortest);
}
inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return fallback::ToChars(first, last, value, false, fallback::FloatFormat::Shortest);
}
// chars_format::fixed or scientific.
inline std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return fallback::ToChars(first, last, value, true, ToFormat(format));
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return fallback::ToChars(first, last, value, false, ToFormat(format));
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return fallback::FromChars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return fallback::FromChars(first, last, value);
}
// Integers: libc++ 13 has them.
template <class Int, class = std::enable_if_t<std::is_integral_v<Int>>>
std::to_chars_result to_chars(char* first, char* last, Int value, int base = 10) {
    return std::to_chars(first, last, value, base);
}
template <class Int, class = std::enable_if_t<std::is_integral_v<Int>>>
std::from_chars_result from_chars(const char* first, const char* last, Int& value, int base = 10) {
    return std::from_chars(first, last, value, base);
}

template <class To, class From>
To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}
#else
using std::bit_cast;
using std::from_chars;
using std::to_chars;
#endif

}  // namespace sky::compat
