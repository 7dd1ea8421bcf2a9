# sky_web_page(NAME LIB): the browser build's page from the app library: index.html,
# index.js, index.wasm and index.data (the fonts) in SKY_WEB_OUTPUT_DIR.
set(SKY_WEB_OUTPUT_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the web page is written")

function(sky_web_page NAME LIB)
  add_executable(${NAME} ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp)
  target_link_libraries(${NAME} PRIVATE ${LIB} sky_sdl2)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(flags
    -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -fexceptions -lidbfs.js
    "-sEXPORTED_FUNCTIONS=[_main,_sky_dump,_sky_command,_sky_ui_rect]"
    "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]"
    # SDL's audio calls these from its JavaScript; nothing else pulls them in. From a
    # file: their names start with '$', which the shell would expand.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json
    # Debian's emscripten breaks the page when it minifies its HTML.
    -sMINIFY_HTML=0
    --shell-file ${web}/shell.html --pre-js ${web}/pre.js
    # The app reads its fonts where Debian puts them.
    --preload-file ${SKY_WEB_PREFIX}/share/fonts@/usr/share/fonts/truetype/dejavu)
  target_link_options(${NAME} PRIVATE ${flags})
  set_target_properties(${NAME} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${SKY_WEB_OUTPUT_DIR}
    LINK_DEPENDS "${web}/shell.html;${web}/pre.js;${web}/library-funcs.json")
endfunction()
