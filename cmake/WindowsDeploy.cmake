# What the Windows build needs beside its executables to run on Windows: the Qt
# DLLs and plugins and the compiler's runtime DLLs, named once here. The build
# folder gets stripped copies, next to all executables, so that the program and
# the tests run from it; cmake/WindowsInstall.cmake installs the program's share
# of the same copies into the runtime folder that the zip and the installer ship.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(mean_qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(mean_qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(mean_windows_runtime_names libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
set(mean_windows_runtime)
foreach(library IN LISTS mean_windows_runtime_names)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler's ${library} was not found")
    endif()
    list(APPEND mean_windows_runtime ${path})
endforeach()

# The program: Qt Core, Gui and Widgets, the windows platform plugin and the
# compiler's runtime. Paths are relative to the folder of mean.exe.
set(MEAN_WINDOWS_PROGRAM_DLLS Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll ${mean_windows_runtime_names})
set(MEAN_WINDOWS_PROGRAM_PLUGINS platforms/qwindows.dll)
# The tests add Qt Test and Qt's ICO and JPEG readers, which check the assets.
set(mean_windows_test_dlls Qt6Test.dll)
set(mean_windows_test_plugins imageformats/qico.dll imageformats/qjpeg.dll)

file(COPY ${mean_windows_runtime} DESTINATION ${CMAKE_BINARY_DIR})
foreach(dll IN LISTS MEAN_WINDOWS_PROGRAM_DLLS mean_windows_test_dlls)
    if(NOT dll IN_LIST mean_windows_runtime_names)
        file(COPY ${mean_qt_bin}/${dll} DESTINATION ${CMAKE_BINARY_DIR})
    endif()
endforeach()
foreach(plugin IN LISTS MEAN_WINDOWS_PROGRAM_PLUGINS mean_windows_test_plugins)
    get_filename_component(folder ${plugin} DIRECTORY)
    file(COPY ${mean_qt_plugins}/${plugin} DESTINATION ${CMAKE_BINARY_DIR}/${folder})
endforeach()

# Qt's own texts (the edit boxes' menu, the standard buttons) in the user's
# language: the same release's translations, from Debian's qt6-translations-l10n.
# Qt looks for them in translations/ beside its DLLs.
file(GLOB MEAN_WINDOWS_TRANSLATIONS /usr/share/qt6/translations/qtbase_*.qm)
if(NOT MEAN_WINDOWS_TRANSLATIONS)
    message(FATAL_ERROR "Qt's translations were not found (install qt6-translations-l10n)")
endif()
file(COPY ${MEAN_WINDOWS_TRANSLATIONS} DESTINATION ${CMAKE_BINARY_DIR}/translations)

# The DLLs as built carry their symbols and debugging sections (libstdc++ alone
# is 24 MB); the copies beside the program need none of that.
foreach(dll IN LISTS MEAN_WINDOWS_PROGRAM_DLLS MEAN_WINDOWS_PROGRAM_PLUGINS
                    mean_windows_test_dlls mean_windows_test_plugins)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded ${CMAKE_BINARY_DIR}/${dll}
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "Could not strip ${dll}")
    endif()
endforeach()
