zk_bench(mini_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/mini_bench.cpp
  LIBS zk_sdl zk_alltypes zk_autopilot zk_progress zk_input zk_render zk_ui zk_audio zk_tween)
