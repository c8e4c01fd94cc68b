# Three tests of the station itself leave their evidence; one is reopened.
add_test(NAME evidence_smoke
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/evidence_smoke.sh $<TARGET_FILE:mouse-quality-test>)
set_tests_properties(evidence_smoke PROPERTIES TIMEOUT 180)
