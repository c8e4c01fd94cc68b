# Records per second through driver, capture loop, hand-over and placement.
if(NOT MQT_CORE_ONLY)
  mqt_add_benchmark(bench_capture_pipeline
    SOURCES capture/capture_pipeline_benchmark.cpp
    LIBS mqt_threads)
  # A simulated 8000 Hz mouse for a minute through the same pipeline, its
  # interval lines in a memo like the expert console's.
  mqt_add_benchmark(bench_fast_mouse
    SOURCES capture/fast_mouse_benchmark.cpp
    LIBS mqt_ui)
endif()
