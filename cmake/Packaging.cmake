# Debian packages through CPack, one per install component:
#   runtime     -> libquillon0     the shared object libquillon.so.0.x.y and its SONAME link
#   development -> libquillon-dev  headers, libquillon.so, the CMake package and quillon.pc
#   tools       -> quillon         quillon, quillon-workbench and quillon-convert, manual pages, desktop entries, icons
# Built by `cmake --build build --target package` or scripts/build-packages. Every package
# installs under /usr, whatever prefix the build tree was configured with.

set(QUILLON_MAINTAINER "Orvane Research <info@orvane.example>")

# The packages' version: the release's, and from a git checkout the commits it counts and the one
# it was built from (0.1.0+git214.6edc9b5), so that each later commit's packages install over an
# earlier build's (dpkg orders git214 after git45). The build is configured again when HEAD moves.
# Builds of one commit share a version: commit before building packages to install over them.
set(QUILLON_PACKAGE_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE commits_rc ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE commit_rc ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_dir_rc ERROR_QUIET)
    if(commits_rc EQUAL 0 AND commit_rc EQUAL 0 AND commits MATCHES "^[0-9]+$" AND commit MATCHES "^[0-9a-f]+$")
        set(QUILLON_PACKAGE_VERSION "${PROJECT_VERSION}+git${commits}.${commit}")
        if(git_dir_rc EQUAL 0 AND EXISTS "${git_dir}/logs/HEAD")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
        endif()
    endif()
endif()
set(QUILLON_HOMEPAGE "https://www.orvane.example/quillon")
set(QUILLON_DEB_NAME_runtime libquillon${PROJECT_VERSION_MAJOR})
set(QUILLON_DEB_NAME_development libquillon-dev)
set(QUILLON_DEB_NAME_tools quillon)

# Debian wants a copyright file and a compressed changelog in /usr/share/doc/PACKAGE of every
# package. The changelog's date is the release date, at noon UTC, with its day of the week
# (Sakamoto's method; 0 is Sunday).
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_ok "${QUILLON_RELEASE_DATE}")
if(NOT date_ok)
    message(FATAL_ERROR "QUILLON_RELEASE_DATE must read YYYY-MM-DD, not '${QUILLON_RELEASE_DATE}'")
endif()
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
set(day ${CMAKE_MATCH_3})
string(REGEX REPLACE "^0" "" month ${month})
string(REGEX REPLACE "^0" "" day ${day})
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR month_index "${month} - 1")
list(GET month_offsets ${month_index} offset)
set(y ${year})
if(month LESS 3)
    math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekday_names ${weekday} weekday_name)
list(GET month_names ${month_index} month_name)
set(QUILLON_CHANGELOG_DATE "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_BINARY_DIR}/debian/changelog
            ${PROJECT_BINARY_DIR}/debian/changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
foreach(component runtime development tools)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QUILLON_DEB_NAME_${component}} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "Orvane Research")
set(CPACK_PACKAGE_CONTACT "${QUILLON_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${QUILLON_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUILLON_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
# Install with DESTDIR under the packaging prefix, so that what the install writes (quillon.pc)
# names /usr and not CPack's staging directory.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
# The tools component will also hold the Python module.
set(CPACK_COMPONENTS_ALL runtime development tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLON_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE quillon)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies on system libraries from dpkg-shlibdeps; libquillon.so.0 itself is found in the
# build tree, and the packages that need it name it below with its exact version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(same_library "${QUILLON_DEB_NAME_runtime} (= ${QUILLON_PACKAGE_VERSION})")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QUILLON_DEB_NAME_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The EGM96 geoid grid that heights above mean sea level are computed with (egm96_15.gtx), which
# the library reads at run time from /usr/share/proj.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "proj-data")
# A shlibs file, so that packages built against this one depend on it, and the trigger that
# refreshes the loader's cache (CPack also writes postinst and postrm scripts that run ldconfig).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "coordinate and measurement conversion library
Quillon converts coordinates between geodetic, geocentric, Transverse
Mercator, UTM, Lambert Conformal Conic and Polar Stereographic systems on
191 horizontal datums, and lengths, angles and colour models, through a C
interface, and between datums through WGS 84 by their published shifts,
with heights between the ellipsoid and mean sea level (EGM96).
.
This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${QUILLON_DEB_NAME_development})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${same_library}")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "coordinate and measurement conversion library (development files)
Quillon converts coordinates between geodetic, geocentric, Transverse
Mercator, UTM, Lambert Conformal Conic and Polar Stereographic systems on
191 horizontal datums, and lengths, angles and colour models, through a C
interface.
.
This package holds the C headers, the CMake package (find_package(Quillon))
and the pkg-config file (quillon.pc) for building programs with the library.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${QUILLON_DEB_NAME_tools})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${same_library}")
if(QUILLON_BUILD_PYTHON)
    # The Python module is built for this one Python version's interpreter, and imports numpy.
    set(python_this "${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}")
    math(EXPR python_after "${Python_VERSION_MINOR} + 1")
    string(APPEND CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
        ", python3 (>= ${python_this}), python3 (<< ${Python_VERSION_MAJOR}.${python_after}), python3-numpy")
endif()
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "coordinate and measurement converters for the desktop and the command line
Quillon converts coordinates and measurements for people who prepare
mapping and simulation data.
.
 * quillon: desktop converters of latitude, longitude and elevation to and
   from UTM with the grid reference, of lengths, angles and colour models;
 * quillon-convert: a streaming converter for files of points between
   geodetic, geocentric, UTM, MGRS, Transverse Mercator, Lambert Conformal
   Conic and Polar Stereographic coordinates;
 * the Python module quillon: the same conversions over numpy arrays.")

include(CPack)
