mqt_add_gtest(test_devices
  SOURCES extract_field_test.cpp device_list_test.cpp inf_test.cpp device_management_test.cpp
  LIBS mqt_core)
# The udev rule against mouse, keyboard and combined nodes.
mqt_add_gtest(test_udev_rule SOURCES udev_rule_test.cpp LIBS mqt_core)
