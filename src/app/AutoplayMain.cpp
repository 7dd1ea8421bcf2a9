// skyhop-autoplay: the autoplayer without the window and the GL half of the app, so
// the sanitizer build and CI can run it. The same options as skyhop; --autoplay is implied.
#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/autoplay/AutoplaySession.h"

int main(int argc, char** argv) {
    sky::AppOptions options;
    if (int code = sky::ParseCommandLine(argc, argv, options); code >= 0) return code;
    if (!options.autoplays()) options.autoplay = true;
    options.headless = true;
    std::string error;
    if (!options.Validate(error) || !options.PrepareDataDir(error)) {
        std::fprintf(stderr, "skyhop-autoplay: %s\n", error.c_str());
        return 2;
    }
    return sky::RunAutoplay(options, std::cout, std::cerr);
}
