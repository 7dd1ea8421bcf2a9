/*
 * Formats float, double and vector values through text::Shortest and hands them to Property, a
 * vector as one string with its parts in parentheses.
 */
#include "platform/core/Inspect.h"

#include "platform/text/Format.h"

namespace sky {
void PropertyVisitor::operator()(std::string_view name, float v) { Property(name, text::Shortest(v)); }
void PropertyVisitor::operator()(std::string_view name, double v) { Property(name, text::Shortest(v)); }
void PropertyVisitor::operator()(std::string_view name, const Vec3& v) {
    Property(name, "(" + text::Shortest(v.x) + ", " + text::Shortest(v.y) + ", " + text::Shortest(v.z) + ")");
}
}  // namespace sky
