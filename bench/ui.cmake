zk_bench(ui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp LIBS zk_ui zk_gameui)
