# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# so std::thread and std::mutex exist). Used for libjpeg-turbo, Qt and the
# program alike. MEAN_WINDOWS_PREFIX names the folder holding the Windows
# builds of libjpeg-turbo and Qt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# The toolchain file is read once per try_compile project too: hand the
# prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MEAN_WINDOWS_PREFIX)
if(NOT MEAN_WINDOWS_PREFIX AND DEFINED ENV{MEAN_WINDOWS_PREFIX})
    set(MEAN_WINDOWS_PREFIX $ENV{MEAN_WINDOWS_PREFIX})
endif()

# A build folder configured before against another Qt for Windows (an older
# version or recipe in the cache) forgets what it found there, and finds it
# again in this one.
if(NOT CMAKE_IN_TRY_COMPILE AND MEAN_WINDOWS_PREFIX)
    if(DEFINED CACHE{MEAN_FOUND_IN} AND NOT "$CACHE{MEAN_FOUND_IN}" STREQUAL MEAN_WINDOWS_PREFIX)
        get_property(cached DIRECTORY PROPERTY CACHE_VARIABLES)
        foreach(variable IN LISTS cached)
            get_property(value CACHE ${variable} PROPERTY VALUE)
            string(FIND "${value}" "$CACHE{MEAN_FOUND_IN}/" at)
            if(at EQUAL 0 AND NOT variable MATCHES "^(MEAN_WINDOWS_PREFIX|CMAKE_PREFIX_PATH)$")
                unset(${variable} CACHE)
            endif()
        endforeach()
    endif()
    set(MEAN_FOUND_IN ${MEAN_WINDOWS_PREFIX} CACHE INTERNAL "The Qt for Windows last configured against")
endif()

# Libraries, headers and CMake packages come from the Windows side only;
# programs (moc, rcc, nasm) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${MEAN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run on the host under Wine, in a Wine prefix of the build folder's
# own: each build folder is its own Windows desktop, with its own wineserver.
# (The generators the build runs are built for the host: cmake/Generators.cmake.)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run --prefix
    ${CMAKE_BINARY_DIR}/wineprefix)
