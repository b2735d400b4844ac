# quillon.pc, so that `pkg-config --cflags --libs quillon` builds a C program without CMake.
#
# The prefix is written when the file is installed, not when the build is configured: the same
# build tree installs into any `cmake --install --prefix` and into /usr for the Debian packages,
# and the file must name the directory it was installed under.

# Installed directories relative to the prefix, or as given when absolute.
foreach(kind LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
        set(QUILLON_PC_${kind} "${CMAKE_INSTALL_${kind}}")
    else()
        set(QUILLON_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
    endif()
endforeach()
# A static library brings its own dependencies to the consumer's link; a shared object has them
# recorded in itself.
if(QUILLON_SHARED)
    set(QUILLON_PC_PRIVATE "Libs.private: -lm")
else()
    set(QUILLON_PC_PRIVATE "Requires.private: libhwy\nLibs.private: -lstdc++ -lm")
endif()
# Everything now but the prefix, which stays the placeholder @QUILLON_PC_PREFIX@ until install.
set(QUILLON_PC_PREFIX "@QUILLON_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillon.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/quillon.pc.in @ONLY)

# Written first into a folder of its own per destination, since several installs of one build
# tree (the tests', CPack's) may run at once.
install(CODE "
    set(QUILLON_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(made \"${PROJECT_BINARY_DIR}/pkgconfig/\${destination}/quillon.pc\")
    configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/quillon.pc.in\" \"\${made}\" @ONLY)
    file(INSTALL \"\${made}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
" COMPONENT development)
