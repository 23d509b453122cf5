# CMake toolchain file: Slidix for ARM Linux (Debian's arm64 or armhf) with
# Debian's cross compilers, against a sysroot of Debian's packages of that
# architecture (scripts/arm.sh makes the sysroot and passes both on).
#
#   cmake -S . -B build-arm64/game \
#     -DCMAKE_TOOLCHAIN_FILE=packaging/arm/toolchain.cmake \
#     -DSLIDIX_ARM_ARCH=arm64 -DSLIDIX_ARM_SYSROOT=/path/to/sysroot
#
# Another architecture that Debian builds cross compilers for is one more
# branch below (its processor and GNU triplet), and its packages in the sysroot.

# Both are cache entries, or come from the environment.
foreach(var SLIDIX_ARM_ARCH SLIDIX_ARM_SYSROOT)
  if(NOT ${var} AND DEFINED ENV{${var}})
    set(${var} "$ENV{${var}}")
  endif()
endforeach()
set(SLIDIX_ARM_ARCH "${SLIDIX_ARM_ARCH}" CACHE STRING "Debian architecture to build for: arm64 or armhf")
set(SLIDIX_ARM_SYSROOT "${SLIDIX_ARM_SYSROOT}" CACHE PATH "Root of that architecture's libraries and headers")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SLIDIX_ARM_ARCH SLIDIX_ARM_SYSROOT)

if(SLIDIX_ARM_ARCH STREQUAL arm64)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(triplet aarch64-linux-gnu)
elseif(SLIDIX_ARM_ARCH STREQUAL armhf)
  # Debian's armhf: ARMv7 with a hardware floating point unit.
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(triplet arm-linux-gnueabihf)
else()
  message(FATAL_ERROR "SLIDIX_ARM_ARCH is '${SLIDIX_ARM_ARCH}': arm64 or armhf")
endif()
if(NOT IS_DIRECTORY "${SLIDIX_ARM_SYSROOT}/usr/lib/${triplet}")
  message(FATAL_ERROR "SLIDIX_ARM_SYSROOT (${SLIDIX_ARM_SYSROOT}) holds no ${SLIDIX_ARM_ARCH} libraries")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_SYSROOT "${SLIDIX_ARM_SYSROOT}")
# The package's Architecture field (packaging/cpack.cmake).
set(SLIDIX_DEBIAN_ARCHITECTURE ${SLIDIX_ARM_ARCH})

# Libraries and headers from the sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and nothing else, and puts the
# sysroot before the paths they give.
set(ENV{PKG_CONFIG_LIBDIR}
  "${SLIDIX_ARM_SYSROOT}/usr/lib/${triplet}/pkgconfig:${SLIDIX_ARM_SYSROOT}/usr/lib/pkgconfig:${SLIDIX_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${SLIDIX_ARM_SYSROOT}")
unset(ENV{PKG_CONFIG_PATH})

# The sysroot's path would reach the debugging information and, through it,
# the build ID that the stripped binary keeps: the same commit would give other
# bytes for a sysroot elsewhere. CMakeLists.txt maps CMAKE_SYSROOT away
# (-ffile-prefix-map=SYSROOT=), after its map of the source tree.
