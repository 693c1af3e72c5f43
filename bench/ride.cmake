zk_bench(ride_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ride_bench.cpp
  LIBS zk_alltypes zk_autopilot zk_progress zk_input zk_render zk_ui zk_audio zk_tween)
