# make deb: the installed tree as two Debian packages that install to /usr, one
# for each install component: zorvane-cli (the command line, for a headless jig:
# no toolkit) and zorvane (the window, with its desktop entry, icon and
# metainfo). The window works without the command line, so it only recommends
# it. Menus, icon caches and man's index are refreshed by the triggers of
# desktop-file-utils, hicolor-icon-theme and man-db, so no maintainer scripts.
set(ZORVANE_PACKAGE_MAINTAINER "Zorvane maintainers <maintainers@zorvane.org>"
  CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VENDOR Zorvane)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL zorvane-cli zorvane)
# PACKAGE_VERSION_ARCH.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# Each package depends on the libraries its own programs link, as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PostgreSQL client is loaded, not linked, for a registry on a server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpq5")

set(zorvane_about "Zorvane reads, decodes, builds and flashes the ID EEPROM that tells a
Raspberry Pi which HAT expansion board sits on its header. It works over the
kernel's I2C device on any bus and address, with 24C16 to 24CM01 chips, and
keeps images as Intel HEX or raw files and the platform's settings text.
Every write is read back and compared. On a production line it programs
board after board, each with its own serial, MACs and UUID, recorded in a
registry several stations share (SQLite or PostgreSQL), and drives the
jig's write-protect line around each write.")

# The first line of a description is the package's summary.
set(CPACK_DEBIAN_ZORVANE-CLI_PACKAGE_NAME zorvane-cli)
set(CPACK_DEBIAN_ZORVANE-CLI_DESCRIPTION "ID EEPROM tool for Raspberry Pi HAT boards (command line)
${zorvane_about}

This package holds zorvane-cli, the command line for scripts and production
jigs. It needs no desktop.")

set(CPACK_DEBIAN_ZORVANE_PACKAGE_NAME zorvane)
set(CPACK_DEBIAN_ZORVANE_PACKAGE_RECOMMENDS zorvane-cli)
set(CPACK_DEBIAN_ZORVANE_DESCRIPTION "ID EEPROM tool for Raspberry Pi HAT boards (window)
${zorvane_about}

This package holds zorvane, the desktop program.")

include(CPack)
