# The browser game: zembrik.js, zembrik.wasm, zembrik.worker.js (threads), zembrik.data (the
# assets, preloaded into the page's file system as /assets) and the page, index.html.
add_executable(zembrik web_main.cpp)
target_link_libraries(zembrik PRIVATE zk_app)
set_target_properties(zembrik PROPERTIES SUFFIX ".js")
target_link_options(zembrik PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1
  # The frame loop stays the desktop's: it gives the browser its turn between frames.
  # Only the functions between main and that turn are rewritten for it: the rest of the game
  # runs as compiled.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144 "-sASYNCIFY_IMPORTS=['zk_web_next_frame']"
  "-sASYNCIFY_ONLY=['main','__original_main','__main_void','__main_argc_argv','zk::runApp*','zk::runGame*','zk::ScriptRunner::*','std::__2::function*','std::__2::__function::*','zk::web::nextFrame*']"
  # Workers for the scene loads and the ground's rows, ready before the first frame.
  -sPTHREAD_POOL_SIZE=5
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  -sENVIRONMENT=web,worker
  "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/zembrik_storage.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets")
set_property(TARGET zembrik APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/platform/web/zembrik_web.js"
  "${CMAKE_SOURCE_DIR}/platform/web/zembrik_storage.js")
configure_file(${CMAKE_SOURCE_DIR}/platform/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
  COPYONLY)
# What ./scripts/web serves: the page and the game's files, side by side.
if(ZEMBRIK_WEB_OUT)
  set_target_properties(zembrik PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZEMBRIK_WEB_OUT}")
  configure_file(${CMAKE_SOURCE_DIR}/platform/web/index.html ${ZEMBRIK_WEB_OUT}/index.html
    COPYONLY)
endif()
