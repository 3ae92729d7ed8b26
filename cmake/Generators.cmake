# The generators the build runs (tools/generators) run on the build machine. A
# cross build makes them with the build machine's compiler, as a project of its
# own, so that building for Windows runs nothing under Wine. Either way they are
# the executable targets make_picture_record and make_icon_pixels.
if(NOT CMAKE_CROSSCOMPILING)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tools/generators ${CMAKE_BINARY_DIR}/generators)
    return()
endif()

include(ExternalProject)
set(mean_generators_dir ${CMAKE_BINARY_DIR}/host-generators)
set(mean_generators make_picture_record make_icon_pixels)
list(TRANSFORM mean_generators PREPEND ${mean_generators_dir}/ OUTPUT_VARIABLE mean_generator_files)
# No toolchain file is handed on: the build machine's compiler builds them.
ExternalProject_Add(host_generators
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/generators
    BINARY_DIR ${mean_generators_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    # Its own build decides whether a source changed.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${mean_generator_files})
foreach(generator IN LISTS mean_generators)
    add_executable(${generator} IMPORTED GLOBAL)
    set_target_properties(${generator} PROPERTIES IMPORTED_LOCATION ${mean_generators_dir}/${generator})
    add_dependencies(${generator} host_generators)
endforeach()
