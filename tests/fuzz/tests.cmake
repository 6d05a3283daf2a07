# The libFuzzer targets over the equation reader and ROWFORM's MPS readers.
# libFuzzer needs clang while the project may be built with g++, so clang++
# compiles the targets' sources itself into an archive; each link takes only
# the objects its harness needs.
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
     ${CMAKE_SOURCE_DIR}/engine/problem_store.cpp ${CMAKE_SOURCE_DIR}/engine/exact_problem.cpp
     ${CMAKE_SOURCE_DIR}/dialog/help_texts.cpp
     ${CMAKE_SOURCE_DIR}/rowform/mps_reader.cpp ${CMAKE_SOURCE_DIR}/rowform/common_mps_reader.cpp
     ${CMAKE_SOURCE_DIR}/rowform/common_mps_conversion.cpp
     ${CMAKE_SOURCE_DIR}/rowform/equation_writer.cpp
     ${CMAKE_SOURCE_DIR}/rowform/solver_troubles.cpp)

# Coverage guides the fuzzers through the readers and the text they are built
# on; the test console is only checked for faults, which keeps the runs fast.
set(fuzz_guided equation_reader equation_format row_grammar problem_store exact_problem
                help_texts numbers short_text text_files mps_reader common_mps_reader
                common_mps_conversion equation_writer solver_troubles decimal_number number_text
                typed_decimal)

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
# One target makes the archive: were each fuzz target to make it, a parallel
# build would run the rule twice at once and the two would spoil each other.
add_custom_target(pv_fuzz_archive DEPENDS ${fuzz_archive})

# A target from its harness; every test pass runs it briefly. New corpus
# entries land in the build tree, the seeds under data/ stay as they are.
function(pv_fuzz_target name test seeds)
    set(harness ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.cpp)
    set(binary ${fuzz_dir}/${name})
    add_custom_command(
        OUTPUT ${binary}
        COMMAND ${PV_CLANGXX} ${fuzz_flags} -fsanitize=fuzzer,address,undefined
                -MD -MF ${binary}.d ${harness} ${fuzz_archive} -lgmpxx -lgmp -o ${binary}
        DEPENDS ${harness} ${fuzz_archive}
        DEPFILE ${binary}.d
        COMMENT "Linking the ${name} target"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${binary})
    add_dependencies(${name} pv_fuzz_archive)
    file(MAKE_DIRECTORY ${fuzz_dir}/${name}_corpus)
    add_test(NAME ${test}
             COMMAND ${binary} -runs=20000 -max_total_time=20 -max_len=20000 -timeout=10
                     ${fuzz_dir}/${name}_corpus ${seeds})
    set_tests_properties(${test} PROPERTIES TIMEOUT 180)
endfunction()

pv_fuzz_target(equation_reader_fuzz fuzz_equation_reader ${CMAKE_CURRENT_LIST_DIR}/../data/reader)
pv_fuzz_target(mps_reader_fuzz fuzz_mps_reader ${CMAKE_CURRENT_LIST_DIR}/../data/mps)
