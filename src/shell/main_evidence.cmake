# Each test's saved recording and results-log line on the main window, and
# reopening a saved test through the open dialog.
if(NOT MQT_CORE_ONLY)
  target_sources(mqt_ui PRIVATE MainUnit_evidence.cpp file_open_dialog.cpp)
endif()
