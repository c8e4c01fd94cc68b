# Main window captions and layout by language: the tables (no Qt) and their
# application to the window's named controls; the fonts every window is
# measured and drawn in.
target_sources(mqt_core PRIVATE Languageunit.cpp)
if(NOT MQT_CORE_ONLY)
  target_sources(mqt_ui PRIVATE caption_plan.h caption_plan.cpp station_fonts.h station_fonts.cpp)
endif()
