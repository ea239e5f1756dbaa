#!/usr/bin/python3
"""Writes doc/benchmarks.md and doc/benchmarks.png from the benchmarks' JSON output.

    report.py [--commit C --library-commit L --changed-files N --repetitions R] RESULTS DOC_DIR

RESULTS holds, for each of x86_64 and i686, TARGET/classes.json (the classes, run with
repetitions: the fastest is used; on x86_64 each class also on a pool of twice as many inputs,
FORM.CLASS_x2) and TARGET/by_exponent.json (the sweep by decimal exponent); and perf.txt, what
`perf stat -e instructions,branch-misses true` printed. bench/report.sh makes them all.
"""
import argparse
import json
import platform
import textwrap
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # no display: write the file only
import matplotlib.pyplot as plt  # noqa: E402

TARGETS = ["x86_64", "i686"]
CLASSES = [
    ("typical", "typical, 1e-20..1e20"),
    ("typical_exact", "typical, documented buffer"),
    ("large", "large, 1e300..1e4900"),
    ("small", "small, 1e-4900..1e-300"),
    ("long100", "long, 100 {unit}"),
    ("long5000", "long, 5000 {unit}"),
]
PEERS = ["public", "platform", "snprintf", "to_chars"]
FORMS = {
    "fixed": {
        "title": "Fixed notation",
        "digits": "0..17 places (small magnitudes: as many more as reach 1..18 significant "
                  "digits; long: 100 or 5000 places)",
        "labels": ["qfcvt_r", "qfcvt_r on the platform formatter", 'snprintf "%.*Lf"',
                   "to_chars fixed"],
        "sweep": "qfcvt_r, 6 places",
        "unit": "places",
    },
    "exponent": {
        "title": "Exponent notation",
        "digits": "1..19 significant digits (long: 100 or 5000)",
        "labels": ["qecvt_r", "qecvt_r on the platform formatter", 'snprintf "%.*Le"',
                   "to_chars scientific"],
        "sweep": "qecvt_r, 17 significant digits",
        "unit": "digits",
    },
}
SAME_CODE = """In this run the public functions use the platform formatter: the first two columns
measure the same code, and the ratios show only the noise around 1."""

# How much faster than the platform path the public functions must be, per class.
# The speed-up over the platform path each class aims at, by target; every other class aims at 2x.
SPEED_TARGETS = {
    "x86_64": {("fixed", "typical"): 16.0, ("fixed", "large"): 50.0, ("fixed", "small"): 50.0,
               ("exponent", "typical"): 12.0},
    "i686": {("fixed", "typical"): 10.0, ("fixed", "large"): 25.0, ("fixed", "small"): 30.0,
             ("exponent", "typical"): 8.0},
}

# The speed-up over snprintf "%.*Le" that exponent notation's large and small classes aim at.
SNPRINTF_TARGETS = {"x86_64": 80.0, "i686": 120.0}
# How much slower than with one large buffer the typical classes may be with documented buffers.
DOCUMENTED_BUFFER_SLACK = 0.10


def load(path):
    with open(path) as f:
        return json.load(f)


DOUBLED = "_x2"  # the suffix of a class run on a pool twice as large


def fastest(data, doubled=False):
    """{(form, class, peer): the fastest repetition's entry} of the class benchmarks, those on
    the usual pools or, when `doubled`, those on pools twice as large."""
    out = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "min":
            continue
        form_class, peer = b["run_name"].split("/")[:2]
        form, cls = form_class.split(".")
        if cls.endswith(DOUBLED) != doubled:
            continue
        if doubled:
            cls = cls[:-len(DOUBLED)]
        assert b["time_unit"] == "ns", b["time_unit"]
        out[(form, cls, peer)] = b
    return out


def sweep(data):
    """{form: {peer: [(exponent, ns per call)]}} from the by-exponent family."""
    out = {}
    for b in data["benchmarks"]:
        form_class, peer, exponent = b["run_name"].split("/")
        form = form_class.split(".")[0]
        out.setdefault(form, {}).setdefault(peer, []).append((int(exponent), b["cpu_time"]))
    for peers in out.values():
        for points in peers.values():
            points.sort()
    return out


def calls_per_run(entry):
    """The calls a run of a class makes, from its name: NAME/PEER/iterations:N."""
    for part in entry["run_name"].split("/"):
        if part.startswith("iterations:"):
            return int(part.split(":")[1])
    raise ValueError(entry["run_name"])


