if(TARGET mouse-quality-analyze)
  mqt_add_qtest(test_evidence_window SOURCES evidence_window_test.cpp station_fakes.h
                test_station.h LIBS mqt_ui)
  add_dependencies(test_evidence_window mouse-quality-analyze)
endif()
