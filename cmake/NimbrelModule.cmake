# nimbrel_module(NAME DIR <dir> [DEPS targets...])
# One static library per engine module or game folder, built from every .cpp in its folder and its
# sub-folders (globbed, so adding a file needs no CMake edit). Includes are rooted at the source tree.
set(NIMBREL_WARNINGS -Wall -Wextra -Wpedantic)
if(NIMBREL_WERROR)
  list(APPEND NIMBREL_WARNINGS -Werror)
endif()

function(nimbrel_warnings target)
  target_compile_options(${target} PRIVATE ${NIMBREL_WARNINGS})
endfunction()

function(nimbrel_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  # A folder that holds no source yet is an interface library: it can be linked and listed as a
  # dependency before its first class exists.
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  nimbrel_warnings(${name})
  if(TARGET nimbrel_pch AND NOT name STREQUAL "nimbrel_pch")
    target_precompile_headers(${name} REUSE_FROM nimbrel_pch)
  endif()
endfunction()

# nimbrel_test(NAME SOURCES... [LIBS targets...] [LABELS labels...])
function(nimbrel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} nimbrel_testkit GTest::gtest GTest::gtest_main)
  nimbrel_warnings(${name})
  if(TARGET nimbrel_pch)
    target_precompile_headers(${name} REUSE_FROM nimbrel_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "NIMBREL_ASSETS=${CMAKE_SOURCE_DIR}/assets;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache"
    TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# nimbrel_source_hash(<source> <DEFINE> files...)
# Defines DEFINE as a 64-bit hash of the files' contents while compiling <source> (in this folder's
# targets), so a generator whose code or parameters change keys its cached output differently.
# Editing one of the files re-runs the configure step, which refreshes the hash.
function(nimbrel_source_hash source define)
  set(all "")
  foreach(f ${ARGN})
    file(SHA256 "${f}" h)
    string(APPEND all "${h}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${f}")
  endforeach()
  string(SHA256 all "${all}")
  string(SUBSTRING "${all}" 0 16 all)
  set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS "${define}=0x${all}ull")
endfunction()
