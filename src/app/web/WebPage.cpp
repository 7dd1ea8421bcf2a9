#include "app/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/App.h"
#include "app/automation/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace sky {
namespace {

App* g_app = nullptr;
// The last answer of a hook: the page copies it out before the next call.
std::string g_reply;

const char* ReplyText(std::string text) {
    g_reply = std::move(text);
    return g_reply.c_str();
}

const char* Reply(const nlohmann::ordered_json& j) {
    return ReplyText(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void SyncToDatabase() {
    EM_ASM({
        if (Module.skySyncSaves) Module.skySyncSaves();
    });
}

}  // namespace

void WebPage::Attach(App& app) { g_app = &app; }

App* WebPage::app() { return g_app; }

void WebPage::WatchStorage(World& world) {
    if (auto* storage = world.GetSystem<Storage>()) storage->onChanged = SyncToDatabase;
}

bool WebPage::HasTouch() {
    return EM_ASM_INT({ return ('ontouchstart' in window) || navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
}

void WebPage::CanvasCssSize(int& width, int& height) {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1) {
        w = EM_ASM_DOUBLE({ return window.innerWidth; });
        h = EM_ASM_DOUBLE({ return window.innerHeight; });
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

}  // namespace sky

using sky::WebPage;

extern "C" {

// The automation's dump line, as `{"dump": label}` prints it.
EMSCRIPTEN_KEEPALIVE const char* sky_dump(const char* label) {
    if (!WebPage::app()) return "null";
    return sky::ReplyText(WebPage::app()->dumps().Dump(label ? label : "", WebPage::app()->world()));
}

// Runs script lines (the automation's commands) now: {"code", "out", "err"}.
EMSCRIPTEN_KEEPALIVE const char* sky_command(const char* lines) {
    nlohmann::ordered_json r;
    if (!WebPage::app()) {
        r["code"] = 1;
        r["err"] = "the game has not started";
        return sky::Reply(r);
    }
    std::ostringstream out, err;
    sky::ScriptRunner runner(*WebPage::app(), WebPage::app()->dumps(), out, err);
    sky::RegisterBuiltinCommands(runner);
    std::istringstream in(lines ? lines : "");
    r["code"] = runner.Run(in, "page");
    r["out"] = out.str();
    r["err"] = err.str();
    return sky::Reply(r);
}

// A UI element's screen rectangle in drawable pixels from the bottom left, with the
// screen's size: {"path", "active", "min": [x, y], "max": [x, y], "screen": [w, h]}.
EMSCRIPTEN_KEEPALIVE const char* sky_ui_rect(const char* path) {
    nlohmann::ordered_json r;
    sky::App* app = WebPage::app();
    sky::GameObject* g = app && path ? app->world().Find(path, true) : nullptr;
    auto* rect = g ? g->GetComponent<sky::RectTransform>() : nullptr;
    if (!rect) return "null";
    sky::Vec2 c[4];
    rect->GetScreenCorners(c);
    sky::Vec2 lo = c[0], hi = c[0];
    for (const sky::Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    r["path"] = g->Path();
    r["active"] = g->activeInHierarchy();
    r["min"] = {lo.x, lo.y};
    r["max"] = {hi.x, hi.y};
    sky::Vec2 screen{0, 0};
    if (auto* ui = app->world().GetSystem<sky::UISystem>()) screen = ui->screenSize();
    r["screen"] = {screen.x, screen.y};
    return sky::Reply(r);
}

}  // extern "C"
