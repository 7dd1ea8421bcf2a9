/*
 * Events are applied to Input and turned into one-line JSON records and back. The name table
 * serves both directions: a kind's name is the key its main value is stored under. ToJson adds
 * "held" or "at" for the kinds that have them, and FromJson demands the same fields, so the two
 * must change together.
 */
#include "app/autoplay/InputEvent.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

namespace sky {
namespace {

using Json = nlohmann::json;

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};
// A new kind needs a row here: without one it is written as "?" and cannot be read back. Renaming
// a row makes recordings with the old name unreadable.
constexpr KindName kNames[] = {
    {InputEvent::Kind::Key, "key"},          {InputEvent::Kind::Press, "press"},
    {InputEvent::Kind::MouseButton, "mouse"}, {InputEvent::Kind::MouseClick, "click"},
    {InputEvent::Kind::MouseTo, "mouseTo"},  {InputEvent::Kind::MouseMove, "mouseMove"},
    {InputEvent::Kind::Wheel, "wheel"},      {InputEvent::Kind::TouchBegin, "touchBegin"},
    {InputEvent::Kind::TouchMove, "touchMove"}, {InputEvent::Kind::TouchEnd, "touchEnd"},
    {InputEvent::Kind::Relaunch, "relaunch"},
};

const char* NameOf(InputEvent::Kind k) {
    for (const KindName& n : kNames)
        if (n.kind == k) return n.name;
    return "?";
}

// Decides both when "at" is written and when it is required. TouchEnd has no point; the finger
// number is enough.
bool HasPoint(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    return k == K::MouseTo || k == K::MouseMove || k == K::Wheel || k == K::TouchBegin || k == K::TouchMove;
}

bool ReadPoint(const Json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

}  // namespace

void InputEvent::ApplyTo(Input& in) const {
    switch (kind) {
        case Kind::Key: in.SetKey(key, held); break;
        case Kind::Press: in.PressKey(key); break;
        case Kind::MouseButton: in.SetMouseButton(id, held); break;
        case Kind::MouseClick: in.PressMouseButton(id); break;
        case Kind::MouseTo: in.SetMousePosition(point); break;
        case Kind::MouseMove: in.MoveMouse(point); break;
        case Kind::Wheel: in.AddWheel(point); break;
        case Kind::TouchBegin: in.BeginTouch(id, point); break;
        case Kind::TouchMove: in.MoveTouch(id, point); break;
        case Kind::TouchEnd: in.EndTouch(id); break;
        case Kind::Relaunch: break;
    }
}

std::string InputEvent::ToJson() const {
    Json j;
    j["f"] = frame;
    // A touch of finger 1 at (10, 20) in frame 3 becomes {"at":[10.0,20.0],"f":3,"touchBegin":1};
    // the library sorts the keys by name.
    const char* name = NameOf(kind);
    switch (kind) {
        case Kind::Key: j[name] = key; j["held"] = held; break;
        case Kind::Press: j[name] = key; break;
        case Kind::MouseButton: j[name] = id; j["held"] = held; break;
        case Kind::MouseClick: j[name] = id; break;
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd: j[name] = id; break;
        // Pointer moves, the wheel and a relaunch have no key or number, so true only marks the
        // kind; FromJson does not look at this value.
        default: j[name] = true; break;
    }
    // A float widened to double prints with enough digits to read back to the same float.
    if (HasPoint(kind)) j["at"] = Json::array({static_cast<double>(point.x), static_cast<double>(point.y)});
    return j.dump();
}

bool InputEvent::FromJson(const std::string& line, InputEvent& out, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the same error as an array or a bare number.
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto f = j.find("f");
    // A frame written as 12.0 is refused, since the library counts it as a float and not as an
    // integer.
    if (f == j.end() || !f->is_number_integer() || f->get<int64_t>() < 0) {
        error = "an event needs its frame \"f\", a whole number from 0";
        return false;
    }
    InputEvent e;
    e.frame = f->get<int64_t>();
    const KindName* found = nullptr;
    // The loop does not stop at the first match, so if a line has several kind names the last one
    // in the table wins: "key" together with "mouse" reads as a mouse button.
    for (const KindName& n : kNames)
        if (j.contains(n.name)) found = &n;
    if (!found) {
        error = "no event kind (key, press, mouse, click, mouseTo, mouseMove, wheel, touch*, relaunch)";
        return false;
    }
    e.kind = found->kind;
    const Json& v = j[found->name];
    switch (e.kind) {
        case Kind::Key:
        case Kind::Press:
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = std::string("\"") + found->name + "\" needs a key name";
                return false;
            }
            e.key = v.get<std::string>();
            break;
        case Kind::MouseButton:
        case Kind::MouseClick:
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd:
            // Buttons and fingers share one range, from 0 up to and including
            // Input::kMouseTouchId.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > Input::kMouseTouchId) {
                error = std::string("\"") + found->name + "\" needs a button or finger number";
                return false;
            }
            e.id = v.get<int>();
            break;
        default: break;
    }
    // Other kinds ignore a "held" in the line and keep the default false.
    if (e.kind == Kind::Key || e.kind == Kind::MouseButton) {
        auto h = j.find("held");
        if (h == j.end() || !h->is_boolean()) {
            error = "\"held\" must be true or false";
            return false;
        }
        e.held = h->get<bool>();
    }
    if (HasPoint(e.kind) && (!j.contains("at") || !ReadPoint(j["at"], e.point))) {
        error = "\"at\" needs a finite point [x, y]";
        return false;
    }
    // Written only once the whole line has passed, so on failure the caller's event is left as it
    // was.
    out = e;
    return true;
}

}  // namespace sky
