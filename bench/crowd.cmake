get_property(gravik_all_libraries GLOBAL PROPERTY GRAVIK_LIBRARIES)
gravik_bench(crowd SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/crowd.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS ${gravik_all_libraries})
