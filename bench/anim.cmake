zk_bench(anim_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_bench.cpp
  LIBS zk_sdl zk_alltypes zk_models zk_input zk_core)
