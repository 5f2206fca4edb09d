# One library per source folder, one test binary per library.

# Standard and third-party headers most sources include, parsed once per target rather than once per source.
set(TRELUNE_PRECOMPILED_HEADERS <algorithm> <array> <chrono> <functional> <map> <memory> <optional> <span>
  <sstream> <string> <string_view> <unordered_map> <variant> <vector> <nlohmann/json.hpp>)

# trelune_library(<name> DIR <folder> [LINKS <targets>...] [EXCLUDE <regex>])
#   builds every .cpp below <folder>; <name> may only use what LINKS names,
#   and the layering test checks the includes against the same list.
function(trelune_library name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${TRELUNE_PRECOMPILED_HEADERS})
  string(REPLACE ";" " " links "${ARG_LINKS}")
  set_property(GLOBAL APPEND PROPERTY TRELUNE_LAYERS "${name}|${ARG_DIR}|${links}")
endfunction()

# trelune_tests(<name> DIR <folder> LINKS <targets>... [EXCLUDE <regex>])
function(trelune_tests name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} test_support GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} PRIVATE ${TRELUNE_PRECOMPILED_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TRELUNE_CONTENT_DIR=${CMAKE_SOURCE_DIR}/content")
endfunction()
