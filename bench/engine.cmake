gravik_bench(engine SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_platform_engine)
