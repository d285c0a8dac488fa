gravik_bench(bodies SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bodies.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_demos gravik_physics gravik_input gravik_presentation gravik_core gravik_platform_render
                  gravik_platform_physics gravik_platform_input gravik_platform_engine)
