# Builds one layer probe; BUILDS=yes wants success, BUILDS=no wants the
# compiler to say it cannot find the header (any other failure is a fault of
# the probe, not a layer holding).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(BUILDS STREQUAL "yes")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${TARGET} should build and did not:\n${out}")
    endif()
elseif(rc EQUAL 0)
    message(FATAL_ERROR "${TARGET} built: a header above its layer was reachable")
elseif(NOT out MATCHES "No such file or directory|file not found")
    message(FATAL_ERROR "${TARGET} failed for another reason:\n${out}")
endif()
