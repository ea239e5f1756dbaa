# The benchmarks on both targets, each run briefly as a smoke test: they must build without a
# warning, and a program fails if any conversion in it fails.
require_benchmark_libraries

# The benchmark programs, and the flags that run each one briefly: 256 calls a class, 10 ms or
# so a point of conversion_bench's sweep (every benchmark of every class).
BENCHMARKS=(conversion_bench to_chars_bench from_chars_bench)
SMOKE_FLAGS=(--max_calls=256 --benchmark_min_time=0.01)

# smoke_benchmarks DIR [CMAKE ARGS...]: builds the benchmarks in $ROOT/DIR and runs each one
# briefly.
smoke_benchmarks() {
  local dir=$1
  shift
  echo "== $dir: benchmarks $*"
  cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON \
    -DBUILD_TESTING=OFF -DQEFGCVT_BUILD_BENCHMARKS=ON "$@" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS" --target "${BENCHMARKS[@]}"
  local bench log
  for bench in "${BENCHMARKS[@]}"; do
    log=$ROOT/$dir/$bench-smoke.txt
    if ! "$ROOT/$dir/bench/$bench" "${SMOKE_FLAGS[@]}" >"$log" 2>&1; then
      cat "$log"
      echo "== $dir: $bench failed"
      return 1
    fi
    echo "== $dir: $bench: $(grep -c ' ns ' "$log") benchmarks ran"
  done
}

smoke_benchmarks build-bench
smoke_benchmarks build-bench-i686 "${I686_TOOLCHAIN[@]}"
