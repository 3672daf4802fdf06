# Test executables: one per folder of tests/, each linking the given libraries.
find_package(GTest REQUIRED)
include(GoogleTest)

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
