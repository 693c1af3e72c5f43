zk_bench(soak_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/soak_bench.cpp
  LIBS zk_sdl zk_alltypes zk_analytics zk_store zk_platform_ads zk_audio zk_tween zk_progress
       zk_input zk_render zk_ui)
