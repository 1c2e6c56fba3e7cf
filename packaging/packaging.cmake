# What goes with the program when it is installed (desktop entry, AppStream
# metainfo, icons, manual page, copyright and changelog), and the Debian
# package made of it by `cpack -G DEB` (make deb).

set(OBRANA_APP_ID io.github.obrana_game.obrana)
set(OBRANA_PACKAGER "The Obrana developers <obrana-game@users.noreply.github.com>"
    CACHE STRING "Name and address of whoever builds the package (Debian changelog, Maintainer)")

# Manual page and changelog gzipped without a time stamp, so that two builds
# give the same bytes.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(OBRANA_GZIPPED ${CMAKE_BINARY_DIR}/packaging/obrana.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${OBRANA_GZIPPED}
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\" && gzip -9nc \"$3\" > \"$4\"" sh
          ${CMAKE_SOURCE_DIR}/packaging/obrana.6 ${CMAKE_BINARY_DIR}/packaging/obrana.6.gz
          ${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/obrana.6 ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(obrana-docs ALL DEPENDS ${OBRANA_GZIPPED})

install(FILES packaging/${OBRANA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${OBRANA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/packaging/obrana.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licence: its full text and what it covers (in the Debian form).
install(FILES debian/copyright COPYING ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME obrana)
set(CPACK_PACKAGE_VENDOR "The Obrana developers")
set(CPACK_PACKAGE_CONTACT "${OBRANA_PACKAGER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The program goes to /usr/games, as Debian has games, from whichever build
# folder the package is made (CMakeLists.txt).
set(CPACK_CUSTOM_INSTALL_VARIABLES "OBRANA_PROGRAM_DIR=games")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/obrana-game/obrana)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "defend the fortress gate against alien waves")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Your ship hovers over the gate of a besieged fortress. Alien waves, falling
rocks and two bosses come down on it through twelve levels; shoot them with a
machine gun, a twin cannon and curving missiles, and on the later levels drop
bombs. Keyboard, mouse, gamepad or joystick; every game can be recorded and
replayed frame for frame. The texts of the game are Czech.")
# The libraries come from dpkg-shlibdeps; the faces the texts are set in
# and the General MIDI soundfont the music is played with are read at run
# time and are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, timgm6mb-soundfont | fluid-soundfont-gm")
include(CPack)
