# The site's last step, after the link and the icons: names this build by
# its files and writes the page and the service worker with that name.
# cmake -DSITE=DIR -DWEB=DIR -P site.cmake
#   SITE: the site folder, with escort.js, escort.wasm and the icons in it
#   WEB:  src/platform/web, with index.html, sw.js and manifest.webmanifest
configure_file(${WEB}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)

# What the page needs besides itself, the files the service worker keeps.
file(GLOB icons RELATIVE ${SITE} ${SITE}/escort-*.png)
list(SORT icons)
set(files escort.js escort.wasm manifest.webmanifest ${icons})

# The build's name: changes whenever one of its files does.
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND sums "${sum} ${file}\n")
endforeach()
string(SHA256 build "${sums}")
string(SUBSTRING ${build} 0 16 build)

# The page names its script with the build (and the script its code), so
# that no cache, the browser's or the service worker's, gives a page the
# files of another build.
file(READ ${WEB}/index.html page)
string(REPLACE "src=\"escort.js\"" "src=\"escort.js?v=${build}\"" named "${page}")
if(named STREQUAL page)
  message(FATAL_ERROR "${WEB}/index.html has no <script src=\"escort.js\">")
endif()
file(WRITE ${SITE}/index.html "${named}")

set(kept "'index.html'")
foreach(file IN LISTS files)
  if(file MATCHES "^escort\\.(js|wasm)$")
    string(APPEND kept ", '${file}?v=${build}'")
  else()
    string(APPEND kept ", '${file}'")
  endif()
endforeach()
file(READ ${WEB}/sw.js worker)
string(REPLACE "@ESCORT_SITE_BUILD@" "${build}" worker "${worker}")
string(REPLACE "@ESCORT_SITE_FILES@" "${kept}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
