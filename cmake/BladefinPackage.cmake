# The installed game and its Debian package.
#   cmake --install build --prefix /usr/local   the executable, the content, a menu entry and its icon
#   (cd build && cpack -G DEB)                   bladefin_<version>_<arch>.deb
# The installed game finds its content at <prefix>/share/bladefin beside <prefix>/games/bladefin.
include(GNUInstallDirs)

# Debian keeps games in <prefix>/games.
install(TARGETS bladefin RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bladefin
  PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bladefin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bladefin.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bladefin)

# Debian wants the changelog and the manual page compressed, and reproducibly so (no name, no time).
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(manpage_gz ${CMAKE_BINARY_DIR}/packaging/bladefin.6.gz)
add_custom_command(OUTPUT ${changelog_gz} ${manpage_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/bladefin.6 > ${manpage_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_SOURCE_DIR}/packaging/bladefin.6)
add_custom_target(bladefin_package_docs ALL DEPENDS ${changelog_gz} ${manpage_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bladefin)
install(FILES ${manpage_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME bladefin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Bladefin developers")
set(CPACK_PACKAGE_CONTACT "Bladefin developers <developers@bladefin.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arena action game with a fish that carries a blade")
set(CPACK_PACKAGE_DESCRIPTION "Steer a fish with a blade on its snout through an arena of computer-controlled
fish. Kills collect heads, heads level the blade, chained kills build combos,
and arena events (a boss, a monster, sea mines, an eclipse) break up each
90-second match. Between matches the heads raise your level and unlock skins,
weapons, trails and maps. Everything is kept on your machine.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://bladefin.example.org/")
# The shared libraries the executable links, as dpkg-shlibdeps finds them, and the font it loads
# at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
