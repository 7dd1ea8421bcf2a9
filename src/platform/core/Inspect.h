/*
 * Turns typed name and value pairs into text: the overload for the value's type formats it, and
 * each one ends in the virtual Property that a subclass supplies.
 */
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace sky {

// Receives a component's public values (developer inspector, automation "find").
class PropertyVisitor {
public:
    virtual ~PropertyVisitor() = default;
    virtual void Property(std::string_view name, const std::string& value) = 0;

    void operator()(std::string_view name, bool v) { Property(name, v ? "true" : "false"); }
    void operator()(std::string_view name, int v) { Property(name, std::to_string(v)); }
    void operator()(std::string_view name, long long v) { Property(name, std::to_string(v)); }
    void operator()(std::string_view name, float v);
    void operator()(std::string_view name, double v);
    void operator()(std::string_view name, const std::string& v) { Property(name, v); }
    // Without this overload a string literal would become a bool, a conversion C++ prefers to
    // building a std::string.
    void operator()(std::string_view name, const char* v) { Property(name, v); }
    void operator()(std::string_view name, const Vec3& v);
};

}  // namespace sky
