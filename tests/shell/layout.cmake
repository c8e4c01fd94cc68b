mqt_add_gtest(test_languageunit SOURCES languageunit_test.cpp LIBS mqt_core)
mqt_add_qtest(test_caption_plan SOURCES caption_plan_test.cpp LIBS mqt_ui)
mqt_add_qtest(test_layout_check SOURCES layout_check_test.cpp layout_check.h layout_check.cpp
              LIBS mqt_ui)
# Every window in every language on every screen size, with the shipped
# language files and the pictures the build paints.
mqt_add_qtest(test_layout_fit SOURCES layout_fit_test.cpp layout_check.h layout_check.cpp
              station_fakes.h LIBS mqt_ui)
add_dependencies(test_layout_fit mqt_res_pictures)
