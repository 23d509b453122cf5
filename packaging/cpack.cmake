# Debian package of Slidix, made by CPack from the install rules: cpack -G DEB in the build directory.
set(CPACK_PACKAGE_NAME slidix)
set(CPACK_PACKAGE_VENDOR "The Slidix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding tile puzzle: merge number tiles on a 4 x 4 board")
# Wrapped by hand: Debian shows each line of the long description as it is.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Slidix is a small puzzle game for one player. Each press of an arrow key\n"
  "slides every tile on a 4 x 4 board as far as it goes towards that edge, and\n"
  "two tiles of the same value that run into each other merge into one tile of\n"
  "twice the value. You win as soon as a tile passes 1024 and lose as soon as\n"
  "the board is full.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

# Debian wants a real person or list, as "Name <address>"; whoever publishes
# the package sets it.
set(SLIDIX_PACKAGE_MAINTAINER "The Slidix developers <developers@slidix.invalid>" CACHE STRING
  "Maintainer field of the Debian package, as Name <address>")

# Debian's packages carry their history as share/doc/NAME/changelog.gz.
if(NOT WIN32)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in" "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
  slidix_gzip("${PROJECT_BINARY_DIR}/packaging/changelog")
  install(FILES "${PROJECT_BINARY_DIR}/packaging/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/slidix")
endif()

set(CPACK_GENERATOR DEB)
# Installed as into /usr itself, under a staging DESTDIR, so that the install
# rules see the prefix that the package's files will have.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SLIDIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A cross build names the Debian architecture it builds for (the ARM toolchain
# file sets SLIDIX_DEBIAN_ARCHITECTURE); CPack would take the machine's own.
if(SLIDIX_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${SLIDIX_DEBIAN_ARCHITECTURE}")
endif()
# Run-time libraries come from what the binary links, through dpkg-shlibdeps
# (for a cross build, it reads them from that architecture's run-time packages
# installed beside the machine's own: scripts/arm.sh installs them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game speaks through speech-dispatcher's client library when a screen
# reader runs, loading it at run time: without it the game plays silently.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libspeechd2")

# "make package_source" archives the tree as it is: leave out what is not source.
# The patterns are written again, quoted, into CPackSourceConfig.cmake: a
# literal dot is escaped twice over.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/_CPack_Packages/" "/__pycache__/" "\\\\.deb$")

include(CPack)
