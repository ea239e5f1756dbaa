#!/usr/bin/env bash
# Checks that the working tree's library gives the same results as COMMIT's, on x86_64 and i686:
# builds the shared library of both (COMMIT in a git worktree), builds tools/ for both targets,
# runs library_identity on CASES random cases (default 10^6) for each target and prints how to
# time the two builds with ab_bench. Exits 1 when a target shows a mismatch in what a caller may
# read (bytes past the terminator, or of a failed call, are counted apart) or fails to run.
# Installs what a fresh Debian 12 machine lacks (uses sudo when not root).
#   scripts/compare_with.sh HEAD                 the working tree against its last commit
#   scripts/compare_with.sh 992f9d0 100000000    against 992f9d0, on 10^8 cases
# COMPARE_DIR (default /tmp/qefgcvt-compare) holds the worktree and the builds; COMPARE_JOBS
# sets the build jobs and library_identity's threads (default: every core).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 COMMIT [CASES]" >&2
  exit 2
fi
commit=$(git -C "$ROOT" rev-parse --verify "$1^{commit}")
cases=${2:-1000000}
work=${COMPARE_DIR:-/tmp/qefgcvt-compare}
jobs=${COMPARE_JOBS:-$JOBS}

require_packages cmake make g++ g++-multilib git
require_benchmark_libraries
require_locales

mkdir -p "$work"
old_source="$work/source-${commit:0:12}"
if [ ! -d "$old_source" ]; then
  git -C "$ROOT" worktree prune
  git -C "$ROOT" worktree add --detach "$old_source" "$commit" >/dev/null 2>&1
fi

# build_library SOURCE BUILD [CMAKE ARGS...]: builds SOURCE's shared library in BUILD and prints
# its path; fails, printing nothing, where either step fails (errexit does not reach into the
# command substitution that calls it).
build_library() {
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null ||
    return
  cmake --build "$build" -j "$jobs" --target qefgcvt_r >/dev/null || return
  find "$build" -name libqefgcvt_r.so -print -quit
}

status=0
timing=()
for target in x86_64 i686; do
  args=()
  [ "$target" = i686 ] && args=("${I686_TOOLCHAIN[@]}")
  echo "== $target: ${commit:0:12} against the working tree"
  old_library=$(build_library "$old_source" "$work/old-${commit:0:12}-$target" "${args[@]}")
  new_library=$(build_library "$ROOT" "$work/new-$target" "${args[@]}")
  cmake -S "$ROOT/tools" -B "$work/tools-$target" "${args[@]}" >/dev/null
  cmake --build "$work/tools-$target" -j "$jobs" >/dev/null
  "$work/tools-$target/library_identity" "$old_library" "$new_library" --cases "$cases" \
    --threads "$jobs" --readable-only || status=1
  timing+=("$work/tools-$target/ab_bench $old_library $new_library")
done

echo "== to time the two builds (fixed.CLASS/old against fixed.CLASS/new, ...):"
for command in "${timing[@]}"; do
  echo "  $command --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true" \
    "--benchmark_report_aggregates_only=true"
done
[ "$status" -eq 0 ] && echo "== no mismatch on either target" || echo "== MISMATCHES: see above"
exit "$status"
