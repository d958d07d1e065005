# The browser build of the game: nimbrel.html + nimbrel.js + nimbrel.wasm + nimbrel.data (the
# assets and the two fonts, preloaded into the page's file system at the paths the game reads).
set(web "${CMAKE_SOURCE_DIR}/app/web")
set(fonts /usr/share/fonts/truetype/dejavu)
set_target_properties(nimbrel PROPERTIES SUFFIX ".html")
target_link_options(nimbrel PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # exit() ends the page's run with its code (Module.onExit), as the native binary's would.
  -sEXIT_RUNTIME=1
  # SDL2 resumes its audio context on the first gesture through these helpers (read from a file:
  # their names start with a $ the shell would expand).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
  -lidbfs.js
  # The page's scripts may ask the game what is on the screen and what is saved (app/PageHooks):
  # -u pulls the hooks out of the app's library, ccall calls them.
  -Wl,-u,nimbrel_buttons -Wl,-u,nimbrel_saved -sEXPORTED_RUNTIME_METHODS=ccall
  # The HTML minifier of this emscripten fails on its own output.
  -sMINIFY_HTML=0
  "--shell-file=${web}/shell.html" "--pre-js=${web}/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--preload-file=${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
  "--preload-file=${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf")
set_property(TARGET nimbrel APPEND PROPERTY LINK_DEPENDS "${web}/shell.html;${web}/pre.js;${web}/library-funcs.json")
