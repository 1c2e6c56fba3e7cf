# SPDX-License-Identifier: GPL-3.0-or-later
# What goes with the program when it is installed: desktop entry, AppStream
# metainfo, icons, manual page and the licence. The Debian packages are made
# from the same install by debian/rules (make deb).

set(OBRANA_APP_ID io.github.obrana_game.obrana)
# The manual page gzipped without a time stamp, so that two builds give the
# same bytes.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set(OBRANA_GZIPPED ${CMAKE_BINARY_DIR}/packaging/obrana.6.gz)
add_custom_command(
  OUTPUT ${OBRANA_GZIPPED}
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/packaging/obrana.6 ${OBRANA_GZIPPED}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/obrana.6
  VERBATIM)
add_custom_target(obrana-docs ALL DEPENDS ${OBRANA_GZIPPED})

install(FILES packaging/${OBRANA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${OBRANA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/packaging/obrana.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licence: its full text and what it covers (in the Debian form).
install(FILES debian/copyright COPYING DESTINATION ${CMAKE_INSTALL_DOCDIR})
