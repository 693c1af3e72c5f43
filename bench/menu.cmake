zk_bench(menu_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp
  LIBS zk_sdl zk_alltypes zk_menu zk_progress zk_input zk_render zk_ui)
