# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
# The site's last step, after the link and the icons: names this build by
# its files and writes the page, its modules and the service worker with
# that name.
# cmake -DSITE=DIR -DWEB=DIR -P site.cmake
#   SITE: the site folder, with escort.js, escort.wasm, page_contract.js and
#         the icons in it
#   WEB:  src/platform/web, with index.html, sw.js, the manifests and
#         the page's modules in page/
configure_file(${WEB}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
configure_file(${WEB}/manifest-en.webmanifest ${SITE}/manifest-en.webmanifest COPYONLY)
configure_file(${WEB}/help.html ${SITE}/help.html COPYONLY)

# The page's modules, and what the page needs besides itself and them: the
# files the service worker keeps.
file(GLOB modules RELATIVE ${WEB}/page ${WEB}/page/*.js)
list(SORT modules)
file(GLOB icons RELATIVE ${SITE} ${SITE}/escort-*.png)
list(SORT icons)
# The build made page_contract.js, a module too, in the site.
set(files escort.js escort.wasm page_contract.js help.html manifest.webmanifest manifest-en.webmanifest ${icons})

# The build's name: changes whenever one of its files does.
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND sums "${sum} ${file}\n")
endforeach()
foreach(module IN LISTS modules)
  file(SHA256 ${WEB}/page/${module} sum)
  string(APPEND sums "${sum} ${module}\n")
endforeach()
string(SHA256 build "${sums}")
string(SUBSTRING ${build} 0 16 build)

# Every module names the modules it imports, and the page its first one,
# with the build (and the loading its code), so that no cache, the
# browser's or the service worker's, gives a page the files of another
# build.
set(versioned escort.js escort.wasm page_contract.js help.html)
foreach(module IN LISTS modules)
  file(READ ${WEB}/page/${module} code)
  string(REGEX REPLACE "from '\\./([A-Za-z_]+\\.js)'" "from './\\1?v=${build}'" code "${code}")
  string(REGEX MATCH "from '[^']*[^0-9a-f']'" unnamed "${code}")
  if(unnamed)
    message(FATAL_ERROR "${WEB}/page/${module}: an import the build cannot name: ${unnamed}")
  endif()
  file(WRITE ${SITE}/${module} "${code}")
  list(APPEND versioned ${module})
endforeach()

file(READ ${WEB}/index.html page)
string(REPLACE "src=\"page.js\"" "src=\"page.js?v=${build}\"" named "${page}")
if(named STREQUAL page)
  message(FATAL_ERROR "${WEB}/index.html has no <script type=\"module\" src=\"page.js\">")
endif()
# All of them asked for at once, not each after the module that imports it,
# and the game's code with them: the loading's fetch takes that answer.
set(preload "<link rel=\"preload\" href=\"escort.wasm?v=${build}\" as=\"fetch\" crossorigin>\n")
foreach(module escort.js page_contract.js ${modules})
  string(APPEND preload "<link rel=\"modulepreload\" href=\"${module}?v=${build}\">\n")
endforeach()
string(REPLACE "<!-- @ESCORT_SITE_MODULES@ -->\n" "${preload}" page "${named}")
if(page STREQUAL named)
  message(FATAL_ERROR "${WEB}/index.html has no place for the modules")
endif()
file(WRITE ${SITE}/index.html "${page}")

set(kept "'index.html'")
foreach(file IN LISTS files modules)
  list(FIND versioned ${file} at)
  if(at GREATER_EQUAL 0)
    string(APPEND kept ", '${file}?v=${build}'")
  else()
    string(APPEND kept ", '${file}'")
  endif()
endforeach()
file(READ ${WEB}/sw.js worker)
string(REPLACE "@ESCORT_SITE_BUILD@" "${build}" worker "${worker}")
string(REPLACE "@ESCORT_SITE_FILES@" "${kept}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
