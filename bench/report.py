#!/usr/bin/python3
"""Writes doc/benchmarks.md and doc/benchmarks.png from the benchmarks' JSON output.

    report.py CLASSES.json BY_EXPONENT.json DOC_DIR

CLASSES.json holds the class benchmarks run with repetitions (the fastest is used),
BY_EXPONENT.json the sweep by decimal exponent. bench/report.sh runs both and then this.
"""
import json
import platform
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # no display: write the file only
import matplotlib.pyplot as plt  # noqa: E402

CLASSES = [
    ("typical", "typical, 1e-20..1e20"),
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
TARGETS = {("fixed", "typical"): 10.0, ("exponent", "typical"): 6.0}


def load(path):
    with open(path) as f:
        return json.load(f)


def fastest(data):
    """{(form, class, peer): ns per call}, the fastest repetition of each benchmark."""
    out = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "min":
            continue
        form_class, peer = b["run_name"].split("/")[:2]
        form, cls = form_class.split(".")
        assert b["time_unit"] == "ns", b["time_unit"]
        out[(form, cls, peer)] = b["cpu_time"]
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


def table(form, times, formatter):
    notation = FORMS[form]
    head = ["class"] + [f"{notation['labels'][0]} ({formatter})"] + notation["labels"][1:] + [
        "speed-up", "target", "met"]
    rows = ["| " + " | ".join(head) + " |", "|" + " --- |" * len(head)]
    for cls, label in CLASSES:
        t = [times[(form, cls, peer)] for peer in PEERS]
        ratio = t[1] / t[0]
        target = TARGETS.get((form, cls), 1.0)
        cells = [label.format(unit=notation["unit"])] + [ns(x) for x in t] + [
            f"{ratio:.2f}x", f">= {target:g}x", "yes" if ratio >= target else "no"]
        rows.append("| " + " | ".join(cells) + " |")
    return "\n".join(rows)


def plot(curves, formatter, path):
    fig, axes = plt.subplots(1, 2, figsize=(13, 5))
    for ax, form in zip(axes, FORMS):
        notation = FORMS[form]
        for peer, label in zip(PEERS, notation["labels"]):
            if peer == "public":
                label = f"{label} ({formatter})"
            xs, ys = zip(*curves[form][peer])
            ax.plot(xs, ys, label=label, linewidth=1.4)
        ax.set_yscale("log")
        ax.set_title(notation["sweep"])
        ax.set_xlabel("decimal exponent of the value")
        ax.set_ylabel("ns per call")
        ax.grid(True, which="both", alpha=0.3)
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=110)


def main():
    classes, by_exponent, doc = load(sys.argv[1]), load(sys.argv[2]), Path(sys.argv[3])
    context = classes["context"]
    formatter = context.get("public_formatter", "unknown")
    times = fastest(classes)
    repetitions = max(b.get("repetitions", 1) for b in classes["benchmarks"])
    doc.mkdir(parents=True, exist_ok=True)
    plot(sweep(by_exponent), formatter, doc / "benchmarks.png")

    caches = ", ".join(f"L{c['level']} {c['type'].lower()} {c['size'] // 1024} KiB"
                       for c in context.get("caches", []))
    same = formatter == "platform"
    text = f"""# Benchmarks

Written by `bench/report.sh` from one run on {context['date'][:10]}; re-run it rather than
edit this file.

## Machine

- {cpu_model()}, {context['num_cpus']} cores at {context['mhz_per_cpu']} MHz; {caches}
- {context.get('build', 'unknown build')}; the public functions use the **{formatter}**
  formatter (CMake option `QEFGCVT_FORMATTER`)
- load average at the start: {", ".join(f"{x:.2f}" for x in context.get('load_avg', []))}
  (other work may have shared the machine)

## Method

Google Benchmark, one conversion per iteration, CPU time per call in ns: the fastest of
{repetitions} repetitions of at least 0.2 s each. The repetitions of all benchmarks run in a
random order, so that a busy spell of the machine does not fall on one peer alone, and the
fastest is taken since such noise only ever adds time. Every benchmark cycles through a fixed
array of 1024 random inputs of its class, made from a fixed seed (`bench/inputs.h`): every
peer converts the same values with the same digit counts in the same order, and the branch
predictor cannot learn them (a repetition of a slow class may end before the last of them;
every peer then sees the same first ones). A value is m x 10^e with m uniform in [1, 10), e uniform over the
class's decimal exponents and a random sign. Locale "C", rounding to nearest, an 8 KiB buffer.

The peers, for each notation:

- the public function, `qfcvt_r` or `qecvt_r`, as the library is built;
- the same conversion on the platform formatter, `fixed_digits<PlatformFormatter>` or
  `exponent_digits<PlatformFormatter>` (`src/conversion.h`);
- the platform's C library alone: `snprintf(buf, n, "%.*Lf", p, v)`, or `"%.*Le"` with one
  place fewer than the significant digits wanted;
- the platform's C++ library: `std::to_chars(first, last, v, std::chars_format::fixed, p)`,
  or `scientific` with one place fewer.

The classes: typical magnitudes 1e-20..1e20, large ones 1e300..1e4900 and small ones
1e-4900..1e-300, each with the digit counts below, and long precisions, typical magnitudes with
100 or 5000 places (or significant digits).

## Results: ns per call

The speed-up is the platform path's time over the public function's; the targets ask for 10x
(`qfcvt_r`) and 6x (`qecvt_r`) on typical inputs and at least 1x on every other class.
{SAME_CODE if same else ""}

### {FORMS['fixed']['title']}

Digit counts: {FORMS['fixed']['digits']}.

{table('fixed', times, formatter)}

### {FORMS['exponent']['title']}

Digit counts: {FORMS['exponent']['digits']}.

{table('exponent', times, formatter)}

## By decimal exponent

![ns per call by decimal exponent](benchmarks.png)

Values m x 10^e for e from -4900 to 4900 in steps of 100, 1024 random significands each, one
run of at least 0.05 s per point; the time axes are logarithmic. On the left, the cost of
long integer parts (up to 4900 digits) and of values far below the last place shown; on the
right, of digits taken from across the whole exponent range.
"""
    (doc / "benchmarks.md").write_text(text)


if __name__ == "__main__":
    main()
