# The game as a web page, built with Emscripten (scripts/web.sh configures it).
#
# SLIDIX_WEB_DIR receives the published page: index.html, which holds the
# script, the WebAssembly, the pictures (packed) and the font (cut down to what
# the game writes), and beside it the web app manifest, its icons, the service
# worker (sw.js) and the font's licence (publish.py makes them from what
# Emscripten writes in the build folder). SLIDIX_WEB_TEST_DIR receives the same
# page built for the tests, whose random draws and data files the test program
# chooses; it is never published.
set(SLIDIX_WEB_DIR "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Where the page is built")
set(SLIDIX_WEB_TEST_DIR "${PROJECT_SOURCE_DIR}/build-web-test" CACHE PATH "Where the test page is built")
find_program(SLIDIX_PYTHON NAMES python3 REQUIRED)
find_program(SLIDIX_PYFTSUBSET NAMES pyftsubset REQUIRED)

set(web_dir ${CMAKE_CURRENT_LIST_DIR})

# The pictures, with only the chunks that the browser and SDL_image decode alike:
# those of the first board, then those that only the end screens show, which
# the page brings last and the game does not wait for to start (publish.py).
set(web_board_pictures back.png box.png alphabox.png)
set(web_end_pictures win.png loose.png)
set(web_data ${CMAKE_BINARY_DIR}/web-data)
set(web_staged)
set(web_staged_later)
foreach(picture ${web_board_pictures} ${web_end_pictures})
  add_custom_command(OUTPUT ${web_data}/${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_data}
    COMMAND ${SLIDIX_PYTHON} ${web_dir}/clean_png.py ${PROJECT_SOURCE_DIR}/data/${picture} ${web_data}/${picture}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${picture} ${web_dir}/clean_png.py
    VERBATIM)
  if(picture IN_LIST web_board_pictures)
    list(APPEND web_staged ${web_data}/${picture})
  else()
    list(APPEND web_staged_later ${web_data}/${picture})
  endif()
endforeach()

# The font: the game only ever writes "Score :" and numbers, so the page's font
# holds those glyphs alone, unchanged, with their hinting, metrics and kerning
# and the font's names and licence. data/times.ttf stays whole for the desktop.
set(web_font ${CMAKE_BINARY_DIR}/times.ttf)
add_custom_command(OUTPUT ${web_font}
  COMMAND ${SLIDIX_PYFTSUBSET} ${PROJECT_SOURCE_DIR}/data/times.ttf "--text=Score :0123456789"
          --layout-features=* --name-IDs=* --name-languages=* --notdef-outline
          --output-file=${web_font}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/times.ttf
  VERBATIM)
add_custom_target(slidix_web_data DEPENDS ${web_staged} ${web_staged_later} ${web_font})

set(web_link_options
  # The event wait sleeps through Asyncify (src/app/web.cpp), and so does a
  # picture's load while the page is still decoding it (src/app/web_pictures.js).
  -sASYNCIFY
  -sASYNCIFY_IMPORTS=IMG_Load
  # Both sleeps are reached through direct calls alone: the functions that an
  # indirect call may reach need no unwinding code (a third smaller WebAssembly).
  -sASYNCIFY_IGNORE_INDIRECT=1
  -sENVIRONMENT=web
  # The pictures come in the page (publish.py), which makes them files of the
  # game's working directory, "/", decoded by the browser as the page loads.
  -sFORCE_FILESYSTEM=1
  "SHELL:--shell-file ${web_dir}/shell.html"
  # Emscripten 3.1.6's HTML minifier fails under Debian's node modules.
  -sMINIFY_HTML=0
)

# page_target TARGET DIR: links TARGET into the build folder (index.html, .js,
# .wasm, .data), then publishes it in DIR as one page and its companions.
function(page_target target dir)
  add_dependencies(${target} slidix_web_data)
  target_link_options(${target} PRIVATE ${web_link_options})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${target}
    LINK_DEPENDS "${web_dir}/shell.html")
  set(icons ${PROJECT_SOURCE_DIR}/packaging/icons)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${SLIDIX_PYTHON} ${web_dir}/publish.py ${CMAKE_BINARY_DIR}/${target} ${dir} ${icons}
            ${PROJECT_SOURCE_DIR}/data/times.ttf.LICENSE ${web_font} ${web_staged} --later ${web_staged_later}
    VERBATIM)
  # The page is published again whenever one of its companions changes.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web_dir}/publish.py ${web_dir}/service_worker.py ${web_dir}/sw.js ${web_dir}/manifest.webmanifest
    ${icons}/slidix-192.png ${icons}/slidix-512.png ${icons}/slidix-maskable-512.png ${web_font} ${web_staged}
    ${web_staged_later})
endfunction()

page_target(slidix ${SLIDIX_WEB_DIR})

# The test page: the same game, with the random draws and the data files that
# the test program chooses (tests/web/).
add_executable(slidix_test_page src/app/main.cpp tests/web/scripted_rand.c)
target_link_libraries(slidix_test_page PRIVATE slidix_core)
target_link_options(slidix_test_page PRIVATE "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tests/web/test_hooks.js")
page_target(slidix_test_page ${SLIDIX_WEB_TEST_DIR})
set_property(TARGET slidix_test_page APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/test_hooks.js)
