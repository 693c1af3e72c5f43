zk_bench(runs_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/runs_bench.cpp
  LIBS zk_sdl zk_alltypes zk_autopilot zk_runs zk_progress zk_input zk_render zk_ui zk_core)
