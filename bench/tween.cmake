gravik_bench(tween SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tween.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_platform_tween gravik_platform_engine)
