# Hardening of the Linux builds that players get (the Debian packages of each
# architecture, ./scripts/play.sh's build): Debian's own hardening flags, as
# dpkg-buildflags gives them for the architecture built for (stack protector
# strong, _FORTIFY_SOURCE, read-only relocations and immediate binding; PIE is
# the compiler's default), and the two that later releases of dpkg add to them
# where the compiler takes them: stack-clash protection, and control-flow
# protection (CET on amd64, branch protection on arm64).
#
# The flags are those that hardening=+all adds to dpkg-buildflags' output over
# hardening=-all: its optimisation and debugging flags and its file path map
# are left to the build type and to CMakeLists.txt, so that the same sources
# give the same flags wherever they lie. Sanitizer and Debug builds stay
# unhardened (_FORTIFY_SOURCE needs optimisation).
#
# Windows has no dpkg-buildflags: its build takes a stack protector, which the
# static link (packaging/windows/x86_64-w64-mingw32.cmake) puts in slidix.exe
# itself, beside the ASLR, high-entropy ASLR and NX that the linker gives.
if(SLIDIX_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(slidix_hardening_default OFF)
else()
  set(slidix_hardening_default ON)
endif()
option(SLIDIX_HARDENING "Compile and link with Debian's hardening flags" ${slidix_hardening_default})
if(NOT SLIDIX_HARDENING OR EMSCRIPTEN)
  return()
endif()
if(WIN32)
  # At the link too: there the switch brings in libssp (-lssp).
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
  return()
endif()

find_program(SLIDIX_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT SLIDIX_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "SLIDIX_HARDENING needs dpkg-buildflags (Debian's dpkg-dev): install it, or pass -DSLIDIX_HARDENING=OFF")
endif()

# The Debian architecture built for: a cross build's toolchain file names it.
if(SLIDIX_DEBIAN_ARCHITECTURE)
  set(slidix_host_arch "DEB_HOST_ARCH=${SLIDIX_DEBIAN_ARCHITECTURE}")
else()
  set(slidix_host_arch "--unset=DEB_HOST_ARCH")
endif()

# slidix_buildflags(VAR FLAG HARDENING): dpkg-buildflags --get FLAG with
# hardening=HARDENING, as a list, whatever the environment asks for.
function(slidix_buildflags var flag hardening)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DEB_BUILD_OPTIONS
      --unset=DEB_${flag}_SET --unset=DEB_${flag}_STRIP --unset=DEB_${flag}_APPEND --unset=DEB_${flag}_PREPEND
      --unset=DEB_${flag}_MAINT_SET --unset=DEB_${flag}_MAINT_STRIP --unset=DEB_${flag}_MAINT_APPEND
      --unset=DEB_${flag}_MAINT_PREPEND "${slidix_host_arch}" "DEB_BUILD_MAINT_OPTIONS=hardening=${hardening}"
      "${SLIDIX_DPKG_BUILDFLAGS}" --get ${flag}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${flag} failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} "${flags}" PARENT_SCOPE)
endfunction()

# slidix_hardening_flags(VAR FLAG): what hardening=+all adds to FLAG.
function(slidix_hardening_flags var flag)
  slidix_buildflags(with ${flag} +all)
  slidix_buildflags(without ${flag} -all)
  list(REMOVE_ITEM with ${without})
  set(${var} "${with}" PARENT_SCOPE)
endfunction()

slidix_hardening_flags(slidix_cppflags CPPFLAGS)
slidix_hardening_flags(slidix_cxxflags CXXFLAGS)
slidix_hardening_flags(slidix_ldflags LDFLAGS)

include(CheckCXXCompilerFlag)
set(slidix_extra_flags -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  list(APPEND slidix_extra_flags -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND slidix_extra_flags -mbranch-protection=standard)
endif()
foreach(flag IN LISTS slidix_extra_flags)
  string(MAKE_C_IDENTIFIER "SLIDIX_HAS${flag}" has_flag)
  check_cxx_compiler_flag("${flag}" ${has_flag})
  if(${has_flag})
    list(APPEND slidix_cxxflags "${flag}")
  endif()
endforeach()

# C sources too (the test programs' preloaded libraries): the same flags.
add_compile_options(${slidix_cppflags} ${slidix_cxxflags})
add_link_options(${slidix_ldflags})
string(JOIN " " slidix_hardening_summary ${slidix_cppflags} ${slidix_cxxflags})
string(JOIN " " slidix_linking_summary ${slidix_ldflags})
message(STATUS "Hardening: ${slidix_hardening_summary}; linking: ${slidix_linking_summary}")
