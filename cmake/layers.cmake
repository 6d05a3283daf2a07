# A layer is a static library built from the folder of its name. It sees its
# own headers and those of the layers it uses, nothing else: each layer's
# headers are reached through a folder of their own in the build tree, so an
# include of a layer not named below does not compile, and neither does a loop.
function(pv_layer name)
    cmake_parse_arguments(LAYER "" "" "USES;LIBRARIES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${name}/main.cpp)
    add_library(pv_${name} STATIC ${sources})
    set(view ${CMAKE_BINARY_DIR}/layers/${name})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${name} ${view}/${name} SYMBOLIC)
    target_include_directories(pv_${name} PUBLIC ${view})
    set(uses "")
    foreach(layer ${LAYER_USES})
        list(APPEND uses pv_${layer})
    endforeach()
    target_link_libraries(pv_${name} PUBLIC ${uses} ${LAYER_LIBRARIES})
endfunction()

# Both programs run once per problem: loading and linking shared libraries
# costs more than a small solve, and their pages count against the memory a
# run takes. The programs carry the C and C++ runtimes inside (still position
# independent), and only the pages a run uses are loaded.
function(pv_program target)
    if(NOT PV_SANITIZE)
        target_link_options(${target} PRIVATE -static-pie)
    endif()
endfunction()
