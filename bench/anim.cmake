gravik_bench(anim SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/anim.cpp LIBS gravik_platform_anim gravik_platform_engine)
