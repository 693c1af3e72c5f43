zk_bench(render_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp LIBS zk_render zk_content zk_input zk_core)
