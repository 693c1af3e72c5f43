zk_bench(ads_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ads_bench.cpp
  LIBS zk_sdl zk_alltypes zk_platform_ads zk_render zk_ui zk_input zk_core)
