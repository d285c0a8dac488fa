gravik_bench(game SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game.cpp
             LIBS gravik_game gravik_cameras gravik_core gravik_platform_tween gravik_platform_engine)
