gravik_bench(physics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/physics.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_physics gravik_core gravik_platform_physics gravik_platform_engine)
