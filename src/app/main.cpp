// skyhop's entry point: the command line, then the app.
#include <SDL2/SDL.h>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    sky::AppOptions options;
    if (int code = sky::ParseCommandLine(argc, argv, options); code >= 0) return code;
    int code;
    {
        sky::App app(options);
        code = app.Run();
    }
    SDL_Quit();
    return code;
}
