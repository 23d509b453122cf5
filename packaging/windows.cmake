# Windows build of Slidix: links the application icon into the executable as a
# resource, and the voice (src/app/speech_windows.cpp) to COM and SAPI 5's
# identifiers: system DLLs only (ole32.dll; libsapi.a holds GUIDs, no import).
if(WIN32)
  target_link_libraries(slidix_core PUBLIC ole32 sapi)
  enable_language(RC)
  target_sources(slidix PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/slidix.rc")
  # Resource compilers look for the icon from their working directory, which is
  # the build tree; point them at the folder of the .rc as well.
  set_property(SOURCE "${CMAKE_CURRENT_LIST_DIR}/windows/slidix.rc" APPEND PROPERTY
    INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/windows")
  include("${CMAKE_CURRENT_LIST_DIR}/windows/test-programs.cmake")
endif()
