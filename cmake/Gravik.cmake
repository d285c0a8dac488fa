# Build helpers shared by every folder: compile options, one static library per source folder,
# one test executable per test folder, benchmarks.

add_library(gravik_options INTERFACE)
target_compile_features(gravik_options INTERFACE cxx_std_20)
target_compile_options(gravik_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                                -Wno-missing-field-initializers
                                                $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                                $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
# In a browser the content sits at /content and no path of the build machine may go into what the
# browser downloads (source file names in assertions are made relative too).
if(EMSCRIPTEN)
  set(GRAVIK_SOURCE_DIR_DEFINE "")
else()
  set(GRAVIK_SOURCE_DIR_DEFINE "${PROJECT_SOURCE_DIR}")
endif()
target_compile_definitions(gravik_options INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
                                                    GRAVIK_VERSION="${PROJECT_VERSION}"
                                                    GRAVIK_SOURCE_DIR="${GRAVIK_SOURCE_DIR_DEFINE}")
if(EMSCRIPTEN)
  # Exceptions are thrown (the command line's parser reports with them) but caught only in main:
  # JSON is read without them, and catching anywhere else would wrap every call that may throw
  # in a call out to JavaScript (0.3 MB of the wasm). Elsewhere a throw stops the page, as an
  # uncaught one ends the program natively. web/include adds the <coroutine> its C++ library
  # lacks; the shim's names are std::experimental's, which this clang calls deprecated.
  target_compile_options(gravik_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine
                                                  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
  target_link_options(gravik_options INTERFACE -fexceptions "SHELL:-s EXCEPTION_CATCHING_ALLOWED=[main]")
  target_include_directories(gravik_options SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/include)
endif()
if(GRAVIK_WARNINGS_AS_ERRORS)
  target_compile_options(gravik_options INTERFACE -Werror)
endif()
# The game's own sources (not tests, benchmarks or fuzz targets) also keep a hidden virtual and a
# narrowing implicit conversion out. GCC's -Wconversion is the one these sources are clean under.
set(GRAVIK_SOURCE_WARNINGS -Woverloaded-virtual $<$<CXX_COMPILER_ID:GNU>:-Wconversion>)
# GCC's and clang's "undefined" leave float-cast-overflow out: a double too large for an integer
# field would go unseen.
set(GRAVIK_SANITIZERS address,undefined,float-cast-overflow)
if(GRAVIK_SANITIZE)
  target_compile_options(gravik_options INTERFACE -fsanitize=${GRAVIK_SANITIZERS} -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=all)
  target_link_options(gravik_options INTERFACE -fsanitize=${GRAVIK_SANITIZERS})
endif()
if(GRAVIK_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT GRAVIK_SANITIZE)
    message(FATAL_ERROR "GRAVIK_BUILD_FUZZ needs clang and GRAVIK_SANITIZE (the asan preset)")
  endif()
  # Coverage feedback for libFuzzer in every library; only the fuzz programs link its main. Clang 14
  # cannot emit coverage tables for coroutines checked by -fsanitize=function ("Cannot represent a
  # difference across sections"), so that one check is left out here.
  target_compile_options(gravik_options INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

set_property(GLOBAL PROPERTY GRAVIK_LIBRARIES "")

# gravik_library(<name> [DEPS <targets>...])
# Builds every .cpp of the calling folder into the static library gravik_<name> and records it, so
# the application links every library whole (components register their types from static
# initialisers, which a plain static link would drop).
function(gravik_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(gravik_${name} STATIC ${sources})
  target_include_directories(gravik_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(gravik_${name} PUBLIC gravik_options ${ARG_DEPS})
  target_compile_options(gravik_${name} PRIVATE ${GRAVIK_SOURCE_WARNINGS})
  if(EMSCRIPTEN)
    target_precompile_headers(gravik_${name} PRIVATE ${GRAVIK_WEB_PRECOMPILED})
  endif()
  set_property(GLOBAL APPEND PROPERTY GRAVIK_LIBRARIES gravik_${name})
  set_property(GLOBAL PROPERTY GRAVIK_DEPS_gravik_${name} "${ARG_DEPS}")
  gravik_check_headers(gravik_${name})
endfunction()

# gravik_check_headers(<library>): an object library (outside `all`) compiling each header of the
# calling folder on its own, so every header includes what it uses. `make check-headers` builds
# them all.
function(gravik_check_headers lib)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT headers)
    return()
  endif()
  set(units "")
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER "${header}" unit)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/header-check/${unit}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "#include \"${header}\"\n")
    list(APPEND units ${file})
  endforeach()
  add_library(${lib}_headers OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${lib}_headers PRIVATE ${lib})
  if(NOT TARGET check-headers)
    add_custom_target(check-headers)
  endif()
  add_dependencies(check-headers ${lib}_headers)
endfunction()

# The gravik libraries `libs` name, with every gravik library they depend on, each once, in
# dependency order (a library before what it uses).
function(gravik_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue lib)
    get_property(isLibrary GLOBAL PROPERTY GRAVIK_DEPS_${lib} SET)
    if(NOT isLibrary)
      continue()
    endif()
    list(REMOVE_ITEM result ${lib})
    list(APPEND result ${lib})
    get_property(deps GLOBAL PROPERTY GRAVIK_DEPS_${lib})
    list(APPEND queue ${deps})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# gravik_link_whole(<target> <libraries>...): links the libraries and every gravik library they
# depend on, with every object file kept.
function(gravik_link_whole target)
  gravik_closure(libs ${ARGN})
  set(files "")
  foreach(lib ${libs})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${files} "-Wl,--no-whole-archive" ${libs})
  add_dependencies(${target} ${libs})
endfunction()

# gravik_test(<name> [RECURSE] LIBS <gravik libraries>... [DEPS <other targets>...] [PROPERTIES <ctest props>...])
# One GoogleTest executable test_<name> from the calling folder's .cpp files (and its subfolders'
# with RECURSE) plus tests/support. LIBS names the libraries under test; what they depend on is
# linked with them.
function(gravik_test name)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS;DEPS;PROPERTIES" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_executable(test_${name} ${sources} ${support})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  gravik_link_whole(test_${name} ${ARG_LIBS})
  target_link_libraries(test_${name} PRIVATE gravik_options GTest::gtest_main GTest::gmock ${ARG_DEPS})
  target_compile_definitions(test_${name} PRIVATE GRAVIK_TEST_CONTENT="${PROJECT_SOURCE_DIR}/tests/content")
  include(GoogleTest)
  # Names come from each suite's name generator, never from the bytes of its parameter, so they
  # stay the same from build to build (ctest -R, --rerun-failed).
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${ARG_PROPERTIES})
endfunction()

# gravik_bench(<name> LIBS <gravik libraries>... [DEPS <targets>...]): bench/<file>.cpp -> bench_<name>.
function(gravik_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/src)
  gravik_link_whole(bench_${name} ${ARG_LIBS})
  target_link_libraries(bench_${name} PRIVATE gravik_options benchmark::benchmark ${ARG_DEPS})
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt, recursively through
# folders that only group others (src/platform/*), so a new folder needs no edit here.
function(gravik_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
