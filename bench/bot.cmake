get_property(gravik_all_libraries GLOBAL PROPERTY GRAVIK_LIBRARIES)
gravik_bench(bot SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bot.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS ${gravik_all_libraries})
