# The evidence of finished tests (no Qt): the saved recording's comment lines
# and name, the results log's lines, reading the settings back, and keeping
# both through the evidence store; reopening a saved test.
target_sources(mqt_core PRIVATE
  test_evidence.cpp
  recorded_settings.cpp
  evidence_keeper.cpp
  saved_test.cpp
)
