# Shared compile settings for every project target.
include_guard(GLOBAL)

# Narrow literals must be CP936 bytes (-fexec-charset=GBK); clang has no such option.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "GCC is needed: sources compile with -fexec-charset=GBK, which only GCC offers")
endif()

option(ORVANE_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)

add_library(orvane_defaults INTERFACE)
target_compile_features(orvane_defaults INTERFACE cxx_std_20)
# Narrow text is CP936 at run time; sources are UTF-8.
target_compile_options(orvane_defaults INTERFACE
    -finput-charset=UTF-8 -fexec-charset=GBK
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
# GCC 12 at -O3 (Release) reports -Wrestrict inside libstdc++ for "literal" + std::string, with sizes no
# string can have: GCC bug 105651, a false positive of that release. Off there alone; RelWithDebInfo
# and Debug keep the warning as an error.
if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(orvane_defaults INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(ORVANE_SANITIZE)
    target_compile_options(orvane_defaults INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(orvane_defaults INTERFACE -fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

# orvane_test(name SOURCES ... LIBS ...): one gtest binary registered with CTest, with the platform's testing
# library.
function(orvane_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE orvane_defaults ${T_LIBS} platform_testing GTest::gtest GTest::gmock
        orvane_testmain)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# orvane_bench(name SOURCES ... LIBS ...): a Google Benchmark binary, built but never run by the tests (it may
# drive windows with the platform's testing library, as the tests do).
function(orvane_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE orvane_defaults ${B_LIBS} platform_testing benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# orvane_compiled_resources(target set): links the pieces of `set` (the "pack" column of the resource
# generator's table, outside/resources/pieces.cpp) into target as its own resources, found with the
# module's handle (plat::ThisModule()).
function(orvane_compiled_resources target set)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${set}_resources.cpp)
    add_custom_command(OUTPUT ${out}
        # A build tool: what a library keeps at exit is no leak of the build.
        COMMAND ${CMAKE_COMMAND} -E env ORVANE_DISPLAY=headless ORVANE_SOUND=off ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:resgen> module
            ${set} ${out}
        DEPENDS resgen
        COMMENT "Drawing the compiled-in resources of ${target}")
    target_sources(${target} PRIVATE ${out})
endfunction()

# orvane_header_check(name DIR dir LIBS ...): every header under dir is compiled on its own, in a source of
# its own that includes nothing else, with the usage requirements of LIBS: a public header that does not
# include what it uses fails the build.
function(orvane_header_check name)
    cmake_parse_arguments(H "" "DIR" "LIBS" ${ARGN})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${H_DIR} ${H_DIR}/*.h)
    set(sources)
    foreach(header ${headers})
        string(MAKE_C_IDENTIFIER ${header} id)
        set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${name}/${id}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "#include <${header}>\n")
        list(APPEND sources ${source})
    endforeach()
    add_library(${name}_header_check OBJECT ${sources})
    target_link_libraries(${name}_header_check PRIVATE orvane_defaults ${H_LIBS})
endfunction()
