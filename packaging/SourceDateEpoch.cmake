# Read by cpack each time it makes a package. The package's files carry the
# time of the last commit, not the time they were built or staged, so the same
# build gives the same package, byte for byte: CPack's DEB generator takes the
# time from SOURCE_DATE_EPOCH, as reproducible builds define it. A time the
# caller gives wins; outside a git checkout the files keep their own times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_MEAN_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
    endif()
endif()
