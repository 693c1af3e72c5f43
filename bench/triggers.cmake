zk_bench(triggers_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/triggers_bench.cpp
  LIBS zk_alltypes zk_autopilot zk_progress zk_input)