def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def ns(t):
    return f"{t:,.0f}" if t >= 100 else f"{t:.1f}"


def count(n):
    return f"{n:,.0f}"


def paragraph(text):
    """The text as one paragraph, in lines of at most 96 characters."""
    return textwrap.fill(" ".join(text.split()), 96, break_long_words=False,
                         break_on_hyphens=False)


def markdown(head, rows):
    lines = ["| " + " | ".join(head) + " |", "|" + " --- |" * len(head)]
    lines += ["| " + " | ".join(cells) + " |" for cells in rows]
    return "\n".join(lines)


def present(times, form):
    """The classes of the form that ran, with their labels."""
    unit = FORMS[form]["unit"]
    return [(cls, label.format(unit=unit)) for cls, label in CLASSES
            if (form, cls, "public") in times]


def class_table(form, times, formatter, counted, target_name):
    notation = FORMS[form]
    head = ["class", "calls a run", "distinct inputs",
            f"{notation['labels'][0]} ({formatter})"] + notation["labels"][1:] + [
            "speed-up", "target", "met"]
    if counted:
        head += ["branch misses a call (public / platform)"]
    rows = []
    for cls, label in present(times, form):
        entries = [times.get((form, cls, peer)) for peer in PEERS]
        public, peer = entries[0], entries[1]
        ratio = peer["cpu_time"] / public["cpu_time"]
        target = SPEED_TARGETS[target_name].get((form, cls), 2.0)
        cells = [label, count(calls_per_run(public)), count(public["distinct_inputs"])]
        cells += [ns(e["cpu_time"]) if e else "-" for e in entries]
        cells += [f"{ratio:.2f}x", f">= {target:g}x", "yes" if ratio >= target else "no"]
        if counted:
            cells.append(f"{public['branch_misses']:.2f} / {peer['branch_misses']:.2f}")
        rows.append(cells)
    return markdown(head, rows)


def targets(form, cls):
    return " / ".join(f"{SPEED_TARGETS[t][(form, cls)]:g}x" for t in ("x86_64", "i686"))


def snprintf_table(times, target_name):
    """Exponent notation's large and small classes against snprintf "%.*Le"."""
    target = SNPRINTF_TARGETS[target_name]
    head = ["class", "qecvt_r", 'snprintf "%.*Le"', "speed-up", "target", "met"]
    rows = []
    for cls, label in present(times, "exponent"):
        if cls not in ("large", "small"):
            continue
        public = times[("exponent", cls, "public")]["cpu_time"]
        peer = times[("exponent", cls, "snprintf")]["cpu_time"]
        ratio = peer / public
        rows.append([label, ns(public), ns(peer), f"{ratio:.2f}x", f">= {target:g}x",
                     "yes" if ratio >= target else "no"])
    return markdown(head, rows)


def buffer_table(times):
    """The public functions with documented buffers against one large buffer."""
    head = ["notation", "one large buffer", "documented buffer", "change", "target", "met",
            "radix lookup", "lookup / large buffer"]
    lookup = times.get(("room", "radix", "lookup"))
    rows = []
    for form in FORMS:
        large = times.get((form, "typical", "public"))
        exact = times.get((form, "typical_exact", "public"))
        if not large or not exact:
            continue
        change = exact["cpu_time"] / large["cpu_time"] - 1
        share = ["-", "-"]
        if lookup:
            share = [ns(lookup["cpu_time"]),
                     f"{lookup['cpu_time'] / large['cpu_time'] * 100:.1f}%"]
        rows.append([FORMS[form]["title"].lower(), ns(large["cpu_time"]), ns(exact["cpu_time"]),
                     f"{change * 100:+.1f}%", f"<= +{DOCUMENTED_BUFFER_SLACK * 100:g}%",
                     "yes" if change <= DOCUMENTED_BUFFER_SLACK else "no"] + share)
    return markdown(head, rows)


def bare_steps_table(times, target_name):
    """The typical classes against their bare steps (bench/bare_steps.h)."""
    head = ["class", "public function", "bare steps", "platform path", "speed-up",
            "speed-up at the bare steps", "target", "target within the bare steps"]
    rows = []
    for form in FORMS:
        public = times.get((form, "typical", "public"))
        least = times.get((form, "typical", "bare"))
        if not public or not least:
            continue
        peer = times[(form, "typical", "platform")]["cpu_time"]
        target = SPEED_TARGETS[target_name][(form, "typical")]
        bound = peer / least["cpu_time"]
        rows.append([f"{FORMS[form]['labels'][0]}, typical", ns(public["cpu_time"]),
                     ns(least["cpu_time"]), ns(peer), f"{peer / public['cpu_time']:.2f}x",
                     f"{bound:.2f}x", f">= {target:g}x", "yes" if bound >= target else "no"])
    return markdown(head, rows)


