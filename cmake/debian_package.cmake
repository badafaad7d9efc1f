# make deb: the installed tree as a Debian package that installs to /usr.
# Menus, icon caches and man's index are refreshed by the triggers of
# desktop-file-utils, hicolor-icon-theme and man-db, so no maintainer scripts.
set(ZORVANE_PACKAGE_MAINTAINER "Zorvane maintainers <maintainers@zorvane.org>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VENDOR Zorvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ID EEPROM tool for Raspberry Pi HAT boards")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# zorvane_VERSION_ARCH.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zorvane reads, decodes, builds and flashes the ID EEPROM that tells a
Raspberry Pi which HAT expansion board sits on its header. It works over the
kernel's I2C device on any bus and address, with 24C16 to 24C256 chips, and
keeps images as Intel HEX or raw files. Every write is read back and
compared.")

include(CPack)
