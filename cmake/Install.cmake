# Installation as a desktop program: the executable with its data folder beside it (it finds
# data/ next to itself), a launcher on the PATH, a menu entry and the emblem in the icon theme;
# CPack turns the same layout into a Debian package (cpack -G DEB in the build folder).
include(GNUInstallDirs)

set(ZALVEK_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/zalvek)
install(TARGETS zalvek.bin RUNTIME DESTINATION ${ZALVEK_INSTALL_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${ZALVEK_INSTALL_DIR}/data)

# The launcher is a relative link, so the installed tree can move as a whole.
file(RELATIVE_PATH ZALVEK_LAUNCHER_TARGET /${CMAKE_INSTALL_BINDIR} /${ZALVEK_INSTALL_DIR}/zalvek.bin)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ${ZALVEK_LAUNCHER_TARGET} ${CMAKE_BINARY_DIR}/install/zalvek SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/zalvek DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/install/zalvek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The emblem of the window icon, drawn by the same code, as PNGs for the icon theme.
add_executable(zalvek_emblem ${CMAKE_SOURCE_DIR}/tools/icon/EmblemPng.cpp)
target_include_directories(zalvek_emblem PRIVATE ${CMAKE_SOURCE_DIR}/src/client)
target_link_libraries(zalvek_emblem PRIVATE zalvek_engine SDL2::SDL2)
set(ZALVEK_ICONS)
foreach(size 32 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/install/icons/${size}/zalvek.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install/icons/${size}
    COMMAND zalvek_emblem ${size} ${icon}
    DEPENDS zalvek_emblem
    COMMENT "Emblem ${size} x ${size}")
  list(APPEND ZALVEK_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zalvek_icons ALL DEPENDS ${ZALVEK_ICONS})

set(CPACK_PACKAGE_NAME zalvek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zalvek")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quessel: Kardenfall - Strategiespiel auf einer Sechseckkarte der ganzen Erde")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zalvek)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zalvek <zalvek@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links, SDL2 among them, become package dependencies
# (read by dpkg-shlibdeps of dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
