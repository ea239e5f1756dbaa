# The benchmarks on both targets, each run briefly as a smoke test: they must build without a
# warning, and the program fails if any conversion in it fails.
require_packages libbenchmark-dev
# i686 needs Debian's 32-bit Google Benchmark, through multiarch.
require_i386_architecture
require_packages libbenchmark-dev:i386

# smoke_benchmarks DIR [CMAKE ARGS...]: builds the benchmarks in $ROOT/DIR and runs each one
# for 10 ms or so (every benchmark of every class).
smoke_benchmarks() {
  local dir=$1
  shift
  echo "== $dir: benchmarks $*"
  cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=Release -DQEFGCVT_WERROR=ON \
    -DBUILD_TESTING=OFF -DQEFGCVT_BUILD_BENCHMARKS=ON "$@" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS" --target conversion_bench
  local log=$ROOT/$dir/bench-smoke.txt
  if ! "$ROOT/$dir/bench/conversion_bench" --benchmark_min_time=0.01 >"$log" 2>&1; then
    cat "$log"
    echo "== $dir: the benchmarks failed"
    return 1
  fi
  echo "== $dir: $(grep -c ' ns ' "$log") benchmarks ran"
}

smoke_benchmarks build-bench
smoke_benchmarks build-bench-i686 "${I686_TOOLCHAIN[@]}"
