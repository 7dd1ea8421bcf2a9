// The built-in automation commands.
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/automation/DumpRegistry.h"
#include "app/automation/ScriptHost.h"
#include "app/automation/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

using Json = nlohmann::ordered_json;

double Num(float f) { return std::stod(text::Shortest(f)); }

bool ReadCount(const ScriptCall& c, int64_t& n, std::string& message) {
    if (!c.value.is_number_integer() || c.value.get<int64_t>() < 0) {
        message = "\"" + c.name + "\" needs a whole number of frames >= 0";
        return false;
    }
    n = c.value.get<int64_t>();
    return true;
}

bool ReadNonNegative(const ScriptCall& c, double& v, std::string& message) {
    if (!c.value.is_number() || !std::isfinite(c.value.get<double>()) || c.value.get<double>() < 0) {
        message = "\"" + c.name + "\" needs a number >= 0";
        return false;
    }
    v = c.value.get<double>();
    return true;
}

ScriptResult Step(const ScriptCall& c, std::string& message) {
    int64_t n = 0;
    if (!ReadCount(c, n, message)) return ScriptResult::Error;
    for (int64_t i = 0; i < n && !c.host.quitRequested(); ++i) c.host.AdvanceFrame();
    return ScriptResult::Ok;
}

ScriptResult Seconds(const ScriptCall& c, std::string& message) {
    double s = 0;
    if (!ReadNonNegative(c, s, message)) return ScriptResult::Error;
    // Whole frames covering s seconds of unscaled time (the same count as the CLI's --seconds).
    auto n = static_cast<int64_t>(std::ceil(s / c.host.frameDt() - 1e-9));
    for (int64_t i = 0; i < n && !c.host.quitRequested(); ++i) c.host.AdvanceFrame();
    return ScriptResult::Ok;
}

ScriptResult TimeScale(const ScriptCall& c, std::string& message) {
    double t = 0;
    if (!ReadNonNegative(c, t, message)) return ScriptResult::Error;
    c.host.world().time.timeScale = t;
    return ScriptResult::Ok;
}

ScriptResult Screenshot(const ScriptCall& c, std::string& message) {
    if (!c.value.is_string() || c.value.get<std::string>().empty()) {
        message = "\"screenshot\" needs a file path";
        return ScriptResult::Error;
    }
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

ScriptResult Dump(const ScriptCall& c, std::string& message) {
    if (!c.value.is_string()) {
        message = "\"dump\" needs a label string";
        return ScriptResult::Error;
    }
    c.out << c.dumps.Dump(c.value.get<std::string>(), c.host.world()) << "\n";
    c.out.flush();
    return ScriptResult::Ok;
}

// Objects with a component of exactly that type, or whose name contains the text.
ScriptResult Find(const ScriptCall& c, std::string& message) {
    if (!c.value.is_string() || c.value.get<std::string>().empty()) {
        message = "\"find\" needs a non-empty text";
        return ScriptResult::Error;
    }
    const std::string needle = c.value.get<std::string>();
    Json objects = Json::array();
    c.host.world().ForEachObject(
        [&](GameObject& g) {
            bool match = g.name.find(needle) != std::string::npos;
            Json types = Json::array();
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
    Json line;
    line["find"] = needle;
    line["objects"] = std::move(objects);
    c.out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    c.out.flush();
    return ScriptResult::Ok;
}

ScriptResult Teleport(const ScriptCall& c, std::string& message) {
    const Json& v = c.value;
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        message = "\"teleport\" needs a position [x, y, z]";
        return ScriptResult::Error;
    }
    GameObject* player = c.host.world().FindWithTag("Player");
    if (!player) {
        message = "teleport: no active object tagged \"Player\"";
        return ScriptResult::Error;
    }
    // PHYSICS SEAM: a character controller notices the moved transform and teleports with it.
    player->transform().SetPosition(Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
    return ScriptResult::Ok;
}

}  // namespace

void RegisterBuiltinCommands(ScriptRunner& runner) {
    runner.RegisterCommand("step", Step);
    runner.RegisterCommand("seconds", Seconds);
    runner.RegisterCommand("timeScale", TimeScale);
    runner.RegisterCommand("screenshot", Screenshot);
    runner.RegisterCommand("dump", Dump);
    runner.RegisterCommand("find", Find);
    runner.RegisterCommand("teleport", Teleport);
    // INPUT SEAM: these register for real in one place (RegisterInputCommands) once the
    // input and UI modules are merged; until then a script using them fails clearly.
    for (const char* name : {"key", "press", "mouse", "mouseMove", "wheel", "touch"})
        runner.ReserveCommand(name, "the input module");
    runner.ReserveCommand("click", "the UI module");
}

}  // namespace sky