def digit_table(times):
    head = ["class", "digits a call", "public function", "platform path", "snprintf",
            "to_chars"]
    rows = []
    for form in FORMS:
        for cls, label in present(times, form):
            public = times[(form, cls, "public")]
            if "digits" not in public:
                continue
            digits = public["digits"]
            cells = [f"{FORMS[form]['title'].split()[0].lower()}, {label}", count(digits)]
            cells += [f"{times[(form, cls, peer)]['cpu_time'] / digits:.2f}" for peer in PEERS]
            rows.append(cells)
    return markdown(head, rows)


def doubling_table(times, doubled, inputs, doubled_inputs):
    head = ["class", f"public, {inputs:,}", f"public, {doubled_inputs:,}", "change",
            f"platform path, {inputs:,}", f"platform path, {doubled_inputs:,}", "change",
            "distinct inputs a run"]
    rows = []
    for form in FORMS:
        for cls, label in present(times, form):
            if (form, cls, "public") not in doubled:
                continue
            cells = [f"{FORMS[form]['title'].split()[0].lower()}, {label}"]
            for peer in PEERS[:2]:
                a = times[(form, cls, peer)]["cpu_time"]
                b = doubled[(form, cls, peer)]["cpu_time"]
                cells += [ns(a), ns(b), f"{(b / a - 1) * 100:+.1f}%"]
            first = times[(form, cls, "public")]["distinct_inputs"]
            second = doubled[(form, cls, "public")]["distinct_inputs"]
            cells.append(count(first) if first == second else f"{count(first)}, {count(second)}")
            rows.append(cells)
    return markdown(head, rows)


def prefix_classes(runs):
    """The sentence on the classes whose runs convert only a prefix of their pools."""
    short = {}
    for target in TARGETS:
        for (form, cls, peer), entry in runs[target]["times"].items():
            pool = int(runs[target]["context"].get("inputs", 0))
            if peer == "public" and entry["distinct_inputs"] < pool:
                short[(form, cls)] = calls_per_run(entry)
    if not short:
        return "every class here does."
    names = ", ".join(f"{form} {cls} the first {count(n)}" for (form, cls), n in short.items())
    return (f"the slowest classes convert a prefix of their pools, each input once, so that no "
            f"input repeats within a run: {names}.")


def doubling_summary(times, doubled):
    """The sentence on the largest change that doubling the pools made."""
    changes = []
    for (form, cls, peer), entry in times.items():
        other = doubled.get((form, cls, peer))
        if peer in PEERS[:2] and other and entry["distinct_inputs"] < other["distinct_inputs"]:
            changes.append((abs(other["cpu_time"] / entry["cpu_time"] - 1) * 100,
                            f"{form} {cls}, {peer}"))
    if not changes:
        return ""
    largest, where = max(changes)
    return (f"On x86_64, pools twice as large change the fastest times of the public function "
            f"and of the platform path by {largest:.1f}% at most ({where}; table below).")


def plot(curves, formatter, path):
    fig, axes = plt.subplots(len(TARGETS), 2, figsize=(13, 5 * len(TARGETS)), squeeze=False)
    for row, target in zip(axes, TARGETS):
        for ax, form in zip(row, FORMS):
            notation = FORMS[form]
            for peer, label in zip(PEERS, notation["labels"]):
                if peer == "public":
                    label = f"{label} ({formatter})"
                xs, ys = zip(*curves[target][form][peer])
                ax.plot(xs, ys, label=label, linewidth=1.4)
            ax.set_yscale("log")
            ax.set_title(f"{target}: {notation['sweep']}")
            ax.set_xlabel("decimal exponent of the value")
            ax.set_ylabel("ns per call")
            ax.grid(True, which="both", alpha=0.3)
            ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def branch_note(perf, counted):
    if any(counted.values()):
        return ("The branch misses are the processor's counter (the one `perf stat -e "
                "branch-misses` reads) over each run's timed loop alone, divided by its calls; "
                "the fastest repetition's count is shown.")
    said = "; ".join(f"`{line}`" for line in perf) or "nothing"
    return (f"Branch misses are not counted: this machine offers no hardware counter to user "
            f"code (`perf stat -e instructions,branch-misses true` printed {said}), and the "
            f"benchmarks, which read the same counter through `perf_event_open` "
            f"(`bench/branch_misses.h`) over each timed loop, found none. Where the counter "
            f"exists, the tables gain a column of branch misses a call.")


