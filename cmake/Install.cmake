# Installation as a Debian game: the program in PREFIX/games, its data in
# PREFIX/share/games/zalvek (the program finds it from its own folder through the relative path
# between the two), a menu entry, AppStream metainfo, the emblem in the icon theme, a manual
# page and the documents Debian asks for. CPack turns the same layout into two Debian packages
# (cpack -G DEB in the build folder): zalvek with the program and zalvek-data, for every
# architecture, with the world data; cmake --install uses the layout under any prefix.
include(GNUInstallDirs)
# Everything but the world data belongs to the program's package.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

set(ZALVEK_INSTALL_GAMESDIR games CACHE PATH "Folder of the installed program, relative to the prefix")
set(ZALVEK_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/games/zalvek CACHE PATH
    "Folder of the installed world data, relative to the prefix")
file(RELATIVE_PATH ZALVEK_INSTALLED_DATA /${ZALVEK_INSTALL_GAMESDIR} /${ZALVEK_INSTALL_GAMEDATADIR})
target_compile_definitions(zalvek.bin PRIVATE ZALVEK_INSTALLED_DATA="${ZALVEK_INSTALLED_DATA}")

# The packager names the maintainer at configure time; without ZALVEK_MAINTAINER it is the
# one Debian's tools use (DEBFULLNAME and DEBEMAIL), else the checkout's git author.
if(NOT ZALVEK_MAINTAINER)
  set(maintainer_name $ENV{DEBFULLNAME})
  set(maintainer_mail $ENV{DEBEMAIL})
  if(NOT maintainer_name)
    execute_process(COMMAND git config user.name WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE maintainer_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT maintainer_mail)
    execute_process(COMMAND git config user.email WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE maintainer_mail OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(maintainer_name AND maintainer_mail)
    set(maintainer_default "${maintainer_name} <${maintainer_mail}>")
  else()
    set(maintainer_default "Zalvek Maintainers <maintainers@zalvek.example.org>")
  endif()
  set(ZALVEK_MAINTAINER ${maintainer_default} CACHE STRING "Maintainer of the Debian package: Name <address>")
endif()

# Debian's hardening for the shipped program: fortified libc calls and a read-only, eagerly
# bound relocation table (the sanitizer builds have their own run-time checks).
if(NOT ZALVEK_SANITIZE AND NOT ZALVEK_FUZZ)
  foreach(target zalvek_engine zalvek_client zalvek.bin)
    # Undefined first: some compilers define it already, at another level.
    target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endforeach()
  target_link_options(zalvek.bin PRIVATE -Wl,-z,relro -Wl,-z,now)
endif()

# The program, stripped when the installation asks for it (install/strip and CPack).
install(PROGRAMS $<TARGET_FILE:zalvek.bin> DESTINATION ${ZALVEK_INSTALL_GAMESDIR} RENAME zalvek)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZALVEK_INSTALL_GAMESDIR}/zalvek\")
  endif()")
# The notices of the data go to the documentation, not beside the data.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${ZALVEK_INSTALL_GAMEDATADIR} COMPONENT data
  PATTERN SOURCES.md EXCLUDE PATTERN "LICENSE*" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/install/zalvek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/install/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME zalvek)
# The AppStream metainfo names the release and a screenshot on the packager's homepage.
set(ZALVEK_HOMEPAGE https://zalvek.example.org CACHE STRING "Homepage of the program, with screenshots/start.png")
set(ZALVEK_APPSTREAM_ID org.example.zalvek CACHE STRING "AppStream component id, the homepage's domain reversed")
set(ZALVEK_METAINFO ${CMAKE_BINARY_DIR}/install/${ZALVEK_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/install/zalvek.metainfo.xml.in ${ZALVEK_METAINFO} @ONLY)
install(FILES ${ZALVEK_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Documents compressed as Debian's policy asks: the manual page and the changelog, whose
# entry names the version and the maintainer.
configure_file(${CMAKE_SOURCE_DIR}/install/changelog.in ${CMAKE_BINARY_DIR}/install/changelog @ONLY)
set(ZALVEK_GZIPPED)
foreach(document ${CMAKE_SOURCE_DIR}/install/zalvek.6 ${CMAKE_BINARY_DIR}/install/changelog)
  get_filename_component(name ${document} NAME)
  set(packed ${CMAKE_BINARY_DIR}/install/${name}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND gzip -9 -n -c ${document} > ${packed}
    DEPENDS ${document}
    COMMENT "Compressing ${name}")
  list(APPEND ZALVEK_GZIPPED ${packed})
endforeach()
add_custom_target(zalvek_documents ALL DEPENDS ${ZALVEK_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/install/zalvek.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Each package has its documents; the data's names its sources too.
install(FILES ${CMAKE_BINARY_DIR}/install/changelog.gz ${CMAKE_SOURCE_DIR}/install/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/install/changelog.gz ${CMAKE_SOURCE_DIR}/install/copyright
  ${CMAKE_SOURCE_DIR}/data/SOURCES.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zalvek-data COMPONENT data)

# The emblem of the window icon, drawn by the same code, as PNGs for the icon theme.
add_executable(zalvek_emblem ${CMAKE_SOURCE_DIR}/tools/icon/EmblemPng.cpp)
target_include_directories(zalvek_emblem PRIVATE ${CMAKE_SOURCE_DIR}/src/client)
find_package(ZLIB REQUIRED)
target_link_libraries(zalvek_emblem PRIVATE zalvek_engine SDL2::SDL2 ZLIB::ZLIB)
set(ZALVEK_SVG_ICON ${CMAKE_BINARY_DIR}/install/icons/scalable/zalvek.svg)
add_custom_command(OUTPUT ${ZALVEK_SVG_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install/icons/scalable
  COMMAND zalvek_emblem ${ZALVEK_SVG_ICON}
  DEPENDS zalvek_emblem
  COMMENT "Emblem as SVG")
install(FILES ${ZALVEK_SVG_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(ZALVEK_ICONS ${ZALVEK_SVG_ICON})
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
# Each package's description: its synopsis, then the extended text. (CPack would put a set
# CPACK_PACKAGE_DESCRIPTION_SUMMARY before both.)
set(CPACK_DEBIAN_GAME_DESCRIPTION "turn-based strategy game on a hex map of the whole Earth
Quessel: Kardenfall shows the whole Earth as a horizontally wrapping map of
hexagonal fields: terrain, rivers with their names and bridges, lakes, seas,
countries with dependent and disputed areas, national waters and cities,
built from public geodata. The map zooms from the whole world down to single
fields, and a side panel names what lies under the pointer.
.
On this map the player commands the Blue side around Vienna in a turn-based
battle against the computer-controlled Red side: tanks, infantry and
reconnaissance move along the cheapest paths, attack after a preview of the
possible losses, build bridges over rivers and fight for three objectives
over fourteen rounds. All text of the game is German.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zalvek)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME zalvek)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME zalvek-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "zalvek-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DATA_DESCRIPTION "world data for the strategy game Quessel: Kardenfall
The hex map of the whole Earth of the game zalvek: terrain, rivers, lakes,
seas, countries, national waters and cities as JSON documents generated from
public geodata, and the bitmap atlases of terrain, city markers and flags.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZALVEK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZALVEK_HOMEPAGE})
# The shared libraries the program links, SDL2 among them, become package dependencies
# (read by dpkg-shlibdeps of dpkg-dev).
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)

include(CPack)
