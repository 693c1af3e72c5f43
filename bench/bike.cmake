zk_bench(bike_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bike_bench.cpp
  LIBS zk_alltypes zk_autopilot zk_progress zk_input)
