# Independent peers used only as test oracles and benchmark baselines: GeographicLib and PROJ,
# from the distribution's packages. Debian ships GeographicLib without a package config, so the
# imported target is made here.
if(NOT TARGET GeographicLib::GeographicLib)
    find_library(GEOGRAPHICLIB_LIBRARY NAMES GeographicLib Geographic)
    find_path(GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Config.h)
    if(GEOGRAPHICLIB_LIBRARY AND GEOGRAPHICLIB_INCLUDE_DIR)
        add_library(GeographicLib::GeographicLib UNKNOWN IMPORTED)
        set_target_properties(GeographicLib::GeographicLib PROPERTIES
            IMPORTED_LOCATION ${GEOGRAPHICLIB_LIBRARY}
            INTERFACE_INCLUDE_DIRECTORIES ${GEOGRAPHICLIB_INCLUDE_DIR})
    endif()
endif()
if(NOT TARGET PROJ::proj)
    find_package(PROJ CONFIG QUIET)
endif()
