# The runtime folder a Windows user gets, in the zip and from the installer:
# mean.exe with the DLLs, plugins and translations cmake/WindowsDeploy.cmake
# names, the project's licence, and the notices and licence texts of everything
# else it ships. `cmake --install build-windows` writes it to
# build-windows/mean-<version>-win64 unless given a prefix.
set(MEAN_WINDOWS_PACKAGE_NAME mean-${PROJECT_VERSION}-win64)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/${MEAN_WINDOWS_PACKAGE_NAME}
        CACHE PATH "Where `cmake --install` puts the Windows runtime folder" FORCE)
endif()

install(TARGETS mean RUNTIME DESTINATION .)
foreach(file IN LISTS MEAN_WINDOWS_PROGRAM_DLLS MEAN_WINDOWS_PROGRAM_PLUGINS)
    get_filename_component(folder ${file} DIRECTORY)
    install(FILES ${CMAKE_BINARY_DIR}/${file} DESTINATION ./${folder})
endforeach()
install(FILES ${MEAN_WINDOWS_TRANSLATIONS} DESTINATION translations)

# The versions the notices name are those of the Debian packages the DLLs,
# libjpeg-turbo and the runtime were built from.
function(mean_debian_version package field out)
    execute_process(COMMAND dpkg-query -W -f=\${${field}} ${package}
                    OUTPUT_VARIABLE version RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR version STREQUAL "")
        message(FATAL_ERROR "The version of the Debian package ${package} is unknown")
    endif()
    set(${out} ${version} PARENT_SCOPE)
    # As snapshot.debian.org spells it in an address.
    string(REPLACE ":" "%3A" url ${version})
    string(REPLACE "+" "%2B" url ${url})
    set(${out}_URL ${url} PARENT_SCOPE)
endfunction()

mean_debian_version(libqt6core6 source:Version MEAN_QT_DEBIAN_VERSION)
mean_debian_version(qt6-translations-l10n source:Version MEAN_QT_TRANSLATIONS_DEBIAN_VERSION)
mean_debian_version(libjpeg62-turbo-dev source:Version MEAN_JPEG_DEBIAN_VERSION)
mean_debian_version(mingw-w64-x86-64-dev source:Version MEAN_MINGW_DEBIAN_VERSION)
mean_debian_version(gcc-mingw-w64-x86-64-posix-runtime source:Version MEAN_GCC_MINGW_DEBIAN_VERSION)
# gcc-mingw-w64's binaries carry the version of the gcc-N source they build,
# then +<its own version>.
mean_debian_version(gcc-mingw-w64-x86-64-posix-runtime Version gcc_binary_version)
string(FIND ${gcc_binary_version} "+${MEAN_GCC_MINGW_DEBIAN_VERSION}" suffix)
string(SUBSTRING ${gcc_binary_version} 0 ${suffix} gcc_source_version)
string(REPLACE "+" "%2B" MEAN_GCC_DEBIAN_VERSION_URL ${gcc_source_version})
set(MEAN_GCC_DEBIAN_VERSION ${gcc_source_version})
string(REGEX REPLACE "-.*" "" MEAN_GCC_VERSION ${gcc_source_version})
string(REGEX REPLACE "\\..*" "" MEAN_GCC_MAJOR_VERSION ${MEAN_GCC_VERSION})
string(REGEX REPLACE "^[0-9]+:|-[^-]*$" "" MEAN_JPEG_VERSION ${MEAN_JPEG_DEBIAN_VERSION})
string(REGEX REPLACE "-[^-]*$" "" MEAN_MINGW_VERSION ${MEAN_MINGW_DEBIAN_VERSION})
set(MEAN_QT_VERSION ${Qt6_VERSION})
string(REGEX REPLACE "\\.[0-9]+$" "" MEAN_QT_MINOR_VERSION ${Qt6_VERSION})

set(notices ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt.in ${notices} @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${notices} DESTINATION .)

# The licence texts, as the Debian packages on the build machine carry them
# (a .txt name, so that a double click opens them on Windows), and the scripts
# that built Qt from its source, which the LGPL counts as part of that source.
set(windows_licences
    "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3|GPL-3.txt"
    "/usr/share/doc/libqt6core6/copyright|Qt.txt"
    "/usr/share/doc/qt6-translations-l10n/copyright|Qt-translations.txt"
    "/usr/share/doc/gcc-mingw-w64-base/copyright|GCC.txt"
    "/usr/share/doc/mingw-w64-x86-64-dev/copyright|MinGW-w64.txt"
    "${PROJECT_SOURCE_DIR}/packaging/windows/licenses/libjpeg-turbo-LICENSE.md|libjpeg-turbo-LICENSE.md.txt"
    "${PROJECT_SOURCE_DIR}/packaging/windows/licenses/libjpeg-turbo-README.ijg|libjpeg-turbo-README.ijg.txt"
    "${PROJECT_SOURCE_DIR}/tools/windows/build-deps.sh|build-deps.sh"
    "${PROJECT_SOURCE_DIR}/tools/windows/mingw-w64-x86_64.cmake|mingw-w64-x86_64.cmake")
foreach(pair IN LISTS windows_licences)
    string(REPLACE "|" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 name)
    if(NOT EXISTS ${source})
        message(FATAL_ERROR "The licence text ${source} is missing")
    endif()
    install(FILES ${source} DESTINATION licenses RENAME ${name})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
