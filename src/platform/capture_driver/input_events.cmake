# Whole input_event records from the bytes of an event node; the capture's
# evdev source and the report-rate monitor's hook read mice through it.
if(NOT MQT_CORE_ONLY)
  target_sources(mqt_platform PRIVATE input_event_buffer.cpp)
endif()
