zk_bench(store_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/store_bench.cpp LIBS zk_store zk_analytics)
