# Helpers of the package and install tests' scripts.

# run(COMMAND...): runs a command, fails the test with its output when it fails.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
endfunction()

# expect_output(EXPECTED COMMAND...): runs a command that must succeed and print exactly EXPECTED
# and a newline on standard output; with EXPECTED empty, nothing at all on either output.
function(expect_output expected)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
    endif()
    if(expected STREQUAL "")
        if(NOT out STREQUAL "" OR NOT err STREQUAL "")
            message(FATAL_ERROR "${ARGN}\nprinted: '${out}'\n'${err}'\nexpected nothing")
        endif()
    elseif(NOT out STREQUAL "${expected}\n")
        message(FATAL_ERROR "${ARGN}\nprinted:  '${out}'\nexpected: '${expected}\\n'\n${err}")
    endif()
endfunction()
