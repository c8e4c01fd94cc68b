#!/usr/bin/env bash
# Builds the tests of everything that runs on more than one thread (the
# capture threads, the test's session and the station's flow, keeping a
# finished test, the results database's sender) under ThreadSanitizer in
# build-tsan/ and runs them; a data race fails the run.
#   scripts/check-threads.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$here/build-tsan"
jobs="${MQT_JOBS:-$(nproc)}"
targets=(test_mou_wave_thread test_continue_capture_thread test_evdev_capture test_mouse_test
         test_station_session test_continue_session test_unit_flow test_unit_keeping
         test_results_sender test_results_store)
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); else launcher=(); fi
cmake -S "$here" -B "$build_dir" -G Ninja "${launcher[@]}" -DMQT_THREAD_SANITIZER=ON \
  -DCMAKE_BUILD_TYPE=Debug -DMQT_WARNINGS_AS_ERRORS="${MQT_WARNINGS_AS_ERRORS:-ON}" >/dev/null
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$here/tests/tsan.supp"
export QT_QPA_PLATFORM=offscreen
suites="MouWaveThreadTest|ContinueCaptureTest|EvdevCaptureTest|EvdevRecordings|TestSessionTest"
suites+="|StationSessionTest"
suites+="|ContinueSessionTest|UnitFlow|UnitKeeping|SenderTest|SendProblemTellerTest|ResultsStoreTest"
(cd "$build_dir" && ctest --output-on-failure -j "$jobs" --timeout 300 -R "^($suites)\.")
echo "threads: no data race in ${targets[*]}"
