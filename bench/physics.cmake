zk_bench(physics_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/physics_bench.cpp
  LIBS zk_ride zk_autopilot)
