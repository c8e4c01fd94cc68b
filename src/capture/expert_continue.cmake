# The continuous capture's Start and Stop on the expert console, and what the
# operator is told of reports a capture lost or combined.
if(NOT MQT_CORE_ONLY)
  target_sources(mqt_ui PRIVATE ExpertUnit_continue.cpp loss_display.cpp combining_display.cpp)
endif()
