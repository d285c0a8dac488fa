gravik_bench(spline SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/spline.cpp LIBS gravik_platform_spline gravik_platform_engine)
