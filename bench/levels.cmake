zk_bench(levels_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/levels_bench.cpp
  LIBS zk_sdl zk_alltypes zk_autopilot zk_progress zk_input zk_render zk_ui)
