# The hook on the real path: mice enumerated with libudev, their emulated
# event nodes read, in umockdev's test bed (loaded by umockdev-wrapper).
if(NOT MQT_CORE_ONLY)
  pkg_check_modules(UMOCKDEV QUIET IMPORTED_TARGET umockdev-1.0)
  find_program(UMOCKDEV_WRAPPER umockdev-wrapper)
  if(UMOCKDEV_FOUND AND UMOCKDEV_WRAPPER)
    add_executable(test_mouse_hook_udev mouse_hook_udev_test.cpp)
    set_target_properties(test_mouse_hook_udev PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(test_mouse_hook_udev PRIVATE mqt_platform PkgConfig::UMOCKDEV
                          GTest::gtest GTest::gtest_main)
    add_test(NAME test_mouse_hook_udev
             COMMAND ${UMOCKDEV_WRAPPER} $<TARGET_FILE:test_mouse_hook_udev>)
    # The wrapper's library is loaded before the sanitizer's.
    set_tests_properties(test_mouse_hook_udev PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=1")
  else()
    message(WARNING "umockdev not found: the hook's udev test is not built")
  endif()
endif()
