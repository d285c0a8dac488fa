# gravik_web_app(<target>): the browser build of the application. Writes into GRAVIK_WEB_OUTPUT
# (build/web by default) what a web host serves and nothing else:
#   index.html             the page (web/index.html)
#   gravik.js, .wasm       the game
#   gravik.data            what the game reads at start: content/ without the demos, input scripts
#                          and level recipes, and the font cut down to the characters the game shows
#   manifest.webmanifest   name, portrait, full screen, colours and icons for a home screen
#   icon-*.png             the icons, drawn from the game's own colours and runner
#   sw.js                  the service worker: the build's files cached under their content hash
set(GRAVIK_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Folder the browser build is written to")

function(gravik_web_app target)
  set(web "${PROJECT_SOURCE_DIR}/web")
  set(tools "${PROJECT_SOURCE_DIR}/tools/web")
  set(out "${GRAVIK_WEB_OUTPUT}")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/web")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  if(EXISTS /usr/bin/python3)
    set(python /usr/bin/python3)
  else()
    find_program(python python3 REQUIRED)
  endif()
  file(MAKE_DIRECTORY "${out}" "${work}")

  # What the game does not need to start stays out of its data: the demo scenes (the desktop's
  # --scene), the input scripts (tests and replays) and the recipes the level generator reads.
  set(excluded
      "*/content/scripts" "*/content/levels/recipes" "*/content/scenes/BodiesDemo.scene.json"
      "*/content/scenes/FightDemo.scene.json" "*/content/scenes/JoystickDemo.scene.json"
      "*/content/scenes/KitDemo.scene.json" "*/content/scenes/Showcase.scene.json"
      "*/content/scenes/ShowcaseFight.scene.json")
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.cpp")

  add_custom_command(
    OUTPUT "${work}/Game.ttf"
    COMMAND ${python} "${tools}/subset-font.py" "${font}" "${work}/Game.ttf" "${PROJECT_SOURCE_DIR}/content"
            "${PROJECT_SOURCE_DIR}/src"
    DEPENDS "${tools}/subset-font.py" ${content} ${sources}
    COMMENT "Cutting the font down to the game's characters"
    VERBATIM)
  # Packed from the output folder under a relative name, so that no path of the build machine
  # ends up in gravik.js.
  set(exclude_args)
  foreach(pattern IN LISTS excluded)
    list(APPEND exclude_args "${pattern}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}/gravik.data" "${work}/gravik-data.js"
    COMMAND "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager" gravik.data
            --preload "${PROJECT_SOURCE_DIR}/content@/content" "${work}/Game.ttf@/content/fonts/Game.ttf"
            --exclude ${exclude_args} "--js-output=${work}/gravik-data.js" --no-node
    WORKING_DIRECTORY "${out}"
    DEPENDS ${content} "${work}/Game.ttf"
    COMMENT "Packing the game's data"
    VERBATIM)
  add_custom_target(${target}_data DEPENDS "${out}/gravik.data" "${work}/gravik-data.js")
  add_dependencies(${target} ${target}_data)

  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out}")
  # SDL's pixel-format conversion, needed only by a cursor made from a picture, stays out
  # (web/sdl-left-out.c says why).
  target_sources(${target} PRIVATE "${web}/sdl-left-out.c")
  target_link_libraries(${target} PRIVATE SDL2::SDL2)
  target_link_options(${target} PRIVATE "-Wl,--wrap=SDL_ConvertSurface")
  target_link_options(
    ${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=33554432"
    "SHELL:-s EXIT_RUNTIME=0"
    # The data package (packed apart, below) needs the whole file system interface.
    "SHELL:-s FORCE_FILESYSTEM=1"
    # SDL's audio calls back through dynCall and resumes the page's audio context on a gesture.
    # (read from a file: the names start with a dollar sign, which the shell would expand)
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json"
    "SHELL:-l idbfs.js"
    "SHELL:--pre-js ${work}/gravik-data.js"
    "SHELL:--pre-js ${web}/pre.js")
  # emcc's -Oz runs binaryen's size passes once; run over the linked wasm again until they find
  # nothing more, they take off another 10 KB. (The features are the ones the compiler emits.)
  find_program(GRAVIK_WASM_OPT wasm-opt REQUIRED)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND "${GRAVIK_WASM_OPT}" -Oz --converge --mvp-features --enable-mutable-globals --enable-sign-ext
            --zero-filled-memory "${out}/${target}.wasm" -o "${out}/${target}.wasm"
    COMMENT "Shrinking ${target}.wasm"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/pre.js" "${web}/library-functions.json"
                                                            "${work}/gravik-data.js")

  # The page, its manifest and icons, and the service worker that knows every file's hash.
  add_custom_command(
    OUTPUT "${out}/sw.js" "${out}/index.html" "${out}/manifest.webmanifest"
    COMMAND ${python} "${tools}/finish-web.py" "${web}" "${out}" "${PROJECT_SOURCE_DIR}/content"
    DEPENDS $<TARGET_FILE:${target}> ${target} "${out}/gravik.data" "${tools}/finish-web.py" "${web}/index.html"
            "${web}/sw.js" ${content}
    COMMENT "Writing the page, the manifest, the icons and the service worker"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS "${out}/sw.js")
endfunction()
