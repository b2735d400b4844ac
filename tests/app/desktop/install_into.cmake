# Installs the build tree into an empty prefix, as a user would install the program, and checks
# that the desktop programs are there. The desktop tests then run that copy, not the build tree's.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_into.cmake
foreach(var BUILD_DIR PREFIX)
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${PREFIX} failed (${rc}):\n${out}\n${err}")
endif()
foreach(program quillon quillon-workbench)
    if(NOT EXISTS ${PREFIX}/bin/${program})
        message(FATAL_ERROR "the install put no bin/${program} in ${PREFIX}")
    endif()
endforeach()
