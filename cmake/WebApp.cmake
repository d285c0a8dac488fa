# gravik_web_app(<target>): the browser build of the application. Writes <target>.js, .wasm and
# .data (content/ and the font, preloaded into the browser's file system) beside web/index.html in
# GRAVIK_WEB_OUTPUT (build/web by default).
set(GRAVIK_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Folder the browser build is written to")

function(gravik_web_app target)
  set(web "${PROJECT_SOURCE_DIR}/web")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${GRAVIK_WEB_OUTPUT}")
  target_link_options(
    ${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=33554432"
    "SHELL:-s EXIT_RUNTIME=0"
    # SDL's audio calls back through dynCall and resumes the page's audio context on a gesture.
    # (read from a file: the names start with a dollar sign, which the shell would expand)
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json"
    "SHELL:-l idbfs.js"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/content/levels/recipes")
  # A change to the content repacks the data file.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/pre.js" "${web}/library-functions.json" ${content})
  add_custom_command(
    OUTPUT "${GRAVIK_WEB_OUTPUT}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${web}/index.html" "${GRAVIK_WEB_OUTPUT}/index.html"
    DEPENDS "${web}/index.html"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS "${GRAVIK_WEB_OUTPUT}/index.html")
endfunction()
