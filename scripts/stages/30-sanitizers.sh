# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, any report fatal; the
# threads test under ThreadSanitizer. Sanitizer builds use at most 8 jobs.
JOBS=$((JOBS < 8 ? JOBS : 8))

export QEFGCVT_DIFFERENTIAL_CASES=100000  # the differential test's case count, cut for ASan
export UBSAN_OPTIONS=print_stacktrace=1
build_and_test build-asan -DQEFGCVT_SANITIZE=address,undefined
unset QEFGCVT_DIFFERENTIAL_CASES UBSAN_OPTIONS

echo "== build-tsan: the threads test under ThreadSanitizer"
cmake -S "$ROOT" -B "$ROOT/build-tsan" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON \
  -DQEFGCVT_SANITIZE=thread >/dev/null
cmake --build "$ROOT/build-tsan" -j "$JOBS" --target threads_test
(cd "$ROOT/build-tsan" &&
  TSAN_OPTIONS=halt_on_error=1 ctest -R '^Threads\.' --no-tests=error --output-on-failure)
