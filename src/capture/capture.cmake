# Capture logic (no Qt): record layout, capture loop, a fast mouse's reports
# combined per millisecond, record placement, recordings.
target_sources(mqt_core PRIVATE
  capture_record.cpp
  capture_loop.cpp
  report_combiner.cpp
  record_placement.cpp
  capture_recording.cpp
  capture_recording_reader.cpp
  loss_report.cpp
  combining_report.cpp
)
