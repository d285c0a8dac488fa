gravik_bench(canvas SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/canvas.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_platform_ui gravik_platform_input gravik_platform_engine)
