if(TARGET zk_level AND TARGET zk_autopilot)
  zk_bench(ride_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ride_bench.cpp
    LIBS zk_alltypes zk_autopilot zk_progress zk_input)
endif()
