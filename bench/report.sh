#!/usr/bin/env bash
# Builds the benchmarks (Release) for x86_64 and for i686 in fresh build-bench-report*
# directories, runs them with JSON output and writes doc/benchmarks.md and doc/benchmarks.png
# from it. Installs what a fresh Debian 12 machine lacks (uses sudo when not root).
#   bench/report.sh                               the library as it builds by default
#   bench/report.sh -DQEFGCVT_FORMATTER=platform  with extra CMake arguments
#   BENCH_REPETITIONS=9 bench/report.sh           repetitions of each class benchmark (9)
#   BENCH_CPUS=2-5 bench/report.sh                every run pinned to those CPUs (taskset)
#   BENCH_JOBS=4 bench/report.sh                  builds with at most 4 jobs (default: every CPU)
#   BENCH_ONLY=to_chars bench/report.sh           to_chars_bench alone: its section of
#                                                 doc/benchmarks.md anew, the rest as it was
#   BENCH_ONLY=from_chars bench/report.sh         from_chars_bench alone, the same way
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
require_toolchain
require_benchmark_libraries
require_packages python3-matplotlib linux-perf

repetitions=${BENCH_REPETITIONS:-9}
only=${BENCH_ONLY:-}
if [ -n "$only" ] && [ "$only" != to_chars ] && [ "$only" != from_chars ]; then
  echo "BENCH_ONLY takes to_chars, from_chars or nothing, not $only" >&2
  exit 2
fi
programs=(conversion_bench to_chars_bench from_chars_bench)
[ -z "$only" ] || programs=("${only}_bench")
pin=()
[ -z "${BENCH_CPUS:-}" ] || pin=(taskset -c "$BENCH_CPUS")
results=$ROOT/build-bench-report/results
rm -rf "$ROOT"/build-bench-report "$ROOT"/build-bench-report-i686  # fresh caches

# build TARGET DIR [CMAKE ARGS...]: builds the benchmarks for TARGET in $ROOT/DIR.
build() {
  local target=$1 dir=$ROOT/$2
  shift 2
  echo "== $target: building in $dir"
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DQEFGCVT_BUILD_BENCHMARKS=ON "$@" >/dev/null
  cmake --build "$dir" -j "${BENCH_JOBS:-$JOBS}" --target "${programs[@]}" >/dev/null
  mkdir -p "$results/$target"
}

# classes BENCH OUT.json [FLAGS...]: the classes, every benchmark repeated, the repetitions of
# all of them in random order; the FLAGS come last and override those before.
classes() {
  local bench=$1 out=$2
  shift 2
  "${pin[@]}" "$bench" --benchmark_filter=-by_exponent \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null
}

# sweep BENCH OUT.json: the sweep by decimal exponent, one short run a point.
sweep() {
  "${pin[@]}" "$1" --benchmark_filter='\.by_exponent/' --benchmark_min_time=0.05 \
    --benchmark_out="$2" --benchmark_out_format=json >/dev/null
}

build x86_64 build-bench-report "$@"
build i686 build-bench-report-i686 "${I686_TOOLCHAIN[@]}" "$@"
x86_64=$ROOT/build-bench-report/bench
i686=$ROOT/build-bench-report-i686/bench

if [ -z "$only" ]; then
  # Whether this machine counts branch misses at all; the benchmarks read the same counter.
  perf stat -e instructions,branch-misses true 2>&1 |
    awk '/instructions|branch-misses/ { $1 = $1; print }' >"$results/perf.txt" || true

  # x86_64 runs the classes on pools twice as large too, in the same run.
  echo "== x86_64: the classes, on pools of 65536 inputs and of 131072, $repetitions repetitions"
  classes "$x86_64/conversion_bench" "$results/x86_64/classes.json" --doubled_pools
  echo "== i686: the classes, $repetitions repetitions"
  classes "$i686/conversion_bench" "$results/i686/classes.json"
  for target in x86_64 i686; do
    echo "== $target: the sweep by decimal exponent"
    sweep "${!target}/conversion_bench" "$results/$target/by_exponent.json"
  done
fi
for program in "${programs[@]}"; do
  [ "$program" != conversion_bench ] || continue
  for target in x86_64 i686; do
    echo "== $target: ${program%_bench}, $repetitions repetitions"
    classes "${!target}/$program" "$results/$target/${program%_bench}.json"
  done
done

# What was measured: the commit, and whether the library's sources differ from it.
commit=$(git -C "$ROOT" rev-parse --short HEAD)
library=$(git -C "$ROOT" log -1 --format=%h -- src include CMakeLists.txt)
changed=$(git -C "$ROOT" status --porcelain -- src include bench CMakeLists.txt | wc -l)

# Debian's python3, which python3-matplotlib serves, whatever else is first on PATH.
/usr/bin/python3 "$ROOT/bench/report.py" --commit "$commit" --library-commit "$library" \
  --changed-files "$changed" --repetitions "$repetitions" --cpus "${BENCH_CPUS:-}" \
  ${only:+--only "$only"} "$results" "$ROOT/doc"
if [ -n "$only" ]; then
  echo "== wrote the $only section of doc/benchmarks.md"
else
  echo "== wrote doc/benchmarks.md and doc/benchmarks.png"
fi
