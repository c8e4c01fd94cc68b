if(NOT MQT_CORE_ONLY)
  # The hook with mice fed as their event nodes feed them.
  mqt_add_gtest(test_mouse_hook SOURCES mouse_hook_test.cpp LIBS mqt_platform)
  target_include_directories(test_mouse_hook PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../capture)

  # The hook on a real X server: XInput2 where no mouse can be read, and the
  # injected motion it then counts left out once a mouse can be read.
  add_executable(mouse_hook_rate_check mouse_hook_rate_check.cpp)
  set_target_properties(mouse_hook_rate_check PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(mouse_hook_rate_check PRIVATE mqt_platform)
  target_include_directories(mouse_hook_rate_check PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../capture)
  add_test(NAME mouse_hook_rate_under_xvfb
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/mouse_hook_xvfb.sh
                   $<TARGET_FILE:mouse_hook_rate_check>)
  set_tests_properties(mouse_hook_rate_under_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
