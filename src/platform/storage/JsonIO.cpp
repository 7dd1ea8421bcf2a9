/*
 * Converts between JSON values and C++ types in layers. The As functions check and convert one
 * value silently. ReadWith and ReadArrayWith add the key lookup, the warnings and the rule that
 * out is written only on success, and the typed Read functions supply them with a converter and a
 * type name for the log. In the other direction JsonFloat prepares floats and DumpCompact makes
 * the text, while TryParse turns text back into values without throwing.
 */
#include "platform/storage/JsonIO.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Compat.h"
#include "platform/core/Log.h"

namespace sky {
namespace {

// Doubles at or past this magnitude do not round to a finite float.
constexpr double kFloatOverflow = 3.4028235677973366e38;

// Doubles slightly above the largest float still round to it, so they are clamped, not refused;
// casting them unclamped would be undefined. For example 3.4028235e38 lies just past the largest
// float but below kFloatOverflow, and gives the largest float. On false, out is untouched.
bool DoubleToFloat(double d, float& out) {
    if (!std::isfinite(d) || std::fabs(d) >= kFloatOverflow) return false;
    constexpr double maxFloat = std::numeric_limits<float>::max();
    if (d > maxFloat) d = maxFloat;
    if (d < -maxFloat) d = -maxFloat;
    out = static_cast<float>(d);
    return true;
}

template <class Int>
bool DoubleToInt(double d, Int& out) {
    // Both bounds are exact in a double for 32 and 64 bits: -2^(n-1) and 2^(n-1).
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // Taken from lo because the 64-bit maximum, 2^63-1, has no exact double and would round up to
    // 2^63. The upper test is therefore d >= hi: for 32 bits 2147483647.0 passes and 2147483648.0
    // does not.
    constexpr double hi = -lo;
    // The trunc test lets 3.0 through as 3 and refuses 3.5. The range must be checked before the
    // cast, which is undefined for values that do not fit.
    if (!std::isfinite(d) || std::trunc(d) != d || d < lo || d >= hi) return false;
    out = static_cast<Int>(d);
    return true;
}

template <class Int>
bool NumberToInt(const Json& v, Int& out) {
    // Must come before is_number_integer(), which is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            i > static_cast<int64_t>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(i);
        return true;
    }
    if (v.is_number_float()) return DoubleToInt(v.get<double>(), out);
    return false;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

const char* TypeText(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_number()) return "число";
    if (v.is_boolean()) return "логическое";
    if (v.is_string()) return "строка";
    if (v.is_array()) return "массив";
    if (v.is_object()) return "объект";
    return "двоичные данные";
}

// The value under key, or null with a warning when the object or the key is missing.
const Json* Lookup(const Json& object, std::string_view key, std::string_view context) {
    if (!object.is_object()) {
        Log::Warning(std::string(context) + ": ключ " + Quoted(key) + " не прочитан: вместо объекта " +
                     TypeText(object));
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        Log::Warning(std::string(context) + ": нет ключа " + Quoted(key) + ", оставлено значение по умолчанию");
        return nullptr;
    }
    return &*it;
}

void WarnMistyped(std::string_view context, std::string_view key, const Json& v, const char* expected) {
    Log::Warning(std::string(context) + ": ключ " + Quoted(key) + " — " + TypeText(v) + " вместо " + expected +
                 " (или вне диапазона), оставлено значение по умолчанию");
}

template <class T, class Convert>
bool ReadWith(const Json& object, std::string_view key, T& out, std::string_view context, const char* expected,
              Convert convert) {
    const Json* v = Lookup(object, key, context);
    if (!v) return false;
    // Converting into a local keeps the caller's default intact whatever convert does to its
    // argument before failing.
    T value{};
    if (!convert(*v, value)) {
        WarnMistyped(context, key, *v, expected);
        return false;
    }
    out = std::move(value);
    return true;
}

// Fails only when the key is missing or does not hold an array, and then out is unchanged. A bad
// element is replaced, not skipped, so the indexes still match the file: [1, "x", 3] read as int
// gives 1, 0, 3, one warning and true.
template <class T, class Convert>
bool ReadArrayWith(const Json& object, std::string_view key, std::vector<T>& out, std::string_view context,
                   const char* expected, Convert convert) {
    const Json* array = nullptr;
    if (!ReadArray(object, key, array, context)) return false;
    std::vector<T> values;
    values.reserve(array->size());
    for (size_t i = 0; i < array->size(); ++i) {
        T value{};
        if (!convert((*array)[i], value)) {
            Log::Warning(std::string(context) + ": элемент " + std::to_string(i) + " ключа " + Quoted(key) + " — " +
                         TypeText((*array)[i]) + " вместо " + expected + ", взято значение по умолчанию");
            // Discards anything convert may have written before it failed.
            value = T{};
        }
        values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
}

// Collects the first error message; the rest of the interface accepts everything.
struct ErrorSax {
    std::string message;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    // Returning false ends the parse, so message keeps the first error. The handlers above return
    // true for the opposite reason: false from one of them would stop the parse before an error is
    // reached.
    bool parse_error(std::size_t, const std::string&, const Json::exception& ex) {
        message = ex.what();
        return false;
    }
};

}  // namespace

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    // Whole values below 1e15 fit an int64_t exactly, so 100.0f is stored as the integer 100 and
    // prints without a point. Negative zero takes the longer path, since an integer would lose its
    // sign.
    if (!kJsonWholeFloatsWithPoint && std::trunc(value) == value && std::fabs(value) < 1e15f &&
        !(value == 0 && std::signbit(value)))
        return Json(static_cast<int64_t>(value));
    // The float's shortest digits read as a double print back as those digits.
    char buf[48];
    auto r = compat::to_chars(buf, buf + sizeof buf, value);
    double d = value;
    double parsed = 0;
    float back = 0;
    // Going through a double rounds twice, so the short digits are used only if they come back to
    // the same float. For 0.1f the text "0.1" becomes the double 0.1, which rounds to 0.1f again
    // and is kept; otherwise d stays the float widened exactly.
    if (compat::from_chars(buf, r.ptr, parsed).ec == std::errc() && DoubleToFloat(parsed, back) && back == value)
        d = parsed;
    return Json(d);
}

