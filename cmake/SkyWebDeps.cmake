# The browser build's libraries: cross-compiled once by scripts/build-web.sh into a
# cache folder outside the tree, behind the same target names the native build uses.
set(SKY_WEB_PREFIX "" CACHE PATH "Libraries built for the web by scripts/build-web.sh")
if(NOT SKY_WEB_PREFIX)
  if(DEFINED ENV{SKY_WEB_CACHE})
    set(SKY_WEB_PREFIX "$ENV{SKY_WEB_CACHE}/prefix")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(SKY_WEB_PREFIX "$ENV{XDG_CACHE_HOME}/skyhop-web/prefix")
  else()
    set(SKY_WEB_PREFIX "$ENV{HOME}/.cache/skyhop-web/prefix")
  endif()
endif()
foreach(lib SDL2 SDL2_mixer BulletDynamics imgui)
  if(NOT EXISTS "${SKY_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "${SKY_WEB_PREFIX}/lib/lib${lib}.a is missing: scripts/build-web.sh builds the web libraries")
  endif()
endforeach()

# Recast/Detour compile from their sources: the archive's source package cannot be fetched.
set(sky_recast_default "")
if(EXISTS "${CMAKE_SOURCE_DIR}/../shared/deps/recastnavigation/Recast/Include/Recast.h")
  get_filename_component(sky_recast_default "${CMAKE_SOURCE_DIR}/../shared/deps/recastnavigation" ABSOLUTE)
endif()
set(SKY_RECAST_SOURCE_DIR "${sky_recast_default}" CACHE PATH
  "Recast/Detour sources (the recastnavigation repository at commit e75adf8)")
if(NOT EXISTS "${SKY_RECAST_SOURCE_DIR}/Recast/Include/Recast.h")
  message(FATAL_ERROR "SKY_RECAST_SOURCE_DIR (\"${SKY_RECAST_SOURCE_DIR}\") holds no Recast sources; "
    "set it to a checkout of recastnavigation at commit e75adf8")
endif()

# Exceptions stay on: the libraries and nlohmann json throw and catch inside themselves.
add_compile_options(-fexceptions)

# No threads in the page: they would need cross-origin isolation headers from every host.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${SKY_WEB_PREFIX}/include)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${SKY_WEB_PREFIX}/include)

add_library(sky_bullet INTERFACE)
target_include_directories(sky_bullet SYSTEM INTERFACE ${SKY_WEB_PREFIX}/include/bullet)
target_link_libraries(sky_bullet INTERFACE ${SKY_WEB_PREFIX}/lib/libBulletDynamics.a
  ${SKY_WEB_PREFIX}/lib/libBulletCollision.a ${SKY_WEB_PREFIX}/lib/libLinearMath.a)

# The headers under the recastnavigation/ prefix the code includes them by, as Debian installs them.
set(sky_recast_sources)
foreach(part Recast Detour DetourCrowd)
  file(GLOB headers "${SKY_RECAST_SOURCE_DIR}/${part}/Include/*.h")
  foreach(h ${headers})
    get_filename_component(name ${h} NAME)
    configure_file(${h} ${CMAKE_BINARY_DIR}/recast-include/recastnavigation/${name} COPYONLY)
  endforeach()
  file(GLOB sources "${SKY_RECAST_SOURCE_DIR}/${part}/Source/*.cpp")
  list(APPEND sky_recast_sources ${sources})
endforeach()
add_library(sky_recast_lib STATIC ${sky_recast_sources})
target_include_directories(sky_recast_lib PRIVATE ${CMAKE_BINARY_DIR}/recast-include/recastnavigation)
target_compile_options(sky_recast_lib PRIVATE -w)
add_library(sky_recast INTERFACE)
target_include_directories(sky_recast SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/recast-include)
target_link_libraries(sky_recast INTERFACE sky_recast_lib)

if(SKY_BUILD_APP)
  add_library(sky_sdl2 INTERFACE)
  target_include_directories(sky_sdl2 SYSTEM INTERFACE ${SKY_WEB_PREFIX}/include ${SKY_WEB_PREFIX}/include/SDL2)
  target_link_libraries(sky_sdl2 INTERFACE ${SKY_WEB_PREFIX}/lib/libSDL2.a)
  add_library(sky_sdl2_mixer INTERFACE)
  target_link_libraries(sky_sdl2_mixer INTERFACE ${SKY_WEB_PREFIX}/lib/libSDL2_mixer.a sky_sdl2)
  # WebGL2 through emscripten's GLES 3 headers, under the name the renderer includes.
  add_library(sky_gl INTERFACE)
  target_include_directories(sky_gl SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/web/include)
  add_library(sky_imgui INTERFACE)
  target_include_directories(sky_imgui SYSTEM INTERFACE ${SKY_WEB_PREFIX}/include/imgui)
  target_link_libraries(sky_imgui INTERFACE ${SKY_WEB_PREFIX}/lib/libimgui.a sky_sdl2)
  # Debian's libstb is one shared library; here its two parts the app uses are compiled in.
  add_library(sky_stb STATIC ${CMAKE_SOURCE_DIR}/web/stb.c)
  target_include_directories(sky_stb SYSTEM PUBLIC ${SKY_WEB_PREFIX}/include)
  target_compile_options(sky_stb PRIVATE -w)
  include(SkyWebPage)
endif()
