# The Debian package: `cpack -G DEB` in the build folder writes folivra_<version>_<arch>.deb.
# The shared libraries are found by dpkg-shlibdeps; what the binaries load at run time without linking
# (Qt's platform plugins, fonts) is named here.
set(CPACK_PACKAGE_NAME folivra)
set(CPACK_PACKAGE_VENDOR "Lumora")
set(CPACK_PACKAGE_CONTACT "Folivra developers <folivra@lumora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for plain-text books laid out as pages")
set(CPACK_PACKAGE_DESCRIPTION
  "Folivra opens a plain-text book and lays it out into fixed-size pages with a theme: page size, margins, font,
line spacing, colours, paper texture, ruled lines, page numbers and a watermark. folivra-convert writes the same
pages as image files from the command line.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumora.org/folivra/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, qt6-translations-l10n")
include(CPack)
