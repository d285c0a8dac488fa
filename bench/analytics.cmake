get_property(gravik_all_libraries GLOBAL PROPERTY GRAVIK_LIBRARIES)
gravik_bench(analytics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/analytics.cpp LIBS ${gravik_all_libraries})
