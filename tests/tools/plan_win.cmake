# Plans a won game with chosen random draws; its output drives the real binary in a window test.
add_executable(plan_win ${CMAKE_CURRENT_SOURCE_DIR}/tools/plan_win.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/bare_game.cpp $<TARGET_OBJECTS:slidix_board>)
target_include_directories(plan_win PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})

# Slides boards with the same rule, for the web tests that check what the page says.
add_executable(slide_board ${CMAKE_CURRENT_SOURCE_DIR}/tools/slide_board.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/bare_game.cpp $<TARGET_OBJECTS:slidix_board>)
target_include_directories(slide_board PRIVATE ${PROJECT_SOURCE_DIR}/src)
