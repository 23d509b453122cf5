# Programs for the Windows tests and benchmarks (tests/windows/,
# benchmarks/windows/), built beside slidix.exe on request but never installed
# or packed:
# - slidix_draws: the game with tests/tools/fixed_rand.c linked in, which
#   serves rand() from a file, since LD_PRELOAD does not reach a Windows program,
#   and tests/tools/wait_mark.c, which tells the tests when it waits;
# - minimal_sdl: the minimal SDL program that the game's start-up is set beside;
# - sapi_log: a stand-in for the system's voice, a COM server of its class that
#   logs what the game asks it to say (tests/windows/speech.sh registers it);
# - speech_post: what posting a sentence for the voice costs the game's thread
#   (benchmarks/windows/speech.sh).
option(SLIDIX_WINDOWS_TEST_PROGRAMS "Build the Windows test and benchmark programs" OFF)
if(SLIDIX_WINDOWS_TEST_PROGRAMS)
  add_executable(slidix_draws "${PROJECT_SOURCE_DIR}/src/app/main.cpp" "${PROJECT_SOURCE_DIR}/tests/tools/fixed_rand.c"
    "${PROJECT_SOURCE_DIR}/tests/tools/wait_mark.c")
  target_link_libraries(slidix_draws PRIVATE slidix_core)
  # The tests follow its event wait (tests/tools/wait_mark.c, WAIT_MARK_FILE).
  target_link_options(slidix_draws PRIVATE -Wl,--wrap=SDL_WaitEvent)
  add_executable(minimal_sdl "${PROJECT_SOURCE_DIR}/benchmarks/minimal_sdl.c")
  target_link_libraries(minimal_sdl PRIVATE PkgConfig::SDL)
  add_library(sapi_log MODULE "${PROJECT_SOURCE_DIR}/tests/windows/sapi_log.c")
  set_target_properties(sapi_log PROPERTIES PREFIX "")
  target_link_libraries(sapi_log PRIVATE sapi uuid)
  # Linked as the game is, statically, so that Wine loads it from the test's
  # folder alone: the stack protector's library (libssp) too.
  target_link_options(sapi_log PRIVATE -static -static-libgcc -Wl,--no-insert-timestamp)
  add_executable(speech_post "${PROJECT_SOURCE_DIR}/benchmarks/windows/speech_post.cpp")
  target_link_libraries(speech_post PRIVATE slidix_core)
endif()
