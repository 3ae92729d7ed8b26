# The two downloads of the Windows program (`make windows-package`): the
# runtime folder as a zip, and an installer made with NSIS. Both are made from
# one stripped install into build-windows/package/, so they ship the same files.
set(MEAN_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/${MEAN_WINDOWS_PACKAGE_NAME}.zip)
set(MEAN_WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/${MEAN_WINDOWS_PACKAGE_NAME}-setup.exe)

add_custom_target(windows_package
    COMMAND ${CMAKE_COMMAND}
            -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DNAME=${MEAN_WINDOWS_PACKAGE_NAME}
            -DZIP=${MEAN_WINDOWS_ZIP}
            -DINSTALLER=${MEAN_WINDOWS_INSTALLER}
            -DNSIS_SCRIPT=${PROJECT_SOURCE_DIR}/packaging/windows/mean.nsi
            -DVERSION=${PROJECT_VERSION}
            -DAPP_ID=${MEAN_APP_ID}
            -DPUBLISHER=${MEAN_DEVELOPERS}
            -DCOPYRIGHT=${MEAN_COPYRIGHT}
            -DICON=${PROJECT_SOURCE_DIR}/assets/mean.ico
            -P ${CMAKE_CURRENT_LIST_DIR}/MakeWindowsPackage.cmake
    BYPRODUCTS ${MEAN_WINDOWS_ZIP} ${MEAN_WINDOWS_INSTALLER}
    COMMENT "The zip and the installer of the Windows program"
    VERBATIM)
add_dependencies(windows_package mean)
