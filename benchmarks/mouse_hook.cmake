# Moves per second the report-rate monitor's hook handles from a mouse's node.
if(NOT MQT_CORE_ONLY)
  mqt_add_benchmark(bench_mouse_hook
    SOURCES capture/mouse_hook_benchmark.cpp
    LIBS mqt_platform)
  target_include_directories(bench_mouse_hook PRIVATE ${CMAKE_SOURCE_DIR}/tests/capture)
endif()
