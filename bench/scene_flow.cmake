zk_bench(scene_flow_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_flow_bench.cpp
  LIBS zk_sdl zk_alltypes zk_menu zk_ride zk_progress zk_input zk_render zk_ui)
