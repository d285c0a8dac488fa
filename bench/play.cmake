gravik_bench(play SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/play.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             LIBS gravik_run_level gravik_ui gravik_physics gravik_presentation gravik_game gravik_input gravik_cameras
                  gravik_core gravik_platform_render gravik_platform_anim gravik_platform_spline gravik_platform_rig
                  gravik_platform_input gravik_platform_ui gravik_platform_physics gravik_platform_tween
                  gravik_platform_engine)
