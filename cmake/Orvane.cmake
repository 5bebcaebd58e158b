# Shared compile settings for every project target.
include_guard(GLOBAL)

option(ORVANE_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)

add_library(orvane_defaults INTERFACE)
target_compile_features(orvane_defaults INTERFACE cxx_std_20)
# Narrow text is CP936 at run time; sources are UTF-8.
target_compile_options(orvane_defaults INTERFACE
    -finput-charset=UTF-8 -fexec-charset=GBK
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
if(ORVANE_SANITIZE)
    target_compile_options(orvane_defaults INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(orvane_defaults INTERFACE -fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

# orvane_test(name SOURCES ... LIBS ...): one gtest binary registered with CTest.
function(orvane_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE orvane_defaults ${T_LIBS} GTest::gtest GTest::gmock orvane_testmain)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# orvane_bench(name SOURCES ... LIBS ...): a Google Benchmark binary, built but never run by the tests.
function(orvane_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE orvane_defaults ${B_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# orvane_compiled_resources(target set): links the pieces of `set` (the "pack" column of the resource
# generator's table, outside/resources/pieces.cpp) into target as its own resources, found with the
# module's handle (plat::ThisModule()).
function(orvane_compiled_resources target set)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${set}_resources.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E env ORVANE_DISPLAY=headless ORVANE_SOUND=off $<TARGET_FILE:resgen> module
            ${set} ${out}
        DEPENDS resgen
        COMMENT "Drawing the compiled-in resources of ${target}")
    target_sources(${target} PRIVATE ${out})
endfunction()
