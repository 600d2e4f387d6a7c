# How much work a build repeats. Nothing here changes what a program does: only which linker
# links it and how often the compiler parses the same headers.

# ccache, when installed, answers repeated compiles. It may take a precompiled header's users from
# the cache only when told that their macros and __TIME__ come from that header (below).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  execute_process(COMMAND ${CCACHE_PROGRAM} --get-config sloppiness OUTPUT_VARIABLE ccache_sloppiness
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(JOIN "," ccache_sloppiness ${ccache_sloppiness} pch_defines time_macros)
  set(ccache_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${ccache_sloppiness} ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()

# Debug information as line tables only (-g1): what crash reports, profilers and a debugger's stack
# need, at about three quarters of the compile time of full information. Optimisation stays as the
# build type sets it; a Debug build keeps everything.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# lld links the many test programs (each with its debug information) several times faster than
# the default linker; without it the default one is used. Not mold: Debian's mold 1.10 can place a
# program's thread-local data just before its first writable segment, outside every loaded one,
# and the program then cannot start ("cannot apply additional memory protection after
# relocation"); which program depends on the sizes of its parts.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUORVEL_LINKER_lld)
if(QUORVEL_LINKER_lld)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: the standard headers nearly every file includes and the heavy third-party
# ones ({fmt}, nlohmann-json; GoogleTest for tests) are parsed once per build instead of once per
# file. Two are made, one for programs and libraries and one for the tests; every other target
# reuses the one of its kind (GCC takes it whatever -D and -I a target adds, as long as the headers
# do not use them). Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without. The
# fuzz build instruments every file with options the shared headers would have to match: none there.
if(QUORVEL_FUZZ)
  return()
endif()
set(QUORVEL_PCH_HEADERS <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <filesystem> <functional>
    <map> <memory> <mutex> <optional> <set> <string> <string_view> <unordered_map> <utility> <variant>
    <vector> <fmt/format.h> <nlohmann/json.hpp>)
# cpp-httplib goes with the tests' set: about forty test files reach it through the bridge and HTTP
# helpers of tests/support, at some three seconds each.
set(QUORVEL_TEST_PCH_HEADERS ${QUORVEL_PCH_HEADERS} <condition_variable> <fstream> <thread> <gtest/gtest.h>
    <httplib.h>)

# A precompiled header needs a target to be made in; this one compiles nothing else.
function(quorvel_pch_owner name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Only the shared precompiled header is made here.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
quorvel_pch_owner(quorvel_pch nlohmann_json::nlohmann_json dep::fmt)
target_precompile_headers(quorvel_pch PRIVATE ${QUORVEL_PCH_HEADERS})
quorvel_pch_owner(quorvel_test_pch nlohmann_json::nlohmann_json dep::fmt dep::httplib GTest::gtest)
target_precompile_headers(quorvel_test_pch PRIVATE ${QUORVEL_TEST_PCH_HEADERS})

# Test code is never shipped: compiled for debugging (-Og, with the line tables every file gets
# above) it takes about half the time of -O2. The libraries the tests link, and so the code they
# test, keep the build type's flags.
function(quorvel_test_code target)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${target} PRIVATE -Og)
  endif()
endfunction()
quorvel_test_code(quorvel_test_pch)

# Sets <result> when one of the libraries adds compile options other than definitions (GTK's
# -pthread defines _REENTRANT): the shared headers, made without them, would be refused, so such a
# target makes its own.
function(quorvel_adds_options result)
  set(${result} FALSE PARENT_SCOPE)
  foreach(library ${ARGN})
    if(TARGET ${library})
      get_target_property(options ${library} INTERFACE_COMPILE_OPTIONS)
      list(FILTER options EXCLUDE REGEX "^-D|-NOTFOUND$")
      if(options)
        set(${result} TRUE PARENT_SCOPE)
      endif()
    endif()
  endforeach()
endfunction()

# Every C++ target of the tree reuses one of the two: the tests' (and their flags) when it links
# GoogleTest. Fuzz targets name their own `testing` helpers and are built as the fuzz build builds
# them; benchmarks are timed, so neither is test code here.
function(quorvel_reuse_pch directory)
  get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc)$")
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR NOT sources
       OR target MATCHES "^quorvel(_test)?_pch$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    quorvel_adds_options(own_options ${links})
    if(own_options)
      target_precompile_headers(${target} PRIVATE ${QUORVEL_PCH_HEADERS})
    elseif(links MATCHES "GTest::")
      target_precompile_headers(${target} REUSE_FROM quorvel_test_pch)
      quorvel_test_code(${target})
    else()
      target_precompile_headers(${target} REUSE_FROM quorvel_pch)
    endif()
  endforeach()
  get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    quorvel_reuse_pch(${subdirectory})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorvel_reuse_pch ${CMAKE_SOURCE_DIR})
