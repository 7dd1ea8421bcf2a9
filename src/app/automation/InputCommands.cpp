// Script commands that feed the world's Input as a player would, and "click",
// which presses the mouse on a UI element. Like real input they take effect at
// the next frame: step afterwards ({"press": "space"} then {"step": 2} is a tap).
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/automation/ScriptHost.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/ScriptValues.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

Input* InputOf(const ScriptCall& c, std::string& message) {
    Input* in = c.host.world().GetSystem<Input>();
    if (!in) message = "\"" + c.name + "\": this world has no input system";
    return in;
}

bool ReadPoint(const Json& v, Vec2& out) {
    float p[2];
    if (!ReadCoordinates(v, 2, p)) return false;
    out = Vec2(p[0], p[1]);
    return true;
}

bool ReadHeld(const ScriptCall& c, bool fallback, bool& held, std::string& message) {
    auto it = c.object.find("held");
    if (it == c.object.end()) {
        held = fallback;
        return true;
    }
    if (!it->is_boolean()) {
        message = "\"" + c.name + "\": \"held\" must be true or false";
        return false;
    }
    held = it->get<bool>();
    return true;
}

// {"key": "w"} holds a key, {"key": "w", "held": false} lets it go.
ScriptResult Key(const ScriptCall& c, std::string& message) {
    Input* in = InputOf(c, message);
    if (!in) return ScriptResult::Error;
    bool held = true;
    if (!c.value.is_string() || c.value.get<std::string>().empty()) {
        message = "\"key\" needs a key name such as \"w\" or \"space\"";
        return ScriptResult::Error;
    }
    if (!ReadHeld(c, true, held, message)) return ScriptResult::Error;
    in->SetKey(c.value.get<std::string>(), held);
    return ScriptResult::Ok;
}

// {"press": "space"}: down in the next frame, up in the one after.
ScriptResult Press(const ScriptCall& c, std::string& message) {
    Input* in = InputOf(c, message);
    if (!in) return ScriptResult::Error;
    if (!c.value.is_string() || c.value.get<std::string>().empty()) {
        message = "\"press\" needs a key name such as \"space\"";
        return ScriptResult::Error;
    }
    in->PressKey(c.value.get<std::string>());
    return ScriptResult::Ok;
}

// {"mouse": 0} clicks button 0 (left); with "held" it holds or releases it.
ScriptResult Mouse(const ScriptCall& c, std::string& message) {
    Input* in = InputOf(c, message);
    if (!in) return ScriptResult::Error;
    if (!c.value.is_number_integer() || c.value.get<int>() < 0 || c.value.get<int>() > 4) {
        message = "\"mouse\" needs a button 0 to 4 (0 left, 1 right, 2 middle)";
        return ScriptResult::Error;
    }
    const int button = c.value.get<int>();
    if (!c.object.contains("held")) {
        in->PressMouseButton(button);
        return ScriptResult::Ok;
    }
    bool held = true;
    if (!ReadHeld(c, true, held, message)) return ScriptResult::Error;
    in->SetMouseButton(button, held);
    return ScriptResult::Ok;
}

// {"mouseMove": [x, y]} in pixels from the bottom left; with "relative": true a delta.
ScriptResult MouseMove(const ScriptCall& c, std::string& message) {
    Input* in = InputOf(c, message);
    if (!in) return ScriptResult::Error;
    Vec2 p;
    if (!ReadPoint(c.value, p)) {
        message = CoordinatesMessage("\"mouseMove\" needs a point", 2);
        return ScriptResult::Error;
    }
    if (c.object.value("relative", false)) in->MoveMouse(p);
    else in->SetMousePosition(p);
    return ScriptResult::Ok;
}

