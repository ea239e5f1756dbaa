# The fuzz targets in fuzz/, built with clang under ASan and UBSan, each run for a bounded time
# from its committed seed corpus (new inputs go to fuzz/corpus-work/, which git ignores). They
# compare two paths that clang compiled, so the whole suite first runs as clang builds it: that
# shows clang keeps x87 long double and the caller's rounding mode.
require_packages clang libclang-rt-14-dev
JOBS=$((JOBS < 8 ? JOBS : 8))
FUZZ_SECONDS=${QEFGCVT_FUZZ_SECONDS:-60}

build_and_test build-clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

echo "== build-fuzz: fuzz targets, ${FUZZ_SECONDS} s each"
cmake -S "$ROOT" -B "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF \
  -DQEFGCVT_FUZZ=ON -DQEFGCVT_SANITIZE=address,undefined >/dev/null
# Every target links under clang's sanitizers, the shared libraries among them.
cmake --build "$ROOT/build-fuzz" -j "$JOBS"
for corpus in "$ROOT"/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  cmake --build "$ROOT/build-fuzz" -j "$JOBS" --target "${target}_fuzz"
  mkdir -p "$ROOT/fuzz/corpus-work/$target"
  # A crash, a sanitizer report or an input slower than 10 s fails the stage; the input that did
  # it is kept in build-fuzz/ as crash-*, leak-* or timeout-*.
  log="$ROOT/build-fuzz/$target.log"
  if ! UBSAN_OPTIONS=print_stacktrace=1 "$ROOT/build-fuzz/fuzz/${target}_fuzz" \
      -max_total_time="$FUZZ_SECONDS" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$ROOT/build-fuzz/" "$ROOT/fuzz/corpus-work/$target" "$corpus" \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "== fuzzing $target failed"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
done
