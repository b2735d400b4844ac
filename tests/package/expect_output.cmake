# cmake -DPROGRAM=... -DARGUMENTS=a;b -DEXPECTED=text -P expect_output.cmake
# The program must succeed and print exactly EXPECTED on standard output: a line, or nothing at
# all when EXPECTED is empty.
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS} failed (${rc}):\n${out}\n${err}")
endif()
if(EXPECTED STREQUAL "")
    set(wanted "")
else()
    set(wanted "${EXPECTED}\n")
endif()
if(NOT out STREQUAL wanted OR NOT err STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS}\nprinted:  '${out}'\nexpected: '${wanted}'\nerrors: '${err}'")
endif()