def target_section(target, data, formatter):
    context, times = data["context"], data["times"]
    counted = context.get("branch_misses") == "counted"
    same = formatter == "platform"
    return f"""## {target}

- {context.get('build', 'unknown build')}; load average at the start:
  {", ".join(f"{x:.2f}" for x in context.get('load_avg', []))}

{SAME_CODE if same else ""}

### {FORMS['fixed']['title']}

Digit counts: {FORMS['fixed']['digits']}.

{class_table('fixed', times, formatter, counted, target)}

### {FORMS['exponent']['title']}

Digit counts: {FORMS['exponent']['digits']}.

{class_table('exponent', times, formatter, counted, target)}

Large and small magnitudes against the platform's C library alone:

{snprintf_table(times, target)}

### Documented buffers

The typical classes, each call given exactly the bytes its manual page asks for, against one
large buffer. A documented buffer leaves the digits fewer spare bytes than a radix character
may take (`MB_LEN_MAX`), so whether the text fits depends on the locale's radix, which each
such call looks up, as the library keeps no state to remember it; "radix lookup" is that
lookup alone, in a loop of its own in the same run (`room.radix/lookup`): a cost that a large
buffer does not pay.

{buffer_table(times)}

### The bare steps of the typical classes

Each typical class against its bare steps, the steps of the library's algorithm that its inputs
need and nothing else (`bench/bare_steps.h`, `FORM.typical/bare`), on the same inputs in the
same run: the value decoded, the control word read, in exponent notation the scaling into
[1, 10) by an exact power of ten with its one rounding, the rounding at the places in 64/128-bit
arithmetic and the digits written (on x86_64 twenty at fixed places, not moved to the first
digit), with no decpt, sign or room check and no other rounding mode or reach. The speed-up at
the bare steps is the most that tuning the rest of the library could reach; another algorithm is
not bounded by it.

{bare_steps_table(times, target)}

### ns per output digit

The long classes: ns per call over the mean count of digits the public function writes on the
same inputs (the integer digits and the places in fixed notation).

{digit_table(times)}
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--library-commit", default="unknown")
    parser.add_argument("--changed-files", type=int, default=0)
    parser.add_argument("--repetitions", type=int, default=0)
    parser.add_argument("results", type=Path)
    parser.add_argument("doc", type=Path)
    args = parser.parse_args()

    runs = {}
    for target in TARGETS:
        classes = load(args.results / target / "classes.json")
        runs[target] = {"context": classes["context"], "times": fastest(classes),
                        "doubled": fastest(classes, doubled=True),
                        "sweep": sweep(load(args.results / target / "by_exponent.json"))}
    perf_file = args.results / "perf.txt"
    perf = perf_file.read_text().splitlines() if perf_file.exists() else []

    first = runs[TARGETS[0]]["context"]
    formatter = first.get("public_formatter", "unknown")
    inputs = int(first.get("inputs", 0))
    doubled_inputs = 2 * inputs
    counted = {t: runs[t]["context"].get("branch_misses") == "counted" for t in TARGETS}
    repetitions = args.repetitions or max(
        b.get("repetitions", 1) for b in load(args.results / "x86_64" / "classes.json")[
            "benchmarks"])
    caches = ", ".join(f"L{c['level']} {c['type'].lower()} {c['size'] // 1024} KiB"
                       for c in first.get("caches", []))
    changed = (f"; {args.changed_files} files of src/, include/, bench/ or CMakeLists.txt "
               f"differed from that commit" if args.changed_files else "")

    prefix_note = prefix_classes(runs)
    doubling_note = doubling_summary(runs["x86_64"]["times"], runs["x86_64"]["doubled"])

    pools = paragraph(f"""Each class draws from a pool of {inputs:,} distinct random inputs made
