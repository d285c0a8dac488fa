get_property(gravik_all_libraries GLOBAL PROPERTY GRAVIK_LIBRARIES)
gravik_bench(report SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report.cpp LIBS ${gravik_all_libraries})
