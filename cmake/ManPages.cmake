# quillon_install_man_page(PAGE COMPONENT component): installs the manual page PAGE (a path
# relative to the calling directory, e.g. quillon-convert.1) compressed, as Debian wants it:
# gzip -9 without a name or a time stamp in the header, so the same page gives the same bytes.
function(quillon_install_man_page page)
    cmake_parse_arguments(M "" "COMPONENT" "" ${ARGN})
    get_filename_component(name ${page} NAME)
    string(REGEX MATCH "[0-9]$" section ${name})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${compressed}
        DEPENDS ${source}
        COMMENT "Compressing the manual page ${name}"
        VERBATIM)
    add_custom_target(man_${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${M_COMPONENT})
endfunction()
