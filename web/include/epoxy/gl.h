#pragma once
// The browser's WebGL2 is OpenGL ES 3.0: the renderer's calls are all in it, so the
// web build takes emscripten's GLES 3 header where the native one takes libepoxy.
#include <GLES3/gl3.h>
