# The unpacked packages (WORK, from build_packages.cmake) against Debian's and the desktops'
# checkers: lintian on the .deb files (any error fails; warnings are shown in the test's
# output), desktop-file-validate and appstreamcli on the installed desktop files, and the
# library's SONAME and links as readelf and the file system show them.
#   cmake -DWORK=... -DVERSION=... -DLIBDIR=... -DAPP_ID=... -P lint_packages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(root ${WORK}/root)
file(GLOB debs ${WORK}/debs/*.deb)
execute_process(COMMAND lintian --fail-on error --display-level ">=warning" ${debs}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lintian found errors (${rc}):\n${out}\n${err}")
endif()

foreach(id ${APP_ID} ${APP_ID}.Workbench)
    expect_output("" desktop-file-validate ${root}/usr/share/applications/${id}.desktop)
    run(appstreamcli validate --no-net ${root}/usr/share/metainfo/${id}.metainfo.xml)
endforeach()

set(lib ${root}/usr/${LIBDIR})
execute_process(COMMAND readelf -d ${lib}/libquillon.so.${VERSION} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "\\(SONAME\\) +Library soname: \\[libquillon\\.so\\.0\\]")
    message(FATAL_ERROR "libquillon.so.${VERSION} has no SONAME libquillon.so.0:\n${dynamic}")
endif()
# The runtime package's link is the SONAME, the development package's the name the linker asks for.
file(READ_SYMLINK ${lib}/libquillon.so.0 target)
if(NOT target STREQUAL "libquillon.so.${VERSION}")
    message(FATAL_ERROR "libquillon.so.0 points to '${target}'")
endif()
file(READ_SYMLINK ${lib}/libquillon.so target)
if(NOT target STREQUAL "libquillon.so.0")
    message(FATAL_ERROR "libquillon.so points to '${target}'")
endif()
