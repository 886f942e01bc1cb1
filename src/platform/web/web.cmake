# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The browser build (Emscripten): the page in site/ that a static web host
# can serve as it is, and the unit tests run under Node. Included by the top
# CMakeLists.txt after escort_core.

set(ESCORT_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(ESCORT_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# Emscripten's JavaScript tools run at link time and need Debian's acorn,
# which a Node from elsewhere does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

find_program(ESCORT_NODE NAMES node nodejs REQUIRED)
# Node 18 and later fetch by themselves, which Emscripten's loader of this
# age takes for a browser.
set(ESCORT_NODE_COMMAND ${ESCORT_NODE} --no-experimental-fetch)

# The blocking game waits inside its loops; Asyncify puts its stack aside at
# every wait so the browser can run. Threads would need special server
# headers, which plain static hosting does not send.
set(ESCORT_ASYNCIFY_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536)
# Asyncify has to instrument every function that might reach a wait, and it
# counts every call through a pointer and every call that can throw as one
# that might: so it instruments whatever allocates, which costs the page an
# eighth of its wasm. These functions never reach a key wait, a pause, the
# page's hooks or a file's sync (the results' write keeps its own): they
# parse, format, draw and allocate. A name that reaches a wait must never be
# here: it would break the game in the browser at the first pause. The names
# are the linked program's, after inlining (a pattern matching nothing only
# warns).
set(ESCORT_ASYNCIFY_NEVER_WAIT
  # The allocator, the strings and the exceptions of the C++ library.
  "operator new*" "std::__2::basic_string*" "std::__2::to_string*" "std::__2::sto*" "*as_integer*"
  "std::__2::__throw_*" "*throw_helper*" "*throw_from_string*" "std::logic_error*"
  "std::runtime_error*" "std::length_error*" "std::out_of_range*" "std::invalid_argument*"
  "std::__2::__libcpp_refstring*" "std::__2::__basic_string_common*" "std::__2::__vector_base_common*"
  "std::__2::allocator_traits*" "std::__2::system_error*" "std::__2::error_category*"
  "std::__2::__do_message*" "std::__2::__generic_error_category*" "std::__2::__system_error_category*"
  "std::__2::chrono*" "__cxxabiv1::*" "__dynamic_cast" "__cxa_can_catch" "__cxa_is_pointer_type"
  # The C library's files and numbers (a write's sync is fsync, not these).
  fread fclose fflush __toread __shgetc __vfprintf_internal printf_core out pop_arg pad fmt_fp
  fiprintf snprintf scanexp strtox strtod
  # The kept run's carried game and files, the results file's lines, the key
  # scripts, the text codec and the numbers' digits.
  "escort::is_carried_game*" "escort::read_file*" "escort::parse_results*" "escort::result_line*"
  "escort::parse_key_script*" "escort::KeyScriptError*" "escort::quote_text*" "escort::sjis*"
  "escort::utf8_of*" "escort::translation_for*" "escort::float_to_chars*" "escort::double_from_chars*"
  "escort::DynTable*"
  "escort::(anonymous namespace)::read_carried*" "escort::(anonymous namespace)::Reader::*"
  "escort::(anonymous namespace)::Writer::*" "escort::(anonymous namespace)::in_dir*"
  "escort::(anonymous namespace)::parse_game*" "escort::(anonymous namespace)::unfinished_tail*"
  "escort::(anonymous namespace)::read_item*" "escort::(anonymous namespace)::reads_back*"
  # Text and drawing into the screen's planes, and the page's copy of them.
  "escort::Screen::Screen*" "escort::Screen::print*" "escort::Screen::write*" "escort::Screen::flood*"
  "escort::Item::*" "escort::FrameComposer*" "escort::TextMirror::*" "escort::draw_command_menu*"
  "escort::draw_weapon_menu*" "escort::draw_destroyer_picture*"
  "escort::(anonymous namespace)::copy_literal*" "escort::(anonymous namespace)::blank_menu_area*")
string(REPLACE ";" "\n" ESCORT_ASYNCIFY_NEVER_WAIT_LINES "${ESCORT_ASYNCIFY_NEVER_WAIT}")
set(ESCORT_ASYNCIFY_REMOVE_FILE ${CMAKE_BINARY_DIR}/asyncify_never_wait.txt)
file(CONFIGURE OUTPUT ${ESCORT_ASYNCIFY_REMOVE_FILE} CONTENT "${ESCORT_ASYNCIFY_NEVER_WAIT_LINES}\n")

# What the page's program shares with the other hosts' (the key scripts'
# clock form, the quoting of outside text, recording, the grid's rows).
include(${PROJECT_SOURCE_DIR}/src/platform/common/common.cmake)
add_library(escort_platform_common STATIC ${ESCORT_PLATFORM_COMMON_SOURCES})
target_link_libraries(escort_platform_common PUBLIC escort_core)
target_compile_options(escort_platform_common PRIVATE ${ESCORT_WARNINGS})

# The page's modules (page/): page.js imports the others and the game's
# code, escort.js, an ES module whose factory it calls with the page's side.
file(GLOB ESCORT_WEB_PAGE_MODULES CONFIGURE_DEPENDS ${ESCORT_WEB_DIR}/page/*.js)
# What the page shares with the C++ (platform/common/page_contract.h), as
# the module page_contract.js, written by a program built from that header
# and run under Node.
add_executable(escort_page_contract_js ${ESCORT_WEB_DIR}/page_contract_js.cpp)
target_include_directories(escort_page_contract_js PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(escort_page_contract_js PRIVATE ${ESCORT_WARNINGS})
target_link_options(escort_page_contract_js PRIVATE -sENVIRONMENT=node -sNODERAWFS)
set_target_properties(escort_page_contract_js PROPERTIES SUFFIX .js)
set(ESCORT_PAGE_CONTRACT ${ESCORT_SITE_DIR}/page_contract.js)
set(ESCORT_WEB_MODULE_OPTIONS -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createEscort
  -sEXPORTED_RUNTIME_METHODS=FS)

# The game's code, compiled once for the page and for the check of what it
# links.
add_library(escort_web_objects OBJECT ${ESCORT_WEB_DIR}/web_main.cpp ${ESCORT_WEB_DIR}/web_host.cpp
  ${ESCORT_WEB_DIR}/watch_host.cpp
  ${ESCORT_WEB_DIR}/text_mirror.cpp)
target_link_libraries(escort_web_objects PRIVATE escort_platform_common)
target_compile_options(escort_web_objects PRIVATE ${ESCORT_WARNINGS})
add_executable(escort_web $<TARGET_OBJECTS:escort_web_objects>)
target_link_libraries(escort_web PRIVATE escort_platform_common)
target_link_options(escort_web PRIVATE ${ESCORT_ASYNCIFY_OPTIONS} -sASYNCIFY_REMOVE=@${ESCORT_ASYNCIFY_REMOVE_FILE}
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js ${ESCORT_WEB_MODULE_OPTIONS})
set_target_properties(escort_web PROPERTIES OUTPUT_NAME escort SUFFIX .js LINK_DEPENDS ${ESCORT_ASYNCIFY_REMOVE_FILE}
  RUNTIME_OUTPUT_DIRECTORY ${ESCORT_SITE_DIR})
# A kept run is replayed only by the game code that played it: the page
# names its build by the SHA-256 of escort.wasm.
add_custom_command(TARGET escort_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DWASM=${ESCORT_SITE_DIR}/escort.wasm -DJS=${ESCORT_SITE_DIR}/escort.js
    -P ${ESCORT_WEB_DIR}/build_id.cmake
  VERBATIM)

# The favicon, the home-screen icons and the web app's maskable ones, drawn
# by the native build's icon tool from the destroyer picture, as the
# package's are.
set(ESCORT_SITE_ICON_SIZES 32 180 192 512)
set(ESCORT_SITE_MASKABLE_SIZES 192 512)
set(ESCORT_SITE_ICONS)
foreach(size IN LISTS ESCORT_SITE_ICON_SIZES)
  list(APPEND ESCORT_SITE_ICONS ${ESCORT_SITE_DIR}/escort-${size}.png)
endforeach()
foreach(size IN LISTS ESCORT_SITE_MASKABLE_SIZES)
  list(APPEND ESCORT_SITE_ICONS ${ESCORT_SITE_DIR}/escort-maskable-${size}.png)
endforeach()
add_custom_command(OUTPUT ${ESCORT_SITE_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESCORT_SITE_DIR}
  COMMAND ${ESCORT_MAKE_ICON_COMMAND} ${ESCORT_SITE_DIR} ${ESCORT_SITE_ICON_SIZES}
  COMMAND ${ESCORT_MAKE_ICON_COMMAND} --maskable ${ESCORT_SITE_DIR} ${ESCORT_SITE_MASKABLE_SIZES}
  DEPENDS ${ESCORT_MAKE_ICON_COMMAND}
  COMMENT "Drawing the page's icons"
  VERBATIM)

# The page, its modules, its manifest and its service worker, named after
# the build.
set(ESCORT_SITE_PAGES ${ESCORT_SITE_DIR}/index.html ${ESCORT_SITE_DIR}/help.html ${ESCORT_SITE_DIR}/sw.js
  ${ESCORT_SITE_DIR}/manifest.webmanifest ${ESCORT_SITE_DIR}/manifest-en.webmanifest)
foreach(module IN LISTS ESCORT_WEB_PAGE_MODULES)
  get_filename_component(name ${module} NAME)
  list(APPEND ESCORT_SITE_PAGES ${ESCORT_SITE_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${ESCORT_PAGE_CONTRACT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ESCORT_SITE_DIR}
  COMMAND ${ESCORT_NODE_COMMAND} $<TARGET_FILE:escort_page_contract_js> ${ESCORT_PAGE_CONTRACT}
  DEPENDS escort_page_contract_js
  COMMENT "Writing what the page shares with the game's code"
  VERBATIM)
add_custom_command(OUTPUT ${ESCORT_SITE_PAGES}
  COMMAND ${CMAKE_COMMAND} -DSITE=${ESCORT_SITE_DIR} -DWEB=${ESCORT_WEB_DIR} -P ${ESCORT_WEB_DIR}/site.cmake
  DEPENDS escort_web ${ESCORT_SITE_ICONS} ${ESCORT_WEB_DIR}/site.cmake ${ESCORT_WEB_DIR}/index.html
    ${ESCORT_WEB_DIR}/help.html
    ${ESCORT_WEB_DIR}/sw.js ${ESCORT_WEB_DIR}/manifest.webmanifest ${ESCORT_WEB_DIR}/manifest-en.webmanifest
    ${ESCORT_WEB_PAGE_MODULES}
    ${ESCORT_PAGE_CONTRACT}
  COMMENT "Naming the site's build"
  VERBATIM)
add_custom_target(escort_site ALL DEPENDS ${ESCORT_SITE_PAGES})

# Debian's python3, which has python3-websocket.
find_program(ESCORT_BROWSER_PYTHON NAMES python3 HINTS /usr/bin)

if(ESCORT_BUILD_TESTS)
  enable_testing()
  # GoogleTest from Debian's sources, built with the same compiler.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # The library's unit tests. The headless host's own tests stay native:
  # its snapshots need libpng, which the browser build does not have; so do
  # those of the player's folders, which the page, keeping its results in
  # IndexedDB, has none of.
  file(GLOB ESCORT_WEB_UNIT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/*.cpp)
  list(FILTER ESCORT_WEB_UNIT_TESTS EXCLUDE REGEX "/(headless|player_folders)_test\\.cpp$")
  add_executable(escort_unit_tests ${ESCORT_WEB_UNIT_TESTS})
  target_include_directories(escort_unit_tests PRIVATE tests/support ${ESCORT_GENERATED_DIR})
  target_link_libraries(escort_unit_tests PRIVATE escort_platform_common gtest gtest_main)
  target_compile_options(escort_unit_tests PRIVATE ${ESCORT_WARNINGS})
  target_precompile_headers(escort_unit_tests PRIVATE <gtest/gtest.h>)
  # The link's optimisation of the whole test program would cost more time
  # than it saves.
  target_link_options(escort_unit_tests PRIVATE -sALLOW_MEMORY_GROWTH -sENVIRONMENT=node -O1)
  set_target_properties(escort_unit_tests PROPERTIES SUFFIX .js)
  # One Node process for all of them: each start loads the whole program.
  # Left out: what cannot happen on the page. Emscripten starts no second
  # process (the test of odd files runs each case in a child), and its file
  # system cannot remove the current directory.
  add_test(NAME web.unit_tests COMMAND ${ESCORT_NODE_COMMAND} $<TARGET_FILE:escort_unit_tests>
    --gtest_filter=-ResultsFile.ResultsFileThatIsNotARegularFileIsError57:ResultsFile.StoreIntoAVanishedDirectoryIsError76)
  set_tests_properties(web.unit_tests PROPERTIES TIMEOUT 300 LABELS unit)

  # The same code linked with its function names, quickly (no optimisation,
  # no Asyncify: what is linked at all is the linker's choice, which they do
  # not change), for the check that no stream or locale of the C++ library
  # is among them.
  add_executable(escort_web_names $<TARGET_OBJECTS:escort_web_objects>)
  target_link_libraries(escort_web_names PRIVATE escort_platform_common)
  target_link_options(escort_web_names PRIVATE -O0 --profiling-funcs -sALLOW_MEMORY_GROWTH
    -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js)
  set_target_properties(escort_web_names PROPERTIES SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/names)
  add_test(NAME web.linked_code COMMAND ${ESCORT_BROWSER_PYTHON}
    ${PROJECT_SOURCE_DIR}/tests/web/check_linked_code.py ${CMAKE_BINARY_DIR}/names/escort_web_names.wasm)
  set_tests_properties(web.linked_code PROPERTIES LABELS unit)
  # Every character the golden battles' screens show, in both languages, has
  # its glyph in the page's font.
  add_test(NAME web.font_covers_the_screens COMMAND ${ESCORT_BROWSER_PYTHON}
    ${PROJECT_SOURCE_DIR}/tests/web/check_font_covers.py ${ESCORT_GENERATED_DIR}/escort_characters.txt
    ${PROJECT_SOURCE_DIR}/tests/golden/expected)
  set_tests_properties(web.font_covers_the_screens PROPERTIES LABELS unit)
  # The page's own logic under Node, no browser: its modules as the site
  # has them, page_contract.js among them (the watch link's streams and
  # Response need Node's fetch, which these tests leave on).
  file(GLOB ESCORT_PAGE_LOGIC_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/page/*_test.mjs)
  add_test(NAME web.page_logic COMMAND ${ESCORT_NODE} --test ${ESCORT_PAGE_LOGIC_TESTS})
  set_tests_properties(web.page_logic PROPERTIES TIMEOUT 120 LABELS unit
    ENVIRONMENT ESCORT_SITE=${ESCORT_SITE_DIR})
endif()

# The page in headless Chromium, compared with the pictures of a native
# escort-headless (given by scripts/web.sh when it has one).
set(ESCORT_HEADLESS "" CACHE FILEPATH "A native escort-headless for the browser tests")
if(ESCORT_BUILD_TESTS AND ESCORT_HEADLESS AND ESCORT_BROWSER_PYTHON)
  # One Chromium for each file: the page itself; its resume and results that
  # outlive storage troubles; its text for screen readers and its focus; on
  # phones, tablets and desktop windows the pad, the fit, the language,
  # loading and offline play.
  foreach(name page resume access phone watch results)
    add_test(NAME browser.${name}
      COMMAND ${ESCORT_BROWSER_PYTHON} ${PROJECT_SOURCE_DIR}/tests/browser/${name}_test.py
        --site ${ESCORT_SITE_DIR} --headless ${ESCORT_HEADLESS})
    set_tests_properties(browser.${name} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 LABELS browser)
  endforeach()
  # The game, its results, the resume, a second tab, the back-forward cache
  # and offline play in each engine, one browser each.
  foreach(engine chromium webkit firefox)
    add_test(NAME browser.engines.${engine}
      COMMAND ${ESCORT_BROWSER_PYTHON} ${PROJECT_SOURCE_DIR}/tests/browser/engines_test.py --engine ${engine}
        --site ${ESCORT_SITE_DIR} --headless ${ESCORT_HEADLESS})
    set_tests_properties(browser.engines.${engine} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 LABELS browser)
  endforeach()
endif()
