# Adds the compile and link flags that Debian builds its packages with, all
# hardening features on, as dpkg-buildflags gives them for this machine.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(mean_dpkg_buildflag name out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

mean_dpkg_buildflag(CPPFLAGS dpkg_cppflags)
mean_dpkg_buildflag(CFLAGS dpkg_cflags)
mean_dpkg_buildflag(CXXFLAGS dpkg_cxxflags)
mean_dpkg_buildflag(LDFLAGS dpkg_ldflags)

# Before the build type's own flags, so a Release build keeps its own -O level.
string(APPEND CMAKE_C_FLAGS " ${dpkg_cppflags} ${dpkg_cflags}")
string(APPEND CMAKE_CXX_FLAGS " ${dpkg_cppflags} ${dpkg_cxxflags}")
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${dpkg_ldflags}")
endforeach()
message(STATUS "Debian build flags: ${dpkg_cppflags} ${dpkg_cxxflags} ${dpkg_ldflags}")
