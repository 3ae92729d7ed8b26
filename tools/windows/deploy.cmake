# What the Windows build needs beside its executables to run on Windows as it
# is: the Qt DLLs and plugins it uses and the compiler's runtime DLLs. All
# executables go to the top of the build folder, next to them, so that the
# folder can be copied to a Windows machine and run from there.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(mean_qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(mean_qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(mean_windows_runtime)
foreach(library IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler's ${library} was not found")
    endif()
    list(APPEND mean_windows_runtime ${path})
endforeach()

# The program: Qt Core, Gui and Widgets and the windows platform plugin. The
# tests add Qt Test and Qt's ICO and JPEG readers, which check the assets.
file(COPY ${mean_windows_runtime} ${mean_qt_bin}/Qt6Core.dll ${mean_qt_bin}/Qt6Gui.dll
          ${mean_qt_bin}/Qt6Widgets.dll ${mean_qt_bin}/Qt6Test.dll
     DESTINATION ${CMAKE_BINARY_DIR})
file(COPY ${mean_qt_plugins}/platforms/qwindows.dll
     DESTINATION ${CMAKE_BINARY_DIR}/platforms)
file(COPY ${mean_qt_plugins}/imageformats/qico.dll ${mean_qt_plugins}/imageformats/qjpeg.dll
     DESTINATION ${CMAKE_BINARY_DIR}/imageformats)
# Qt's own texts (the edit boxes' menu, the standard buttons) in the user's
# language: the same release's translations, from Debian's qt6-translations-l10n
# where it is installed. Qt looks for them in translations/ beside its DLLs.
file(GLOB mean_qt_translations /usr/share/qt6/translations/qtbase_*.qm)
if(mean_qt_translations)
    file(COPY ${mean_qt_translations} DESTINATION ${CMAKE_BINARY_DIR}/translations)
endif()

# The DLLs as built carry their symbols and debugging sections (libstdc++ alone
# is 24 MB); the copies beside the program need none of that.
file(GLOB_RECURSE mean_deployed_dlls ${CMAKE_BINARY_DIR}/*.dll)
foreach(dll IN LISTS mean_deployed_dlls)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded ${dll} RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "Could not strip ${dll}")
    endif()
endforeach()
