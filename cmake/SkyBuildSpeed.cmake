# What keeps a clean native build short on a small CI machine: precompiled headers for
# the headers nearly every file parses again (the engine core, the standard library,
# GoogleTest), and a faster linker. The web build compiles every file on its own, as
# always, which also keeps the includes of each file honest.
include(CheckLinkerFlag)

if(EMSCRIPTEN)
  set(sky_native_default OFF)
else()
  set(sky_native_default ON)
endif()
option(SKY_PCH "Precompile the headers most files share" ${sky_native_default})
# GCC 12 forgets, for code read from a precompiled header, that libstdc++ is a system
# header, and shows its known false -Warray-bounds and -Wstringop-overflow about
# std::string's operator+ (fixed in GCC 13) in every file that concatenates strings.
if(SKY_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")
endif()

option(SKY_UNITY "Compile the test executables in batches of files" ${sky_native_default})
set(SKY_UNITY_BATCH 8 CACHE STRING "Files per batch of a unity build")

# lld links the test executables several times faster than ld.bfd; gold is the fallback
# binutils always has.
if(NOT EMSCRIPTEN)
  check_linker_flag(CXX "-fuse-ld=lld" SKY_HAVE_LLD)
  if(SKY_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX "-fuse-ld=gold" SKY_HAVE_GOLD)
    if(SKY_HAVE_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

# What the engine's and the game's files share: the world and its objects, the log,
# the maths and the standard headers behind them.
set(SKY_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>
  "${CMAKE_SOURCE_DIR}/src/platform/core/Math.h"
  "${CMAKE_SOURCE_DIR}/src/platform/core/Log.h"
  "${CMAKE_SOURCE_DIR}/src/platform/core/Component.h"
  "${CMAKE_SOURCE_DIR}/src/platform/core/GameObject.h"
  "${CMAKE_SOURCE_DIR}/src/platform/core/World.h")
# The tests add GoogleTest and their headless world.
set(SKY_TEST_PCH_HEADERS ${SKY_PCH_HEADERS} <filesystem> <gtest/gtest.h>
  "${CMAKE_SOURCE_DIR}/tests/support/TestWorld.h")

# sky_pch(NAME OWNER): NAME compiles with the precompiled headers of OWNER (built once
# there); with OWNER equal to NAME it builds its own. sky_testsupport's are the test list,
# any other owner's the engine list. A target whose packages add definitions (SDL's
# -D_DEFAULT_SOURCE) cannot reuse another's and owns its own.
function(sky_pch NAME OWNER)
  if(NOT SKY_PCH)
    return()
  endif()
  if(NAME STREQUAL OWNER)
    if(OWNER STREQUAL "sky_testsupport")
      target_precompile_headers(${NAME} PRIVATE ${SKY_TEST_PCH_HEADERS})
    else()
      target_precompile_headers(${NAME} PRIVATE ${SKY_PCH_HEADERS})
    endif()
  else()
    target_precompile_headers(${NAME} REUSE_FROM ${OWNER})
  endif()
endfunction()

# sky_unity(NAME): NAME compiles its files in batches when SKY_UNITY is on. Names in a
# file's anonymous namespace must then differ from those of the other files of NAME.
# GCC takes a batched .cpp for a header and warns of every test fixture class in an
# anonymous namespace (-Wsubobject-linkage), which only means something in real headers.
function(sky_unity NAME)
  if(SKY_UNITY)
    set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SKY_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${NAME} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()
