# The Debian package, made from the release build's installation under /usr:
#   cd build/release && cpack -G DEB
# gives velmora_<version>_<architecture>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Corvantis)
set(CPACK_PACKAGE_CONTACT "Corvantis <velmora@corvantis.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.corvantis.com/velmora/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-based role-playing game of 1997 in VGA mode 13h")
# The long description, one line each as it is shown.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Lead Tobin and Mireth across a world of 16-pixel tiles: walk the village of"
  "Thornby and the maps around it, talk to its people, open chests and pass"
  "through doors and roads to other maps. A party menu holds the items, a status"
  "page for each hero and the equipment; shopkeepers buy and sell."
  "."
  "The game keeps the 320 x 200 picture, the 256 colours and the 70 Hz refresh"
  "of VGA mode 13h, shown sharp at any window size, and is played with the"
  "keyboard alone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Every folder rwxr-xr-x whatever the umask of whoever packs it, and the
# programs stripped like any other package's.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_folders.cmake)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the game links (dpkg-shlibdeps, in dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
