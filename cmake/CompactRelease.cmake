# Release builds optimise the program's own code for size. Its code runs for a
# few milliseconds at start-up and in each paint, while every page of it stays
# resident for as long as the window is open; the loops that sample pictures
# are compiled for speed instead (mean_optimize_for_speed). On Linux the
# program is optimised across its translation units, calls into the shared
# libraries go straight through the GOT (all symbols are bound at start-up
# anyway), unused sections are dropped, and relative relocations are packed
# (DT_RELR) where the linker and C library know them. Measured on the window
# at start-up: about 90 kB less resident memory than -O3, with the same start-up
# and repaint times.
include(CheckIPOSupported)
include(CheckLinkerFlag)

foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELEASE "-Os -DNDEBUG")
endforeach()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
    check_linker_flag(CXX "-Wl,--gc-sections" MEAN_LINKER_GC_SECTIONS)
    if(MEAN_LINKER_GC_SECTIONS)
        add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections>)
    endif()
    if(NOT WIN32)
        check_ipo_supported(RESULT MEAN_IPO_SUPPORTED LANGUAGES C CXX)
        if(MEAN_IPO_SUPPORTED)
            set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
        endif()
        add_compile_options($<$<CONFIG:Release>:-fno-plt>)
        check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" MEAN_LINKER_PACKED_RELOCS)
        if(MEAN_LINKER_PACKED_RELOCS)
            add_link_options($<$<CONFIG:Release>:LINKER:-z,pack-relative-relocs>)
        endif()
    endif()
endif()

# Compiles `sources` (of the current directory's targets) for speed in a
# Release build. They stay out of link-time optimisation, which would compile
# them again at the link's -Os.
function(mean_optimize_for_speed)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS $<$<CONFIG:Release>:-O2>)
    if(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE)
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS $<$<CONFIG:Release>:-fno-lto>)
    endif()
endfunction()
