# Third-party libraries, all from Debian packages; nothing is fetched.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
endif()

# Bullet's CONFIG package is broken on Debian: use module mode.
find_package(Bullet MODULE)
if(BULLET_FOUND)
  add_library(sky_bullet INTERFACE)
  target_include_directories(sky_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(sky_bullet INTERFACE ${BULLET_LIBRARIES})
endif()

# Recast/Detour ship no CMake config.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h)
find_library(RECAST_LIB Recast)
find_library(DETOUR_LIB Detour)
find_library(DETOUR_CROWD_LIB DetourCrowd)
if(RECAST_INCLUDE_DIR AND RECAST_LIB AND DETOUR_LIB AND DETOUR_CROWD_LIB)
  add_library(sky_recast INTERFACE)
  target_include_directories(sky_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
  target_link_libraries(sky_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
endif()

if(SKY_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SKY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