// {"wheel": 1} notches up, or {"wheel": [x, y]}.
ScriptResult Wheel(const ScriptCall& c, std::string& message) {
    Input* in = InputOf(c, message);
    if (!in) return ScriptResult::Error;
    Vec2 notches;
    float one[1];
    if (ReadCoordinates(Json::array({c.value}), 1, one)) notches = Vec2(0, one[0]);
    else if (!ReadPoint(c.value, notches)) {
        message = "\"wheel\" needs notches: a number or [x, y], finite and within ±" +
                  std::to_string(static_cast<int64_t>(kMaxCoordinate));
        return ScriptResult::Error;
    }
    in->AddWheel(notches);
    return ScriptResult::Ok;
}

// {"touch": 0, "phase": "began", "position": [x, y]}; phases began, moved, ended, canceled.
ScriptResult TouchCommand(const ScriptCall& c, std::string& message) {
    Input* in = InputOf(c, message);
    if (!in) return ScriptResult::Error;
    if (!c.value.is_number_integer()) {
        message = "\"touch\" needs a finger id";
        return ScriptResult::Error;
    }
    const int id = c.value.get<int>();
    const std::string phase = c.object.value("phase", std::string());
    Vec2 p;
    const bool hasPoint = c.object.contains("position") && ReadPoint(c.object["position"], p);
    if (c.object.contains("position") && !hasPoint) {
        message = CoordinatesMessage("\"touch\" \"position\" needs a point", 2);
        return ScriptResult::Error;
    }
    if ((phase == "began" || phase == "moved") && !hasPoint) {
        message = "\"touch\" " + phase + " needs \"position\": [x, y]";
        return ScriptResult::Error;
    }
    if (phase == "began") in->BeginTouch(id, p);
    else if (phase == "moved") in->MoveTouch(id, p);
    else if (phase == "ended" && hasPoint) in->EndTouch(id, p);
    else if (phase == "ended") in->EndTouch(id);
    else if (phase == "canceled") in->CancelTouch(id);
    else {
        message = "\"touch\" needs \"phase\": began, moved, ended or canceled";
        return ScriptResult::Error;
    }
    return ScriptResult::Ok;
}

// {"click": "Canvas/Panel/PlayButton"} or a plain object name: a left click at the
// centre of that UI element (the UI sees it over the next two frames).
ScriptResult Click(const ScriptCall& c, std::string& message) {
    Input* in = InputOf(c, message);
    if (!in) return ScriptResult::Error;
    if (!c.value.is_string() || c.value.get<std::string>().empty()) {
        message = "\"click\" needs the path or name of a UI object";
        return ScriptResult::Error;
    }
    const std::string target = c.value.get<std::string>();
    World& w = c.host.world();
    GameObject* g = w.Find(target);
    if (!g) {
        for (GameObject* root : w.roots()) {
            if (root->name == target && root->activeInHierarchy()) g = root;
            else if (GameObject* d = root->FindDeep(target); d && d->activeInHierarchy()) g = d;
            if (g) break;
        }
    }
    if (!g) {
        message = "click: no active object \"" + target + "\"";
        return ScriptResult::Error;
    }
    auto* rect = g->GetComponent<RectTransform>();
    if (!rect) {
        message = "click: \"" + g->Path() + "\" is not a UI element (no RectTransform)";
        return ScriptResult::Error;
    }
    Vec2 corners[4];
    rect->GetScreenCorners(corners);
    in->SetMousePosition((corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f);
    in->PressMouseButton(0);
    return ScriptResult::Ok;
}

}  // namespace

void RegisterInputCommands(ScriptRunner& runner) {
    runner.RegisterCommand("key", Key, {"held"});
    runner.RegisterCommand("press", Press, {});
    runner.RegisterCommand("mouse", Mouse, {"held"});
    runner.RegisterCommand("mouseMove", MouseMove, {"relative"});
    runner.RegisterCommand("wheel", Wheel, {});
    runner.RegisterCommand("touch", TouchCommand, {"phase", "position"});
    runner.RegisterCommand("click", Click, {});
}

}  // namespace sky
