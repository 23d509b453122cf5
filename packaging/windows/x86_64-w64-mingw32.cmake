# CMake toolchain file: Slidix for 64-bit Windows with Debian's MinGW-w64
# compilers, against the libraries that packaging/windows/build-stack.sh
# cross-built into one prefix (scripts/windows.sh passes it on).
#
#   cmake -S . -B build-windows/game \
#     -DCMAKE_TOOLCHAIN_FILE=packaging/windows/x86_64-w64-mingw32.cmake \
#     -DSLIDIX_WINDOWS_PREFIX=/path/to/prefix
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The prefix of the cross-built libraries: a cache entry, or the environment.
if(NOT SLIDIX_WINDOWS_PREFIX AND DEFINED ENV{SLIDIX_WINDOWS_PREFIX})
  set(SLIDIX_WINDOWS_PREFIX "$ENV{SLIDIX_WINDOWS_PREFIX}")
endif()
set(SLIDIX_WINDOWS_PREFIX "${SLIDIX_WINDOWS_PREFIX}" CACHE PATH "Prefix of the cross-built libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SLIDIX_WINDOWS_PREFIX)

# Libraries and headers from that prefix only; programs from the host.
set(CMAKE_FIND_ROOT_PATH "${SLIDIX_WINDOWS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files and nothing else (it would find the
# host's Linux libraries otherwise), and answers for a static link: each
# library brings the libraries it was built against.
set(ENV{PKG_CONFIG_LIBDIR} "${SLIDIX_WINDOWS_PREFIX}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments to supply to pkg-config")

# One self-contained executable: the C and C++ run-time libraries linked in,
# so that it imports only system DLLs. The linker leaves the PE header's time
# stamp at 0, so that a build of the same commit gives the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
