# What a test leaves for its evidence: the reports it read, and placing a
# recording again as a test would (no Qt).
target_sources(mqt_core PRIVATE captured_reports.cpp recording_placement.cpp)
