# Runs PROGRAM with no display in its environment; passes when it exits non-zero and says why.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAM}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 60)
if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "expected a failure status without a display, got '${status}'")
endif()
# NAME: the program's name at the start of its message (quillon unless given).
if(NOT NAME)
    set(NAME quillon)
endif()
if(NOT err MATCHES "${NAME}: no display available")
    message(FATAL_ERROR "expected the reason on standard error, got: ${err}")
endif()
