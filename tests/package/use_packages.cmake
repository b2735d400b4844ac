# Uses the unpacked packages (WORK/root, from build_packages.cmake) as their users would, with
# nothing installed on the machine: runs both programs from the unpacked tree against the
# unpacked library, builds the README's C example with pkg-config alone, and a C and a C++
# program with find_package(Quillon), against the development package.
#   cmake -DWORK=... -DVERSION=... -DLIBDIR=... -DREADME=... -DCONSUMER_DIR=... -DGENERATOR=...
#         -DC_COMPILER=... -DCXX_COMPILER=... -P use_packages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(root ${WORK}/root)
set(ENV{LD_LIBRARY_PATH} ${root}/usr/${LIBDIR})
set(ENV{QT_QPA_PLATFORM} offscreen)

# The programs.
expect_output("quillon-convert ${VERSION}" ${root}/usr/bin/quillon-convert --version)
expect_output("quillon ${VERSION}" ${root}/usr/bin/quillon --version)
# The worked example of the UTM forward conversion on WGS 84: latitude 45, longitude 10 lies in
# zone 32 north at 578815.303 E, 4983436.769 N.
file(WRITE ${WORK}/point.txt "45 10\n")
execute_process(COMMAND ${root}/usr/bin/quillon-convert --from gdc --to utm
    INPUT_FILE ${WORK}/point.txt RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "32N 578815.303 4983436.769\n")
    message(FATAL_ERROR "quillon-convert --from gdc --to utm of '45 10' gave (${rc}) '${out}' ${err}")
endif()

# pkg-config sees only the unpacked development package, with the scratch root as its sysroot.
set(ENV{PKG_CONFIG_LIBDIR} ${root}/usr/${LIBDIR}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${root})
set(ENV{PKG_CONFIG_ALLOW_SYSTEM_CFLAGS} 1)
set(ENV{PKG_CONFIG_ALLOW_SYSTEM_LIBS} 1)
expect_output("${VERSION}" pkg-config --modversion quillon)
execute_process(COMMAND pkg-config --cflags --libs quillon RESULT_VARIABLE rc OUTPUT_VARIABLE flags
    ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs quillon failed (${rc}): ${err}")
endif()
message(STATUS "pkg-config --cflags --libs quillon: ${flags}")
separate_arguments(flags UNIX_COMMAND "${flags}")

# The first C example of the README's "Using the library", as written there: its #include lines
# at the top of a file, the rest as the body of main. It prints what its comment says.
file(READ ${README} readme)
string(FIND "${readme}" "\n## Using the library\n" section)
if(section LESS 0)
    message(FATAL_ERROR "no section 'Using the library' in ${README}")
endif()
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "```c\n" start)
if(start LESS 0)
    message(FATAL_ERROR "no C example in ${README}")
endif()
math(EXPR start "${start} + 5")
string(SUBSTRING "${readme}" ${start} -1 rest)
string(FIND "${rest}" "```" end)
string(SUBSTRING "${rest}" 0 ${end} example)
if(NOT example MATCHES "/\\* (zone [0-9]+: [0-9.]+ [0-9.]+) \\*/")
    message(FATAL_ERROR "the README's C example has no comment with the result it prints:\n${example}")
endif()
set(printed "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "#include [^\n]+\n" includes "${example}")
string(REGEX REPLACE "#include [^\n]+\n" "" body "${example}")
string(REPLACE ";" "" includes "${includes}")
file(WRITE ${WORK}/readme_example.c
    "#include <stdio.h>\n${includes}\nint main(void) {\n${body}    return 0;\n}\n")
run(${C_COMPILER} -std=c11 -Wall -Wextra -Wpedantic -Werror ${WORK}/readme_example.c ${flags}
    -o ${WORK}/readme_example)
expect_output("${printed}" ${WORK}/readme_example)

# The CMake package: the consumer project of tests/install, pointed at the unpacked copy.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK}/consumer -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DQuillon_DIR=${root}/usr/${LIBDIR}/cmake/Quillon -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
run(${WORK}/consumer/consumer_c)
run(${WORK}/consumer/consumer_cpp)
