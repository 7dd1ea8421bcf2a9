// The built-in automation commands.
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/AppOptions.h"
#include "app/automation/DumpRegistry.h"
#include "app/automation/ScriptHost.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/ScriptValues.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

double Num(float f) { return std::stod(text::Shortest(f)); }

// Built once at start-up for the error messages. The cast to an integer matters for the seconds
// limit, as to_string on a floating-point value would add six decimals.
const std::string kMaxFramesText = std::to_string(kMaxFrames);
const std::string kMaxSecondsText = std::to_string(static_cast<int64_t>(kMaxSeconds));

// The frames run inside the command, so the next command sees the world after them. 0 is valid and
// runs none. A quit request ends the loop early and the result is still Ok.
ScriptResult Step(const ScriptCall& c, std::string& message) {
    int64_t n = 0;
    if (!ReadWholeNumber(c.value, kMaxFrames, n)) {
        message = "\"step\" needs a whole number of frames from 0 to " + kMaxFramesText;
        return ScriptResult::Error;
    }
    for (int64_t i = 0; i < n && !c.host.quitRequested(); ++i) c.host.AdvanceFrame();
    return ScriptResult::Ok;
}

// With frames of 0.02 s, 1 second gives 50 frames and 1.01 seconds gives 50.5, rounded up to 51.
// The 1e-9 taken off before rounding keeps a quotient such as 50.00000000001 from costing an extra
// frame. 0 seconds runs none.
ScriptResult Seconds(const ScriptCall& c, std::string& message) {
    double s = 0;
    if (!ReadBoundedNumber(c.value, kMaxSeconds, s)) {
        message = "\"seconds\" needs a number >= 0 and at most " + kMaxSecondsText;
        return ScriptResult::Error;
    }
    // Whole frames covering s seconds of unscaled time (the same count as the CLI's --seconds).
    const auto n = static_cast<int64_t>(std::ceil(s / c.host.frameDt() - 1e-9));
    for (int64_t i = 0; i < n && !c.host.quitRequested(); ++i) c.host.AdvanceFrame();
    return ScriptResult::Ok;
}

ScriptResult TimeScale(const ScriptCall& c, std::string& message) {
    double t = 0;
    if (!ReadBoundedNumber(c.value, kMaxTimeScale, t)) {
        message = "\"timeScale\" needs a number >= 0 and at most " + std::to_string(static_cast<int>(kMaxTimeScale));
        return ScriptResult::Error;
    }
    // Only stores the scale. "step" and "seconds" count frames without looking at it, so they
    // advance just as many at 0.
    c.host.world().time.timeScale = t;
    return ScriptResult::Ok;
}

ScriptResult Screenshot(const ScriptCall& c, std::string& message) {
    if (!c.value.is_string() || c.value.get<std::string>().empty()) {
        message = "\"screenshot\" needs a file path";
        return ScriptResult::Error;
    }
    // A run that draws nothing gives a Warning, which keeps it apart from a save that was tried
    // and failed.
    if (!c.host.canScreenshot()) {
        message = "screenshot skipped: nothing is drawn with --headless (run without it; SDL_VIDEODRIVER=offscreen "
                  "draws without a display)";
        return ScriptResult::Warning;
    }
    std::string error;
    if (!c.host.SaveScreenshot(c.value.get<std::string>(), error)) {
        message = "screenshot failed: " + error;
        return ScriptResult::Error;
    }
    return ScriptResult::Ok;
}

// An empty label is accepted here, unlike the empty texts that "find" and "screenshot" refuse.
ScriptResult Dump(const ScriptCall& c, std::string& message) {
    if (!c.value.is_string()) {
        message = "\"dump\" needs a label string";
        return ScriptResult::Error;
    }
    c.out << c.dumps.Dump(c.value.get<std::string>(), c.host.world()) << "\n";
    // Flushed at once, so a program reading the output has the whole line before the next command
    // runs.
    c.out.flush();
    return ScriptResult::Ok;
}

