# The report-rate monitor's mouse hook: the mice's own event nodes whenever
# one can be read, XInput2 raw motion on X11 only where none can.
if(NOT MQT_CORE_ONLY)
  target_sources(mqt_platform PRIVATE mouse_hook.cpp evdev_moves.cpp xinput_motion.cpp)
endif()
