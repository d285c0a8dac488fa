gravik_bench(audio SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_services gravik_platform_audio gravik_core gravik_platform_engine)
