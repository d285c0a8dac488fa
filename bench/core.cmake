gravik_bench(core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/core.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_core gravik_platform_engine)
