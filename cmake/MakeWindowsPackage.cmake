# Makes the zip and the installer of the Windows program from a fresh stripped
# install; run by the windows_package target (cmake/WindowsPackage.cmake), which
# passes BUILD_DIR, NAME, ZIP, INSTALLER, NSIS_SCRIPT, VERSION, APP_ID,
# PUBLISHER, COPYRIGHT and ICON.
find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
    message(FATAL_ERROR "makensis was not found (tools/install-deps.sh windows_package installs nsis)")
endif()

set(work ${BUILD_DIR}/package)
set(stage ${work}/${NAME})
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The zip holds the folder itself, so that unpacking it makes one folder; its
# files in order of their names.
file(REMOVE ${ZIP} ${INSTALLER})
file(GLOB_RECURSE zipped LIST_DIRECTORIES false RELATIVE ${work} ${stage}/*)
list(SORT zipped)
list(JOIN zipped "\n" zipped)
file(WRITE ${work}/zip-files.txt "${zipped}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --files-from=zip-files.txt
                WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)

# The uninstaller removes what the installer put there, file by file, and then
# each folder once it is empty; never a whole folder, which may be one the user
# chose that holds more.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${stage} ${stage}/*)
set(folders)
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${stage}/${entry})
        list(APPEND folders ${entry})
    endif()
endforeach()
# Reverse order puts each folder before the folder that holds it.
list(SORT folders ORDER DESCENDING)
set(removals "")
set(bytes 0)
foreach(file IN LISTS files)
    string(REPLACE "/" "\\" windows_path ${file})
    string(APPEND removals "Delete \"$INSTDIR\\${windows_path}\"\n")
    file(SIZE ${stage}/${file} size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_path ${folder})
    string(APPEND removals "RMDir \"$INSTDIR\\${windows_path}\"\n")
endforeach()
file(WRITE ${work}/uninstall-files.nsh ${removals})
# Add/Remove Programs shows the size in KiB; the uninstaller adds about 60.
math(EXPR kib "(${bytes} + 1023) / 1024 + 60")

# The licence page shows the text in a rich edit box, which wants CR LF.
file(READ ${stage}/LICENSE.txt licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${work}/LICENSE-page.txt "${licence}")

execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
                        -DVERSION=${VERSION} -DAPP_ID=${APP_ID} -DPUBLISHER=${PUBLISHER}
                        -DCOPYRIGHT=${COPYRIGHT}
                        -DSTAGE=${stage} -DOUTFILE=${INSTALLER} -DICON=${ICON}
                        -DUNINSTALL_FILES=${work}/uninstall-files.nsh -DSIZE_KIB=${kib}
                        -DLICENSE_PAGE=${work}/LICENSE-page.txt
                        ${NSIS_SCRIPT}
                COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${ZIP} zip_size)
file(SIZE ${INSTALLER} installer_size)
math(EXPR zip_kib "${zip_size} / 1024")
math(EXPR installer_kib "${installer_size} / 1024")
message(STATUS "${ZIP}: ${zip_kib} KiB")
message(STATUS "${INSTALLER}: ${installer_kib} KiB")
