get_property(gravik_all_libraries GLOBAL PROPERTY GRAVIK_LIBRARIES)
gravik_bench(effects SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/effects.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/support/RenderSession.cpp
             LIBS ${gravik_all_libraries})
