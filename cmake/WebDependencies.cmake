# The browser build's libraries: built for WebAssembly by scripts/build-web-deps.sh into
# build/web-deps/prefix, published under the same target names as the native ones.
set(NIMBREL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "the web libraries")
if(NOT EXISTS "${NIMBREL_WEB_PREFIX}/.built-sdl2_mixer")
  message(FATAL_ERROR "the web libraries are missing: run scripts/build-web-deps.sh")
endif()
set(_p "${NIMBREL_WEB_PREFIX}")

function(nimbrel_web_lib name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${L_LIBS})
    list(APPEND libs "${_p}/lib/${l}")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_p}/include;${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()

# Header-only libraries; spdlog's copy expects fmt as a library, here it is header-only too.
nimbrel_web_lib(glm::glm)
nimbrel_web_lib(nlohmann_json::nlohmann_json)
nimbrel_web_lib(CLI11::CLI11)
nimbrel_web_lib(spdlog::spdlog DEFINES FMT_HEADER_ONLY)
nimbrel_web_lib(spdlog::spdlog_header_only DEFINES FMT_HEADER_ONLY)
set(STB_INCLUDE_DIR "${_p}/include")
# One thread: the build runs its service work inline.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

nimbrel_web_lib(SQLite::SQLite3 LIBS libsqlite3.a)
nimbrel_web_lib(nimbrel::bullet LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
  INCLUDES "${_p}/include/bullet")
nimbrel_web_lib(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES "${_p}/include/SDL2")
nimbrel_web_lib(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a libfreetype.a INCLUDES "${_p}/include/SDL2")
set(SDL2_MIXER_LINK_LIBRARIES "${_p}/lib/libSDL2_mixer.a")
# GLES 3 is WebGL 2, from the compiler's own system libraries.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)

# The game's code catches exceptions (a failed frame, a throwing callback) like the native build.
add_compile_options(-fexceptions)
# Its libc++ has coroutines only as std::experimental (engine/core/CoroutineCompat.h), which clang
# flags as deprecated on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# EM_ASM blocks name their arguments $0, $1: an extension -Wpedantic reports.
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)
# No threads in this build: the service work runs inline (services/ServiceClock).
add_compile_definitions(NIMBREL_INLINE_SERVICE_WORK)
