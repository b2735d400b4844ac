# Builds the Debian packages from the build tree with CPack and unpacks them into WORK/root with
# dpkg-deb -x, as a scratch root directory: nothing is installed on the machine. Checks that each
# package holds its own files and depends on the right packages.
#   cmake -DBUILD_DIR=... -DWORK=... -DVERSION=... -DPACKAGE_VERSION=... -DLIBDIR=... -DAPP_ID=... -DCPACK=...
#         -P build_packages.cmake
# VERSION is the release's (the library's file, --version), PACKAGE_VERSION the packages' (with the
# commit they were built from).
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${WORK})
run(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}/debs)

set(lib usr/${LIBDIR})
set(icons usr/share/icons/hicolor)
# Each package: its file name's start, files it must hold, and the dependencies it must declare.
set(runtime_deb libquillon0_${PACKAGE_VERSION}_)
set(runtime_files ${lib}/libquillon.so.0 ${lib}/libquillon.so.${VERSION}
    usr/share/doc/libquillon0/copyright usr/share/doc/libquillon0/changelog.gz)
set(runtime_depends "libc6 (")
set(development_deb libquillon-dev_${PACKAGE_VERSION}_)
set(development_files ${lib}/libquillon.so usr/include/quillon/quillon.h usr/include/quillon/version.h
    ${lib}/pkgconfig/quillon.pc ${lib}/cmake/Quillon/QuillonConfig.cmake ${lib}/cmake/Quillon/QuillonTargets.cmake
    usr/share/doc/libquillon-dev/copyright)
set(development_depends "libquillon0 (= ${PACKAGE_VERSION})")
set(tools_deb quillon_${PACKAGE_VERSION}_)
set(tools_files usr/bin/quillon usr/bin/quillon-convert usr/bin/quillon-workbench
    usr/share/man/man1/quillon.1.gz usr/share/man/man1/quillon-convert.1.gz
    usr/share/man/man1/quillon-workbench.1.gz
    usr/share/applications/${APP_ID}.desktop usr/share/metainfo/${APP_ID}.metainfo.xml
    ${icons}/scalable/apps/${APP_ID}.svg usr/share/doc/quillon/copyright
    usr/share/applications/${APP_ID}.Workbench.desktop usr/share/metainfo/${APP_ID}.Workbench.metainfo.xml
    ${icons}/scalable/apps/${APP_ID}.Workbench.svg)
set(tools_depends "libquillon0 (= ${PACKAGE_VERSION})" "libqt6widgets6 (")
set(sizes 16 32 48 64 128 256)
foreach(size ${sizes})
    list(APPEND tools_files ${icons}/${size}x${size}/apps/${APP_ID}.png
        ${icons}/${size}x${size}/apps/${APP_ID}.Workbench.png)
endforeach()
# Files that belong to another package and must not be here.
set(runtime_absent ${lib}/libquillon.so usr/include/quillon/quillon.h usr/bin/quillon-convert)
set(development_absent ${lib}/libquillon.so.0 usr/bin/quillon)
set(tools_absent ${lib}/libquillon.so.0 usr/include/quillon/quillon.h)

file(GLOB debs ${WORK}/debs/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 3)
    message(FATAL_ERROR "expected three packages in ${WORK}/debs, found: ${debs}")
endif()
foreach(package runtime development tools)
    file(GLOB deb ${WORK}/debs/${${package}_deb}*.deb)
    if(NOT deb)
        message(FATAL_ERROR "no package ${${package}_deb}*.deb among ${debs}")
    endif()
    set(unpacked ${WORK}/${package})
    run(dpkg-deb -x ${deb} ${unpacked})
    run(dpkg-deb -x ${deb} ${WORK}/root)
    foreach(file ${${package}_files})
        if(NOT EXISTS ${unpacked}/${file} AND NOT IS_SYMLINK ${unpacked}/${file})
            message(FATAL_ERROR "${deb} lacks /${file}")
        endif()
    endforeach()
    foreach(file ${${package}_absent})
        if(EXISTS ${unpacked}/${file} OR IS_SYMLINK ${unpacked}/${file})
            message(FATAL_ERROR "${deb} holds /${file}, which belongs to another package")
        endif()
    endforeach()
    execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
    foreach(wanted ${${package}_depends})
        string(FIND "${depends}" "${wanted}" at)
        if(at LESS 0)
            message(FATAL_ERROR "${deb} depends on '${depends}', without '${wanted}'")
        endif()
    endforeach()
    message(STATUS "${deb}\n  Depends: ${depends}")
endforeach()

# The icons are the sizes their folders say: a PNG's width and height are the big-endian words
# at bytes 16 and 20.
foreach(size ${sizes})
    file(READ ${WORK}/root/${icons}/${size}x${size}/apps/${APP_ID}.png header OFFSET 16 LIMIT 8 HEX)
    math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING ${expected} 2 -1 digits)
    string(LENGTH ${digits} n)
    math(EXPR pad "8 - ${n}")
    string(REPEAT 0 ${pad} zeros)
    if(NOT header STREQUAL "${zeros}${digits}${zeros}${digits}")
        message(FATAL_ERROR "the ${size}x${size} icon's PNG header reads ${header}")
    endif()
endforeach()
