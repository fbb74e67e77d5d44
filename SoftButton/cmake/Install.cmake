# cmake --install: the library in the SoftButton component; its headers, CMake
# package and pkg-config files and the Designer plugin in SoftButton-dev.
include(CMakePackageConfigHelpers)

set(softbutton_cmake_dir "${CMAKE_INSTALL_LIBDIR}/cmake/QORSoftButton")
set(softbutton_pkgconfig_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

install(TARGETS QORSoftButton EXPORT QORSoftButtonTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT SoftButton
        NAMELINK_COMPONENT SoftButton-dev
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/QORSoftButton COMPONENT SoftButton-dev
)
install(TARGETS QORSoftButtonPlugin
    LIBRARY DESTINATION ${SOFTBUTTON_INSTALL_PLUGIN_DIR} COMPONENT SoftButton-dev
)
install(EXPORT QORSoftButtonTargets
    NAMESPACE QORSoftButton::
    DESTINATION ${softbutton_cmake_dir}
    COMPONENT SoftButton-dev
)

configure_package_config_file(cmake/QORSoftButtonConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/QORSoftButtonConfig.cmake
    INSTALL_DESTINATION ${softbutton_cmake_dir}
)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QORSoftButtonConfigVersion.cmake
    COMPATIBILITY SameMajorVersion
)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/QORSoftButtonConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/QORSoftButtonConfigVersion.cmake
    DESTINATION ${softbutton_cmake_dir}
    COMPONENT SoftButton-dev
)

# The .pc file finds the prefix from its own place, so that --prefix at install
# time is honoured.
file(RELATIVE_PATH softbutton_pc_to_prefix
    "/prefix/${softbutton_pkgconfig_dir}" "/prefix")
string(REGEX REPLACE "/$" "" softbutton_pc_to_prefix "${softbutton_pc_to_prefix}")
configure_file(cmake/QORSoftButton.pc.in ${CMAKE_CURRENT_BINARY_DIR}/QORSoftButton.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QORSoftButton.pc
    DESTINATION ${softbutton_pkgconfig_dir}
    COMPONENT SoftButton-dev
)