// Objects with a component of exactly that type, or whose name contains the text.
ScriptResult Find(const ScriptCall& c, std::string& message) {
    // An empty text is contained in every name, so it would list every object visited.
    if (!c.value.is_string() || c.value.get<std::string>().empty()) {
        message = "\"find\" needs a non-empty text";
        return ScriptResult::Error;
    }
    const std::string needle = c.value.get<std::string>();
    Json objects = Json::array();
    c.host.world().ForEachObject(
        [&](GameObject& g) {
            // The name test is case-sensitive and takes any part of the name: "Port" finds
            // "Portal_2". The type test below needs the full type name.
            bool match = g.name.find(needle) != std::string::npos;
            Json types = Json::array();
            // The loop goes on after a match because the output lists all the object's component
            // types.
            for (const auto& comp : g.components()) {
                types.push_back(std::string(comp->TypeName()));
                if (comp->TypeName() == needle) match = true;
            }
            if (!match) return;
            Vec3 p = g.transform().position();
            Json o;
            o["path"] = g.Path();
            o["active"] = g.activeInHierarchy();
            o["tag"] = g.tag;
            o["position"] = Json::array({Num(p.x), Num(p.y), Num(p.z)});
            o["components"] = std::move(types);
            objects.push_back(std::move(o));
        },
        true);
    // No match is not an error: the line is still written, with an empty "objects" array.
    Json line;
    line["find"] = needle;
    line["objects"] = std::move(objects);
    c.out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    c.out.flush();
    return ScriptResult::Ok;
}

// The coordinates are checked before the player is looked up, so a malformed position is reported
// even in a world without a player.
ScriptResult Teleport(const ScriptCall& c, std::string& message) {
    float v[3];
    if (!ReadCoordinates(c.value, 3, v)) {
        message = CoordinatesMessage("\"teleport\" needs a position", 3);
        return ScriptResult::Error;
    }
    GameObject* player = c.host.world().FindWithTag("Player");
    if (!player) {
        message = "teleport: no active object tagged \"Player\"";
        return ScriptResult::Error;
    }
    // PHYSICS SEAM: a character controller notices the moved transform and teleports with it.
    player->transform().SetPosition(Vec3(v[0], v[1], v[2]));
    return ScriptResult::Ok;
}

// {"camera": [x, y, z], "lookAt": [x, y, z]} places the main camera (views for screenshots;
// a camera controller may move it again on the next frame).
ScriptResult CameraCommand(const ScriptCall& c, std::string& message) {
    // Writes to out only once all three numbers have been read, so a failed read leaves it as it
    // was.
    auto vec3 = [](const Json& v, Vec3& out) {
        float p[3];
        if (!ReadCoordinates(v, 3, p)) return false;
        out = Vec3(p[0], p[1], p[2]);
        return true;
    };
    Vec3 pos, at;
    if (!vec3(c.value, pos)) {
        message = CoordinatesMessage("\"camera\" needs a position", 3);
        return ScriptResult::Error;
    }
    // Guards both uses of "lookAt", so the key is looked up only when it is present. Without it
    // the camera moves and keeps its rotation.
    const bool looks = c.object.contains("lookAt");
    // Both points are checked before the camera moves at all.
    if (looks && !vec3(c.object["lookAt"], at)) {
        message = CoordinatesMessage("camera: \"lookAt\" needs a point", 3);
        return ScriptResult::Error;
    }
    Camera* cam = Camera::main();
    if (!cam) {
        message = "camera: no main camera";
        return ScriptResult::Error;
    }
    // The position goes first, because LookAt works out the direction from where the camera
    // stands; the other way round it would aim from the old spot.
    cam->transform().SetPosition(pos);
    if (looks) cam->transform().LookAt(at);
    return ScriptResult::Ok;
}

}  // namespace

// The last argument lists the extra keys a command reads beside its own, such as "lookAt" for
// "camera". The input commands join the same runner at the end, so one call sets up both groups.
void RegisterBuiltinCommands(ScriptRunner& runner) {
    runner.RegisterCommand("step", Step, {});
    runner.RegisterCommand("seconds", Seconds, {});
    runner.RegisterCommand("timeScale", TimeScale, {});
    runner.RegisterCommand("screenshot", Screenshot, {});
    runner.RegisterCommand("dump", Dump, {});
    runner.RegisterCommand("find", Find, {});
    runner.RegisterCommand("teleport", Teleport, {});
    runner.RegisterCommand("camera", CameraCommand, {"lookAt"});
    RegisterInputCommands(runner);
}

}  // namespace sky
