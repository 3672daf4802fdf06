# The library headers nearly every source file of the game and the engine parses (the standard
# library, glm, fmt, nlohmann-json): two thirds of a file's compile time at -O3, more under the
# sanitizers. Each library compiles them once per build directory into a precompiled header,
# with that build's compiler and flags (the web build does the same in cmake/Web.cmake).
set(COILRUN_COMMON_HEADERS
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <deque> <exception> <filesystem>
    <functional> <limits> <map> <memory> <optional> <random> <stdexcept> <string> <string_view>
    <unordered_map> <utility> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/format.h> <nlohmann/json.hpp>)

function(coilrun_precompile_headers target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Without its time stamp clang's header is the same file at every build, so ccache can
        # hash it and cache its users (the launcher's sloppiness, CMakeLists.txt, does the rest).
        target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
endfunction()

# The game's and the engine's libraries.
function(coilrun_precompile_library target)
    coilrun_precompile_headers(${target} ${COILRUN_COMMON_HEADERS})
endfunction()

# A library the fuzz targets link is compiled with the fuzzer's coverage hooks (COILRUN_FUZZ).
function(coilrun_fuzz_coverage target)
    if(COILRUN_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# Test executables: one per folder of tests/, each linking the given libraries.
find_package(GTest REQUIRED)
include(GoogleTest)

# The test programs' own code is not optimised, in any build: what they test (the game and
# engine libraries) keeps the build's optimisation, and a test file compiles in a quarter less
# time, a third of it under the address sanitizer. (-O0 rather than -O1: g++ 12 reports false
# array bounds on std::string at -O1.) What that asks of a test: work a frame loop does stays
# small, e.g. the event stream is read from where the last frame left it, never again whole.
# The thread-sanitized build is unoptimised throughout (its preset).
function(coilrun_test_compile_options name)
    target_compile_options(${name} PRIVATE -O0)
endfunction()

function(coilrun_test_dir name dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    if(TARGET coilrun_tests)
        add_dependencies(coilrun_tests ${name})
    endif()
    target_link_libraries(${name} PRIVATE ${ARGN} coilrun_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE COILRUN_TEST_ASSETS="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data"
                                               COILRUN_ASSET_DIR="${COILRUN_ASSET_DIR}")
    coilrun_test_compile_options(${name})
    if(TARGET coilrun_test_pch)
        target_precompile_headers(${name} REUSE_FROM coilrun_test_pch)
    endif()
    # A folder holding a file named THREADS has threaded code: scripts/test also runs it under
    # ThreadSanitizer (label "threads").
    # One label only: gtest_discover_tests writes its properties unquoted, so a list would
    # lose all but its first entry.
    set(label unit)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/THREADS)
        set(label threads)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS ${label})
endfunction()
