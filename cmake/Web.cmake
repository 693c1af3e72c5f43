# The browser build (emcmake): the libraries come from the cache scripts/web-libraries fills,
# each as the imported target the desktop's package lookups would make, so the folders' own
# lists read the same on both. The header-only libraries are reached through a folder of links
# in the build tree, never through the host's whole include folder.
if(NOT ZEMBRIK_WEB_LIBRARIES OR NOT EXISTS "${ZEMBRIK_WEB_LIBRARIES}")
  message(FATAL_ERROR "the browser build needs -DZEMBRIK_WEB_LIBRARIES=FILE, the list "
                      "scripts/web-libraries prints (./scripts/web passes it)")
endif()
include("${ZEMBRIK_WEB_LIBRARIES}")

set(ZEMBRIK_TESTS OFF CACHE BOOL "" FORCE)
set(ZEMBRIK_BENCH OFF CACHE BOOL "" FORCE)

# Threads (scene loads, ground generation) run on the browser's workers; exceptions carry the
# engine's scene errors; the toolchain's C++ library has its coroutines in experimental/.
add_compile_options(-pthread -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

function(zk_web_library name prefix includes)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}")
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${prefix}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

zk_web_library(PkgConfig::SDL2 "${ZEMBRIK_WEB_SDL2}" "${ZEMBRIK_WEB_SDL2}/include" SDL2)
zk_web_library(PkgConfig::BULLET "${ZEMBRIK_WEB_BULLET}" "${ZEMBRIK_WEB_BULLET}/include/bullet"
               BulletDynamics BulletCollision LinearMath)
zk_web_library(PkgConfig::BOX2D "${ZEMBRIK_WEB_BOX2D}"
               "${ZEMBRIK_WEB_BOX2D}/include;${ZEMBRIK_WEB_BOX2D}/include/box2d" box2d)
zk_web_library(SQLite::SQLite3 "${ZEMBRIK_WEB_SQLITE}" "${ZEMBRIK_WEB_SQLITE}/include" sqlite3)
# The toolchain's own OpenAL, on the browser's Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

set(zk_web_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir nlohmann stb tweeny)
  if(NOT EXISTS "${zk_web_headers}/${dir}")
    file(MAKE_DIRECTORY "${zk_web_headers}")
    file(CREATE_LINK "/usr/include/${dir}" "${zk_web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
# The GL backend's table of entry points is declared from the GL registry's header (the types
# only: the functions come from the WebGL 2 context at run time).
if(NOT EXISTS "${zk_web_headers}/GL/glcorearb.h")
  file(MAKE_DIRECTORY "${zk_web_headers}/GL")
  file(CREATE_LINK "/usr/include/GL/glcorearb.h" "${zk_web_headers}/GL/glcorearb.h" SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
include_directories(SYSTEM "${zk_web_headers}")
