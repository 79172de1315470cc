# The browser build's libraries: built by tools/web/deps.sh from Debian's source packages into
# one prefix (CANDY_WEB_PREFIX, by default in the cache folder deps.sh uses), and offered here
# under the target names that the desktop build's find_package and pkg-config calls give, so the
# rest of the build reads the same. What the
# browser does itself (HTTP, threads, the GL loader) has empty targets.
# The same folder as tools/web/deps.sh chooses.
if(DEFINED ENV{CANDY_WEB_CACHE})
  set(candy_web_cache "$ENV{CANDY_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(candy_web_cache "$ENV{XDG_CACHE_HOME}/candyshop-web")
else()
  set(candy_web_cache "$ENV{HOME}/.cache/candyshop-web")
endif()
set(CANDY_WEB_PREFIX "${candy_web_cache}/prefix" CACHE PATH "where tools/web/deps.sh installed the libraries")
if(NOT EXISTS "${CANDY_WEB_PREFIX}/stamps/sqlite3")
  message(FATAL_ERROR "The browser build's libraries are not in CANDY_WEB_PREFIX (\"${CANDY_WEB_PREFIX}\"): "
                      "run tools/web.sh, which builds them first")
endif()

function(candy_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes "")
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes "${CANDY_WEB_PREFIX}/include/${dir}")
  endforeach()
  set(libs "")
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${CANDY_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

candy_web_library(nlohmann_json::nlohmann_json INCLUDES .)
candy_web_library(fmt::fmt INCLUDES . LIBS fmt)
candy_web_library(SQLite::SQLite3 INCLUDES . LIBS sqlite3)
candy_web_library(pugixml::pugixml INCLUDES . LIBS pugixml)
candy_web_library(PkgConfig::SDL2 INCLUDES SDL2 . LIBS SDL2_ttf freetype SDL2_image SDL2)
candy_web_library(PkgConfig::EPOXY)
candy_web_library(PkgConfig::ESPEAK)
candy_web_library(CURL::libcurl)
candy_web_library(Threads::Threads)
set(BULLET_INCLUDE_DIRS "${CANDY_WEB_PREFIX}/include/bullet")
set(BULLET_LIBRARIES "${CANDY_WEB_PREFIX}/lib/libBulletDynamics.a" "${CANDY_WEB_PREFIX}/lib/libBulletCollision.a"
                     "${CANDY_WEB_PREFIX}/lib/libLinearMath.a")
# glm is headers only, beside the others.
include_directories(SYSTEM "${CANDY_WEB_PREFIX}/include")
