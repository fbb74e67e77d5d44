# Debian packages: `cmake --build BUILD --target package` (scripts/package
# configures a build for it) makes webloom_VERSION_amd64.deb and a run-time and
# a -dev package for each component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME webloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Korvane)
set(CPACK_PACKAGE_CONTACT "Webloom maintainers <webloom@korvane.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL webloom SoftButton SoftButton-dev Reelbox Reelbox-dev Portsens Portsens-dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The Designer plugins in the -dev packages link the library of their run-time
# package, which dpkg-shlibdeps finds only in CPack's staging folders.
foreach(component SoftButton Reelbox Portsens)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
        "${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/webloom-${PROJECT_VERSION}-Linux/${component}/usr/${CMAKE_INSTALL_LIBDIR}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://webloom.korvane.example/)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# component: package name, section, summary, description; the -dev packages
# depend on their library at the same version.
function(webloom_deb component package section summary description)
    string(TOUPPER ${component} c)
    set(CPACK_DEBIAN_${c}_PACKAGE_NAME ${package} PARENT_SCOPE)
    set(CPACK_DEBIAN_${c}_PACKAGE_SECTION ${section} PARENT_SCOPE)
    set(CPACK_COMPONENT_${c}_DESCRIPTION "${summary}\n${description}" PARENT_SCOPE)
endfunction()

webloom_deb(webloom webloom web "shop web site builder that needs no HTML"
    "Webloom makes the pages of a small shop's web site from ready-made page\nstyles: you type straight into the page, add products with their pictures\nand prices, and publish the site to your web host by FTP or SFTP.")
set(CPACK_DEBIAN_WEBLOOM_PACKAGE_RECOMMENDS "xdg-utils")

webloom_deb(SoftButton libqorsoftbutton1 libs "picture button widget for Qt programs"
    "QORSoftButton is a push button drawn from pictures, one for each of its\nstates. This package holds the shared library.")
webloom_deb(SoftButton-dev libqorsoftbutton-dev libdevel "picture button widget for Qt programs - development files"
    "QORSoftButton is a push button drawn from pictures, one for each of its\nstates. This package holds the headers, the CMake package, the pkg-config\nfile and the Qt Designer plugin.")
set(CPACK_DEBIAN_SOFTBUTTON-DEV_PACKAGE_DEPENDS "libqorsoftbutton1 (= ${CPACK_PACKAGE_VERSION}), qt6-base-dev")

webloom_deb(Reelbox libreelbox1 libs "video clip player widget for Qt programs"
    "Reelbox plays a video clip inside a Qt widget. This package holds the\nshared library.")
webloom_deb(Reelbox-dev libreelbox-dev libdevel "video clip player widget for Qt programs - development files"
    "Reelbox plays a video clip inside a Qt widget. This package holds the\nheader, the CMake package, the pkg-config file and the Qt Designer plugin.")
set(CPACK_DEBIAN_REELBOX-DEV_PACKAGE_DEPENDS "libreelbox1 (= ${CPACK_PACKAGE_VERSION}), qt6-base-dev")

webloom_deb(Portsens libportsens1 libs "library and command that list the system's modems"
    "Portsens asks the system's modem service on the D-Bus system bus which\nmodems there are. This package holds the shared library and the portsens\ncommand.")
webloom_deb(Portsens-dev libportsens-dev libdevel "library that lists the system's modems - development files"
    "Portsens asks the system's modem service on the D-Bus system bus which\nmodems there are. This package holds the header, the CMake package and the\npkg-config file.")
set(CPACK_DEBIAN_PORTSENS-DEV_PACKAGE_DEPENDS "libportsens1 (= ${CPACK_PACKAGE_VERSION}), qt6-base-dev")

# Run-time libraries: the ldconfig trigger (as Debian asks) in place of the
# ldconfig calls CPack would write into the maintainer scripts.
foreach(component SOFTBUTTON REELBOX PORTSENS)
    set(CPACK_DEBIAN_${component}_PACKAGE_CONTROL_EXTRA
        ${CMAKE_SOURCE_DIR}/cmake/deb/triggers ${CMAKE_SOURCE_DIR}/cmake/deb/postinst
        ${CMAKE_SOURCE_DIR}/cmake/deb/postrm)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
