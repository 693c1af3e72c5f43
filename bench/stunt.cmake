zk_bench(stunt_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/stunt_bench.cpp
  LIBS zk_sdl zk_alltypes zk_progress zk_input zk_render zk_ui)
