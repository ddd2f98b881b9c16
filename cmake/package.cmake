# The Debian package, made by CPack from the normal build's install rules
# (scripts/package.sh): pelmora_<version>_amd64.deb, installing into /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PELMORA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${PELMORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PELMORA_MAINTAINER})
# <name>_<version>_<architecture>.deb, the name Debian's tools give it.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries come from what the binaries link (dpkg-shlibdeps). The window
# needs the IPA Gothic font it asks for; it starts without Qt's Japanese
# translations, which only translate Qt's own dialog buttons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# md5sums and the control files get the modes dpkg-deb would give them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching tool for a tiny stored-program computer")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelmora simulates a computer with 8192 words of memory, an accumulator and a
program counter, and assembles programs for it in an assembly language of
seven mnemonics. A student types or opens a program in its window, assembles
it, runs it to its stop or steps it one instruction at a time, and watches
the registers and the memory in binary. Every caption and message is
Japanese.

The command pelmora-run assembles and runs program files without the
window, with a plain or a JSON report, to check many programs at once.")
include(CPack)