from a fixed seed (`bench/inputs.h`): a value m x 10^e with m uniform in [1, 10), e uniform
over the class's decimal exponents and a random sign, and a digit count uniform over the
class's. Every peer of a class makes the same number of calls a run ("calls a run"), from the
first input of the pool on, so every peer converts the same values with the same digit counts
in the same order. A run of {inputs:,} calls or more meets every input of the pool;
{prefix_note} {doubling_note}""")

    args.doc.mkdir(parents=True, exist_ok=True)
    plot({t: runs[t]["sweep"] for t in TARGETS}, formatter, args.doc / "benchmarks.png")

    sections = "\n".join(target_section(t, runs[t], formatter) for t in TARGETS)
    text = f"""# Benchmarks

Written by `bench/report.sh` from one run on {first['date'][:10]} of commit {args.commit}
(the library's sources as of commit {args.library_commit}{changed}); re-run it rather than edit
this file.

## Machine

- {cpu_model()}, {first['num_cpus']} cores at {first['mhz_per_cpu']} MHz, shared with other work
- {caches}
- two builds of the same sources: x86_64, and i686 with `-m32`
  (`cmake/toolchains/i686-linux-gnu.cmake`); the public functions use the **{formatter}**
  formatter (CMake option `QEFGCVT_FORMATTER`)

## Method

Google Benchmark, one conversion per iteration, CPU time per call in ns: the fastest of
{repetitions} repetitions. The repetitions of all benchmarks of a target run in a random order,
so that a busy spell of the machine does not fall on one peer alone, and the fastest is taken
since such noise only ever adds time. Every ratio compares two peers of the same run.

{pools}

Locale "C", rounding to nearest. One 8 KiB buffer serves every call of a run; the rows
"documented buffer" convert the same inputs as "typical", each call given exactly the bytes
its manual page asks for, computed before the run: for `qfcvt_r` the fixed-notation text of the
magnitude at that many places and its terminator, for `qecvt_r` `ndigit` + 3 (3 for one digit).
The platform's formatters write a sign and an exponent besides the digits and have no such
rows.

The peers, for each notation:

- the public function, `qfcvt_r` or `qecvt_r`, as the library is built;
- the same conversion on the platform formatter (`bench/peers.h`), the path the speed-ups
  are measured against;
- the platform's C library alone: `snprintf(buf, n, "%.*Lf", p, v)`, or `"%.*Le"` with one
  place fewer than the significant digits wanted;
- the platform's C++ library: `std::to_chars(first, last, v, std::chars_format::fixed, p)`,
  or `scientific` with one place fewer.

The classes: typical magnitudes 1e-20..1e20, large ones 1e300..1e4900 and small ones
1e-4900..1e-300, each with the digit counts below, and long precisions, typical magnitudes with
100 or 5000 places (or significant digits).

The speed-up is the platform path's time over the public function's. The targets, x86_64 /
i686: typical `qfcvt_r` {targets("fixed", "typical")}, typical `qecvt_r`
{targets("exponent", "typical")}, fixed notation of large magnitudes {targets("fixed", "large")}
and of small ones {targets("fixed", "small")}, 2x for every other class; besides, exponent
notation of large and small magnitudes {SNPRINTF_TARGETS["x86_64"]:g}x /
{SNPRINTF_TARGETS["i686"]:g}x against `snprintf` alone, and documented buffers at most
{DOCUMENTED_BUFFER_SLACK * 100:g}% slower than one large buffer.

{paragraph(branch_note(perf, counted))}

{sections}
## Twice as many inputs

The x86_64 run has the classes twice, on their pool of {inputs:,} inputs and on one of
{doubled_inputs:,}, all repetitions interleaved: the same calls a run, so that a run that went
through its pool several times goes through one twice as large half as often. The first
{inputs:,} inputs of the larger pool are those of the smaller: the classes whose runs make
no more calls than that would convert the same inputs on both, and run once.

{doubling_table(runs['x86_64']['times'], runs['x86_64']['doubled'], inputs, doubled_inputs)}

## By decimal exponent

![ns per call by decimal exponent](benchmarks.png)

Values m x 10^e for e from -4900 to 4900 in steps of 100, a pool of {inputs:,} random
significands each (a run of a slow point converts a prefix of it), one run of at least 0.05 s
a point; the time axes are logarithmic. On the left, the cost of long integer parts (up to
4900 digits) and of values far below the last place shown; on the right, of digits taken from
across the whole exponent range.
"""
    (args.doc / "benchmarks.md").write_text(text)


if __name__ == "__main__":
    main()
