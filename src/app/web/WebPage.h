#pragma once

namespace sky {

class App;
class World;

// The browser build's side of the page (web/shell.html, web/pre.js): what the page
// tells the app (touch, the canvas size), the saves copied into the page's database,
// and the hooks a test drives the game through: the automation's dump, one script
// line, a UI element's place on screen (Module.skyDump, skyCommand, skyUiRect).
class WebPage {
public:
    // The folder pre.js mounts on IndexedDB before main runs.
    static constexpr const char* kDataDir = "/skyhop";

    // The app the hooks act on.
    static void Attach(App& app);
    static App* app();
    // Every change to the data folder is copied to the database at once.
    static void WatchStorage(World& world);
    // A touch screen picks the touch layout, whatever the window's size.
    static bool HasTouch();
    // The canvas's size in CSS pixels (the window's, as the page lays it out).
    static void CanvasCssSize(int& width, int& height);
};

}  // namespace sky
