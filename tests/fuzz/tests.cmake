# The libFuzzer target over the equation reader. libFuzzer needs clang while the
# project may be built with g++, so clang++ compiles the target's sources itself
# into an archive; the link takes only the objects the reader needs.
if(NOT PV_FUZZ)
    return()
endif()
find_program(PV_CLANGXX NAMES clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15
                              clang++-14)
if(NOT PV_CLANGXX)
    message(STATUS "PV_FUZZ: no clang++ found, the fuzz target is not built")
    return()
endif()

set(fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
set(fuzz_flags -std=c++20 -g -O1 -ffp-contract=off -fno-sanitize-recover=undefined
               -I${CMAKE_SOURCE_DIR})
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/common/*.cpp
     ${CMAKE_SOURCE_DIR}/console/*.cpp ${CMAKE_SOURCE_DIR}/format/*.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
list(FILTER fuzz_sources EXCLUDE REGEX "terminal_console\\.cpp$")
list(APPEND fuzz_sources ${CMAKE_SOURCE_DIR}/dialog/equation_reader.cpp
     ${CMAKE_SOURCE_DIR}/engine/problem_store.cpp ${CMAKE_SOURCE_DIR}/dialog/help_texts.cpp)

# Coverage guides the fuzzer through the reader and the text it is built on;
# the test console is only checked for faults, which keeps the runs fast.
set(fuzz_guided equation_reader equation_format row_grammar problem_store help_texts numbers
                short_text text_files)

set(fuzz_objects "")
foreach(source ${fuzz_sources})
    get_filename_component(folder ${source} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    get_filename_component(name ${source} NAME_WE)
    set(object ${fuzz_dir}/${folder}_${name}.o)
    if(name IN_LIST fuzz_guided)
        set(sanitizers -fsanitize=fuzzer-no-link,address,undefined)
    else()
        set(sanitizers -fsanitize=address,undefined)
    endif()
    add_custom_command(
        OUTPUT ${object}
        COMMAND ${PV_CLANGXX} ${fuzz_flags} ${sanitizers} -MD -MF ${object}.d -c ${source}
                -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "Compiling ${folder}/${name}.cpp for the fuzz target"
        VERBATIM)
    list(APPEND fuzz_objects ${object})
endforeach()

set(fuzz_archive ${fuzz_dir}/libpv_fuzz.a)
add_custom_command(
    OUTPUT ${fuzz_archive}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${fuzz_archive}
    COMMAND ${CMAKE_AR} qcs ${fuzz_archive} ${fuzz_objects}
    DEPENDS ${fuzz_objects}
    VERBATIM)

set(fuzz_harness ${CMAKE_CURRENT_LIST_DIR}/equation_reader_fuzz.cpp)
set(fuzz_binary ${fuzz_dir}/equation_reader_fuzz)
add_custom_command(
    OUTPUT ${fuzz_binary}
    COMMAND ${PV_CLANGXX} ${fuzz_flags} -fsanitize=fuzzer,address,undefined
            -MD -MF ${fuzz_binary}.d ${fuzz_harness} ${fuzz_archive} -o ${fuzz_binary}
    DEPENDS ${fuzz_harness} ${fuzz_archive}
    DEPFILE ${fuzz_binary}.d
    COMMENT "Linking the equation reader fuzz target"
    VERBATIM)
add_custom_target(equation_reader_fuzz ALL DEPENDS ${fuzz_binary})

# A short run for every test pass; new corpus entries land in the build tree,
# the seeds under data/reader stay as they are.
file(MAKE_DIRECTORY ${fuzz_dir}/corpus)
add_test(NAME fuzz_equation_reader
         COMMAND ${fuzz_binary} -runs=20000 -max_total_time=20 -max_len=20000 -timeout=10
                 ${fuzz_dir}/corpus ${CMAKE_CURRENT_LIST_DIR}/../data/reader)
set_tests_properties(fuzz_equation_reader PROPERTIES TIMEOUT 180)
