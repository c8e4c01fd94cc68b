# The station on a Wayland desktop (Weston with Xwayland); skipped where
# Weston or Xwayland is not installed.
add_test(NAME station_smoke_wayland
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/station_wayland.sh $<TARGET_FILE:mouse-quality-test>)
set_tests_properties(station_smoke_wayland PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
