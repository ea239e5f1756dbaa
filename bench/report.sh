#!/usr/bin/env bash
# Builds the benchmarks (Release, x86_64) in a fresh build-bench-report, runs them with JSON
# output and writes doc/benchmarks.md and doc/benchmarks.png from it (about five minutes).
# Installs what a fresh Debian 12 machine lacks (uses sudo when not root).
#   bench/report.sh                               the library as it builds by default
#   bench/report.sh -DQEFGCVT_FORMATTER=platform  with extra CMake arguments
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
require_packages cmake make g++ libbenchmark-dev python3-matplotlib

dir=$ROOT/build-bench-report
rm -rf "$dir"  # a fresh cache: the formatter is the one the sources choose today
cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DQEFGCVT_BUILD_BENCHMARKS=ON "$@" >/dev/null
cmake --build "$dir" -j "$JOBS" --target conversion_bench >/dev/null
bench=$dir/bench/conversion_bench

echo "== the classes, 9 repetitions of each, in random order"
"$bench" --benchmark_filter='^[a-z]+\.(typical|large|small|long[0-9]+)/' \
  --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
  --benchmark_out="$dir/classes.json" --benchmark_out_format=json
echo "== the sweep by decimal exponent"
"$bench" --benchmark_filter='\.by_exponent/' --benchmark_min_time=0.05 \
  --benchmark_out="$dir/by_exponent.json" --benchmark_out_format=json >/dev/null

# Debian's python3, which python3-matplotlib serves, whatever else is first on PATH.
/usr/bin/python3 "$ROOT/bench/report.py" "$dir/classes.json" "$dir/by_exponent.json" "$ROOT/doc"
echo "== wrote doc/benchmarks.md and doc/benchmarks.png"
