if(TARGET zk_models AND TARGET zk_bike)
  zk_bench(anim_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_bench.cpp
    LIBS zk_alltypes zk_models zk_input zk_core)
endif()
