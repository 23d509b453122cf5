# Programs for playing an ARM build in the window tests and benchmarks under
# qemu, built beside the game on request but never installed or packed: the
# libraries those preload into the game (which must be of the game's
# architecture: LD_PRELOAD reaches the emulated program), and the minimal SDL
# program of the benchmarks. Each lies where a native build puts it (tests/,
# benchmarks/), so that a script given the ARM build folder finds it there; the
# programs the scripts run themselves (xclose, make_png, plan_win, key_latency)
# are the machine's own, from a native build.
option(SLIDIX_ARM_TEST_PROGRAMS "Build the preloaded libraries of the tests and benchmarks for the ARM game" OFF)
if(NOT SLIDIX_ARM_ARCH OR NOT SLIDIX_ARM_TEST_PROGRAMS)
  return()
endif()
if(BUILD_TESTING)
  message(FATAL_ERROR "SLIDIX_ARM_TEST_PROGRAMS builds the test programs of a build without tests (BUILD_TESTING=OFF)")
endif()

add_library(fixed_rand SHARED "${PROJECT_SOURCE_DIR}/tests/tools/fixed_rand.c")
add_library(kill_in_flip SHARED "${PROJECT_SOURCE_DIR}/tests/tools/kill_in_flip.c")
add_library(no_mode SHARED "${PROJECT_SOURCE_DIR}/tests/tools/no_mode.c")
add_library(wait_mark SHARED "${PROJECT_SOURCE_DIR}/tests/tools/wait_mark.c")
target_link_libraries(wait_mark PRIVATE ${CMAKE_DL_LIBS})
target_link_libraries(no_mode PRIVATE PkgConfig::SDL ${CMAKE_DL_LIBS})
set_target_properties(fixed_rand kill_in_flip no_mode wait_mark PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")

add_library(count_frames SHARED "${PROJECT_SOURCE_DIR}/benchmarks/count_frames.c")
target_link_libraries(count_frames PRIVATE ${CMAKE_DL_LIBS})
add_library(startup_mark SHARED "${PROJECT_SOURCE_DIR}/benchmarks/startup_mark.c")
pkg_check_modules(SDL_ALONE REQUIRED IMPORTED_TARGET sdl)
add_executable(minimal_sdl "${PROJECT_SOURCE_DIR}/benchmarks/minimal_sdl.c")
target_link_libraries(minimal_sdl PRIVATE PkgConfig::SDL_ALONE)
set_target_properties(count_frames startup_mark PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/benchmarks")
set_target_properties(minimal_sdl PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/benchmarks")
