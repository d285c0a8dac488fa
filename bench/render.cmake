gravik_bench(render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/AllocationCounter.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/support/RenderSession.cpp
             LIBS gravik_platform_backend_sdl gravik_platform_render gravik_platform_ui gravik_platform_input
                  gravik_platform_anim gravik_platform_spline gravik_platform_rig gravik_platform_tween
                  gravik_platform_engine)
