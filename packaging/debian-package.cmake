# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME springshell)
set(CPACK_PACKAGE_VENDOR "springshell developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "real-time simulation of a shell of particles joined by springs")
set(CPACK_PACKAGE_DESCRIPTION
    "springshell simulates a closed shell of spring-connected particles in real\n"
    "time: a truncated icosahedron of 60 particles with one more particle at the\n"
    "centre of each of its 32 faces. The particles move under springs, a\n"
    "switchable pair attraction, short-range repulsion and damping. The assembly\n"
    "is drawn in 3-D with OpenGL or as a flat projection, and is steered with the\n"
    "mouse and a few buttons.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(SPRINGSHELL_PACKAGE_MAINTAINER
    "Seed 194113fa maintainers <maintainers@users.noreply.c-seed-194113fa.example>"
    CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${SPRINGSHELL_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python module needs Python 3 and NumPy; the program does not. Movies
# are made by the ffmpeg command; everything else works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3, python3-numpy, ffmpeg")
include(CPack)
