# Libraries of the WebAssembly build (emcmake, Debian's emscripten). SDL2, SDL2_mixer and Bullet
# come from the prefix tools/build-web-deps.sh builds from Debian's source packages; the
# header-only libraries from Debian's header packages. Each is offered under the target name the
# native build uses, so the folders' CMakeLists.txt stay the same. emscripten's ports are never
# used: they download sources.
set(GRAVIK_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix holding SDL2, SDL2_mixer and Bullet built for the browser")
if(NOT EXISTS "${GRAVIK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${GRAVIK_WEB_PREFIX}: run tools/build-web-deps.sh")
endif()

# Debian's header folders hold the native system's headers too; only the few libraries we use are
# exposed to emscripten, through links in the build tree.
set(webHeaders "${CMAKE_BINARY_DIR}/web-headers")
foreach(dir glm nlohmann fmt CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/build-web-deps.sh")
  endif()
  file(MAKE_DIRECTORY "${webHeaders}")
  file(CREATE_LINK "/usr/include/${dir}" "${webHeaders}/${dir}" SYMBOLIC)
endforeach()

function(gravik_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${webHeaders}" ${ARGN})
endfunction()

gravik_web_headers(glm::glm)
gravik_web_headers(nlohmann_json::nlohmann_json)
gravik_web_headers(CLI11::CLI11)
gravik_web_headers(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

gravik_web_headers(SDL2::SDL2 "${GRAVIK_WEB_PREFIX}/include" "${GRAVIK_WEB_PREFIX}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${GRAVIK_WEB_PREFIX}/lib/libSDL2.a")
gravik_web_headers(PkgConfig::SDL2_MIXER "${GRAVIK_WEB_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE "${GRAVIK_WEB_PREFIX}/lib/libSDL2_mixer.a" SDL2::SDL2)
gravik_web_headers(PkgConfig::BULLET "${GRAVIK_WEB_PREFIX}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${GRAVIK_WEB_PREFIX}/lib/libBulletDynamics.a"
                                                  "${GRAVIK_WEB_PREFIX}/lib/libBulletCollision.a"
                                                  "${GRAVIK_WEB_PREFIX}/lib/libLinearMath.a")
# OpenGL ES 3.0 is WebGL2.
gravik_web_headers(PkgConfig::GLESV2)
target_link_options(PkgConfig::GLESV2 INTERFACE "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
gravik_web_headers(PkgConfig::EGL)

# Debian's libstb.so holds stb's implementations natively; here they are compiled once.
add_library(gravik_stb STATIC "${PROJECT_SOURCE_DIR}/web/stb.c")
target_include_directories(gravik_stb SYSTEM PUBLIC "${webHeaders}/stb")
target_compile_options(gravik_stb PRIVATE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

# The headers most of the game's sources include, parsed once per library (a precompiled header)
# rather than once per source file: emscripten's compiler spends most of a file's time on them.
set(GRAVIK_WEB_PRECOMPILED
    <algorithm> <array> <cmath> <cstdint> <functional> <limits> <memory> <optional> <string>
    <string_view> <unordered_map> <utility> <vector> <fmt/format.h> <nlohmann/json.hpp>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
