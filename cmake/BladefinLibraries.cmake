# The engine and the game libraries, defined once for the main build and the fuzz build.
#   bladefin_find_dependencies()        finds the Debian packages both libraries link
#   bladefin_add_libraries(PREFIX ROOT) adds ${PREFIX}engine and ${PREFIX}game from the sources under ROOT

macro(bladefin_find_dependencies)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
  find_package(box2d REQUIRED)
  find_package(nlohmann_json REQUIRED)
  find_package(spdlog REQUIRED)
  find_package(SDL2 REQUIRED)
  find_package(SDL2_image REQUIRED)
  find_package(SDL2_ttf REQUIRED)
  find_package(SDL2_mixer REQUIRED)
  # The window asks X for its real size (fullscreen a window manager did not grant).
  find_package(X11)
endmacro()

function(bladefin_add_libraries prefix root)
  # The engine: knows nothing about fish.
  file(GLOB_RECURSE engine_sources CONFIGURE_DEPENDS ${root}/engine/*.cpp)
  add_library(${prefix}engine STATIC ${engine_sources})
  target_include_directories(${prefix}engine PUBLIC ${root})
  target_link_libraries(${prefix}engine PUBLIC spdlog::spdlog PRIVATE box2d::box2d PkgConfig::SQLITE3
    nlohmann_json::nlohmann_json SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(X11_FOUND)
    target_link_libraries(${prefix}engine PRIVATE X11::X11)
    target_compile_definitions(${prefix}engine PRIVATE BLADEFIN_HAVE_X11=1)
  endif()

  # The game itself.
  file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
    ${root}/core/*.cpp ${root}/arena/*.cpp ${root}/challenge/*.cpp
    ${root}/progression/*.cpp ${root}/shell/*.cpp ${root}/services/*.cpp)
  add_library(${prefix}game STATIC ${game_sources})
  target_link_libraries(${prefix}game PUBLIC ${prefix}engine nlohmann_json::nlohmann_json)
  target_compile_definitions(${prefix}game PUBLIC BLADEFIN_CONTENT_DIR="${root}/content"
    BLADEFIN_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()
