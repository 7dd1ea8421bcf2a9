// skyhop's entry point in a browser: no command line; the page decides the size, the
// layout (touch or not) and where saves live, and its animation frames drive the game.
#include <emscripten.h>

#include <memory>

#include "app/App.h"
#include "app/web/WebPage.h"

namespace {

void Frame(void* app) { static_cast<sky::App*>(app)->TimedFrame(); }

}  // namespace

int main() {
    sky::AppOptions options;
    options.dataDir = sky::WebPage::kDataDir;
    options.mobile = sky::WebPage::HasTouch();
    sky::WebPage::CanvasCssSize(options.width, options.height);
    // The app lives as long as the page: the loop below returns at once.
    static std::unique_ptr<sky::App> app;
    app = std::make_unique<sky::App>(options);
    if (int code = app->Start(); code >= 0) return code;
    sky::WebPage::Attach(*app);
    EM_ASM({
        if (Module.skyStarted) Module.skyStarted();
    });
    emscripten_set_main_loop_arg(Frame, app.get(), 0, false);
    return 0;
}