// An indent of -1 puts everything on one line, and false leaves non-ASCII letters unescaped.
// Without the replace handler dump() would throw on invalid UTF-8.
std::string DumpCompact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool TryParse(std::string_view text, Json& out, std::string& error) {
    // With exceptions off, a failed parse gives a discarded value that carries no reason. Parsing
    // into a local leaves out unchanged on failure.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!parsed.is_discarded()) {
        out = std::move(parsed);
        error.clear();
        return true;
    }
    ErrorSax sax;
    // Second pass over the same text, made only after a failure, to get the message the first pass
    // could not give.
    Json::sax_parse(text.begin(), text.end(), &sax);
    error = sax.message.empty() ? std::string("неверный JSON") : sax.message;
    return false;
}

bool AsInt(const Json& value, int& out) { return NumberToInt(value, out); }
bool AsInt64(const Json& value, int64_t& out) { return NumberToInt(value, out); }

// Only stored floats need the range check, as every 64-bit integer lies within a float's range.
// Large integers may round, though: 16777217 becomes 16777216.
bool AsFloat(const Json& value, float& out) {
    if (value.is_number_float()) return DoubleToFloat(value.get<double>(), out);
    if (value.is_number_unsigned()) {
        out = static_cast<float>(value.get<uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<float>(value.get<int64_t>());
        return true;
    }
    return false;
}

bool AsBool(const Json& value, bool& out) {
    // Numbers are not taken as booleans: 0 and 1 are refused.
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool AsString(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get_ref<const std::string&>();
    return true;
}

bool ReadInt(const Json& object, std::string_view key, int& out, std::string_view context) {
    return ReadWith(object, key, out, context, "int", AsInt);
}
bool ReadInt64(const Json& object, std::string_view key, int64_t& out, std::string_view context) {
    return ReadWith(object, key, out, context, "int64", AsInt64);
}
bool ReadFloat(const Json& object, std::string_view key, float& out, std::string_view context) {
    return ReadWith(object, key, out, context, "float", AsFloat);
}
bool ReadBool(const Json& object, std::string_view key, bool& out, std::string_view context) {
    return ReadWith(object, key, out, context, "bool", AsBool);
}
bool ReadString(const Json& object, std::string_view key, std::string& out, std::string_view context) {
    return ReadWith(object, key, out, context, "string", AsString);
}

bool ReadArray(const Json& object, std::string_view key, const Json*& out, std::string_view context) {
    const Json* v = Lookup(object, key, context);
    if (!v) return false;
    if (!v->is_array()) {
        WarnMistyped(context, key, *v, "массив");
        return false;
    }
    out = v;
    return true;
}

bool ReadObject(const Json& object, std::string_view key, const Json*& out, std::string_view context) {
    const Json* v = Lookup(object, key, context);
    if (!v) return false;
    if (!v->is_object()) {
        WarnMistyped(context, key, *v, "объект");
        return false;
    }
    out = v;
    return true;
}

bool ReadBoolArray(const Json& object, std::string_view key, std::vector<bool>& out, std::string_view context) {
    // vector<bool> has no bool& elements, so it goes through a plain buffer.
    std::vector<char> values;
    bool ok = ReadArrayWith(object, key, values, context, "bool", [](const Json& v, char& c) {
        bool b = false;
        if (!AsBool(v, b)) return false;
        c = b;
        return true;
    });
    // Copied only on success, so out keeps its contents when the key is missing or is not an
    // array.
    if (ok) out.assign(values.begin(), values.end());
    return ok;
}

bool ReadIntArray(const Json& object, std::string_view key, std::vector<int>& out, std::string_view context) {
    return ReadArrayWith(object, key, out, context, "int", AsInt);
}

bool ReadStringArray(const Json& object, std::string_view key, std::vector<std::string>& out,
                     std::string_view context) {
    return ReadArrayWith(object, key, out, context, "string", AsString);
}

const Json* FindObject(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // The end() test has to come first, since a missing key leaves nothing to dereference.
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

const Json* FindArray(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace sky
