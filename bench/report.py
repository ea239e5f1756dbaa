#!/usr/bin/python3
"""Writes doc/benchmarks.md and doc/benchmarks.png from the benchmarks' JSON output.

    report.py [--commit C --library-commit L --changed-files N --repetitions R --cpus LIST]
              [--only to_chars|from_chars] RESULTS DOC_DIR

RESULTS holds, for each of x86_64 and i686, TARGET/classes.json (the classes, run with
repetitions: the fastest is used; on x86_64 each class also on a pool of twice as many inputs,
FORM.CLASS_x2), TARGET/by_exponent.json (the sweep by decimal exponent), TARGET/to_chars.json
and TARGET/from_chars.json (to_chars_bench and from_chars_bench, run with repetitions); and
perf.txt, what `perf stat -e instructions,branch-misses true` printed. bench/report.sh makes them
all. --only SECTION reads SECTION.json alone and writes that section of DOC_DIR/benchmarks.md
anew, the rest of the file as it was. --cpus names the CPUs the runs were pinned to.

The text comes from bench/report_template.md, whose blocks this fills with the measured values.
"""
import argparse
import json
import platform
import re
import textwrap
from pathlib import Path
from string import Template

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
        "labels": ["qfcvt_r", "qfcvt_r on the platform formatter", 'snprintf "%.*Lf"',
                   "to_chars fixed"],
        "sweep": "qfcvt_r, 6 places",
        "unit": "places",
    },
    "exponent": {
        "title": "Exponent notation",
        "labels": ["qecvt_r", "qecvt_r on the platform formatter", 'snprintf "%.*Le"',
                   "to_chars scientific"],
        "sweep": "qecvt_r, 17 significant digits",
        "unit": "digits",
    },
}

# The speed-up over the platform path each class aims at, by target; every other class aims at
# 2x, but the typical classes, which aim at their bare steps (BARE_STEPS_BOUND).
SPEED_TARGETS = {
    "x86_64": {("fixed", "large"): 50.0, ("fixed", "small"): 50.0},
    "i686": {("fixed", "large"): 25.0, ("fixed", "small"): 30.0},
}
# The most a typical class's public function may take over its bare steps of the same run.
BARE_STEPS_BOUND = 1.2

# The speed-up over snprintf "%.*Le" that exponent notation's large and small classes aim at.
SNPRINTF_TARGETS = {"x86_64": 80.0, "i686": 120.0}
# How much slower than with one large buffer the typical classes may be with documented buffers,
# net of the radix lookup such a call makes.
DOCUMENTED_BUFFER_SLACK = 0.10


# to_chars_bench's peers, this library's first; the ratio is the second's time over the first's.
TO_CHARS_PEERS = [("qefgcvt", "qefgcvt_to_chars"), ("std", "std::to_chars"),
                  ("snprintf", "snprintf"), ("fmt", "{fmt}")]
# The least ratio each to_chars class aims at, x86_64 and i686 (in the order of TARGETS).
TO_CHARS_TARGETS = {
    "fixed.typical": (10, 6), "scientific.typical": (10, 6), "general.typical": (10, 6),
    "hex.typical_all": (4, 3), "hex.typical_5": (4, 3),
    "fixed.large": (50, 25), "fixed.small": (50, 25),
    "scientific.large": (80, 80), "scientific.small": (80, 80),
    "shortest.typical": (10, 10), "shortest.whole_range": (10, 10),
    "general.random_precision": (10, 6), "hex.random_precision": (4, 3),
}

# from_chars_bench's peers: (name in the benchmark, label).
FROM_CHARS_PEERS = [("qefgcvt_strtold", "qefgcvt_strtold"), ("strtold", "strtold"),
                    ("qefgcvt_from_chars", "qefgcvt::from_chars"),
                    ("std_from_chars", "std::from_chars<long double>"),
                    ("fast_float_double", "fast_float, double")]
# The ratios a from_chars class is held to: (theirs, ours, label), the ratio theirs' time over
# ours'.
FROM_CHARS_RATIOS = [
    ("std_from_chars", "qefgcvt_from_chars", "std::from_chars / qefgcvt::from_chars"),
    ("strtold", "qefgcvt_strtold", "strtold / qefgcvt_strtold"),
]
# The least of each ratio above, x86_64 and i686 (in the order of TARGETS), by class.
FROM_CHARS_TARGETS = {
    "shortest": [(3, 2.5), (2.5, 2)], "scientific20": [(3, 2.5), (2.5, 2)],
    "short_decimals": [(5, 4), (3.5, 3)], "any_exponent": [(30, 50), (30, 50)],
}
# The most qefgcvt::from_chars aims to take over fast_float reading the same texts as double.
FAST_FLOAT_AIM = 1.5
# The classes of one long text each, timed alone.
LONG_TEXT_CLASSES = ["million_digits", "million_digits_twin"]

# A block's head line in the template: its name and its layout, if any.
BLOCK_HEAD = re.compile(r"<!-- ([a-z0-9_]+)(?:: (one line|paragraph))? -->")


def template_blocks(path):
    """{name: (layout, Template)} of the template's blocks, each its lines up to the next head
    line less the blank lines at its ends; layout is "", "one line" or "paragraph"."""
    layouts, lines, name = {}, {}, None
    for line in path.read_text().splitlines():
        head = BLOCK_HEAD.fullmatch(line)
        if head:
            name = head[1]
            assert name not in layouts, f"block {name} twice in {path}"
            layouts[name], lines[name] = head[2] or "", []
        elif name:
            lines[name].append(line)
    return {n: (layouts[n], Template("\n".join(lines[n]).strip("\n"))) for n in layouts}


BLOCKS = template_blocks(Path(__file__).with_name("report_template.md"))


def fill(name, **values):
    """Block `name` of the template, its placeholders filled from `values` (all of them must
    be there) and laid out as its head line says: fill("prefix", form="fixed",
    class_name="large", calls="2,048") is "fixed large the first 2,048"."""
    layout, template = BLOCKS[name]
    text = template.substitute(values)
    if layout == "one line":
        return " ".join(text.split())
    if layout == "paragraph":
        return paragraph(text)
    return text


def load(path):
    with open(path) as f:
        return json.load(f)


DOUBLED = "_x2"  # the suffix of a class run on a pool twice as large


def minima(data):
    """(NAME, PEER, entry) of the fastest repetition of each benchmark NAME/PEER[/...]: its
    "min" aggregate, or else the fastest of its repetitions."""
    best = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "min":
            continue
        known = best.get(b["run_name"])
        if known is None or (known.get("aggregate_name") != "min" and
                             (b.get("aggregate_name") == "min" or
                              b["cpu_time"] < known["cpu_time"])):
            best[b["run_name"]] = b
    for run_name, b in best.items():
        name, peer = run_name.split("/")[:2]
        yield name, peer, b


def fastest(data, doubled=False):
    """{(form, class, peer): the fastest repetition's entry} of the class benchmarks, those on
    the usual pools or, when `doubled`, those on pools twice as large."""
    out = {}
    for form_class, peer, b in minima(data):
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
        cells = [label, count(calls_per_run(public)), count(public["distinct_inputs"])]
        cells += [ns(e["cpu_time"]) if e else "-" for e in entries]
        cells.append(f"{ratio:.2f}x")
        bare = times.get((form, cls, "bare"))
        if cls == "typical" and bare:
            over = public["cpu_time"] / bare["cpu_time"]
            cells += [f"<= {BARE_STEPS_BOUND:g}x the bare steps",
                      "yes" if over <= BARE_STEPS_BOUND else "no"]
        else:
            target = SPEED_TARGETS[target_name].get((form, cls), 2.0)
            cells += [f">= {target:g}x", "yes" if ratio >= target else "no"]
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
    head = ["notation", "one large buffer", "documented buffer", "change", "radix lookup",
            "change net of the lookup", "target", "met"]
    lookup = times.get(("room", "radix", "lookup"))
    rows = []
    for form in FORMS:
        large = times.get((form, "typical", "public"))
        exact = times.get((form, "typical_exact", "public"))
        if not large or not exact or not lookup:
            continue
        change = exact["cpu_time"] / large["cpu_time"] - 1
        net = (exact["cpu_time"] - lookup["cpu_time"]) / large["cpu_time"] - 1
        rows.append([FORMS[form]["title"].lower(), ns(large["cpu_time"]), ns(exact["cpu_time"]),
                     f"{change * 100:+.1f}%", ns(lookup["cpu_time"]), f"{net * 100:+.1f}%",
                     f"<= +{DOCUMENTED_BUFFER_SLACK * 100:g}%",
                     "yes" if net <= DOCUMENTED_BUFFER_SLACK else "no"])
    return markdown(head, rows)


def bare_steps_table(times):
    """The typical classes against their bare steps (bench/bare_steps.h)."""
    head = ["class", "public function", "bare steps", "public / bare steps", "target", "met",
            "platform path", "speed-up", "speed-up at the bare steps"]
    rows = []
    for form in FORMS:
        public = times.get((form, "typical", "public"))
        least = times.get((form, "typical", "bare"))
        if not public or not least:
            continue
        peer = times[(form, "typical", "platform")]["cpu_time"]
        over = public["cpu_time"] / least["cpu_time"]
        rows.append([f"{FORMS[form]['labels'][0]}, typical", ns(public["cpu_time"]),
                     ns(least["cpu_time"]), f"{over:.2f}x", f"<= {BARE_STEPS_BOUND:g}x",
                     "yes" if over <= BARE_STEPS_BOUND else "no", ns(peer),
                     f"{peer / public['cpu_time']:.2f}x", f"{peer / least['cpu_time']:.2f}x"])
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
        return fill("prefix_every")
    prefixes = ", ".join(fill("prefix", form=form, class_name=cls, calls=count(n))
                         for (form, cls), n in short.items())
    return fill("prefix_some", prefixes=prefixes)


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
    return fill("doubling", largest=f"{largest:.1f}", where=where)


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
        return fill("branches_counted")
    said = "; ".join(f"`{line}`" for line in perf) or "nothing"
    return fill("branches_uncounted", perf_said=said)


def load_average(context):
    return ", ".join(f"{x:.2f}" for x in context.get("load_avg", []))


def repetitions_of(data, given):
    """The repetitions given, or else those the run's benchmarks record."""
    return given or max(b.get("repetitions", 1) for b in data["benchmarks"])


def target_section(target, data, formatter):
    context, times = data["context"], data["times"]
    counted = context.get("branch_misses") == "counted"
    return fill(
        "target", target=target, build=context.get("build", "unknown build"),
        bare_steps_bound=f"{BARE_STEPS_BOUND:g}",
        load_average=load_average(context),
        same_code=fill("same_code") if formatter == "platform" else "",
        fixed_title=FORMS["fixed"]["title"],
        fixed_table=class_table("fixed", times, formatter, counted, target),
        exponent_title=FORMS["exponent"]["title"],
        exponent_table=class_table("exponent", times, formatter, counted, target),
        snprintf_table=snprintf_table(times, target), buffer_table=buffer_table(times),
        bare_steps_table=bare_steps_table(times), digit_table=digit_table(times)) + "\n"


def to_chars_table(context, times, target):
    """to_chars_bench's classes, in the order it registered them."""
    head = ["class", "inputs", "calls a run", "distinct inputs"]
    head += [label for _, label in TO_CHARS_PEERS] + [
        "std::to_chars / qefgcvt_to_chars", "target", "met"]
    first_peer = TO_CHARS_PEERS[0][0]
    classes = sorted({(form, cls) for form, cls, _ in times},
                     key=lambda c: times[(*c, first_peer)]["family_index"])
    rows = []
    for form, cls in classes:
        name = f"{form}.{cls}"
        entries = [times.get((form, cls, peer)) for peer, _ in TO_CHARS_PEERS]
        ours, reference = entries[0], entries[1]
        ratio = reference["cpu_time"] / ours["cpu_time"]
        cells = [f"`{name}`", context.get(f"class {name}", "-"), count(calls_per_run(ours)),
                 count(ours["distinct_inputs"])]
        cells += [ns(e["cpu_time"]) if e else "-" for e in entries]
        cells.append(f"{ratio:.2f}x")
        goal = TO_CHARS_TARGETS.get(name)
        if goal:
            least = goal[TARGETS.index(target)]
            cells += [f">= {least:g}x", "yes" if ratio >= least else "no"]
        else:
            cells += ["-", "-"]
        rows.append(cells)
    return markdown(head, rows)


def target_sections(runs, table):
    """The section's part for each target: its build, load average and table(run, target)."""
    return "\n\n".join(
        fill("section_target", target=t, build=runs[t]["context"].get("build", "unknown build"),
             load_average=load_average(runs[t]["context"]), table=table(runs[t], t))
        for t in TARGETS)


def section_source(name, first, args, changed, pinned):
    """What the section `name` measured: its run's date, the commit, the pinning."""
    return fill("section_source", date=first["date"][:10], commit=args.commit,
                library_commit=args.library_commit, changed=changed, pinned=pinned, bench=name)


def to_chars_section(results, args, changed, pinned):
    """The to_chars section, from RESULTS/TARGET/to_chars.json."""
    runs = {t: load(results / t / "to_chars.json") for t in TARGETS}
    first = runs[TARGETS[0]]["context"]
    sections = target_sections(runs,
                               lambda run, t: to_chars_table(run["context"], fastest(run), t))
    return fill("to_chars", source=section_source("to_chars", first, args, changed, pinned),
                inputs=f"{int(first.get('inputs', 0)):,}",
                repetitions=repetitions_of(runs[TARGETS[0]], args.repetitions),
                fmt_version=first.get("fmt", "unknown"), sections=sections)


NS_PER_UNIT = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def from_chars_times(data):
    """{(class, peer): (ns per call, calls a run)} of from_chars_bench's fastest repetitions."""
    return {(cls, peer): (b["cpu_time"] * NS_PER_UNIT[b["time_unit"]], calls_per_run(b))
            for cls, peer, b in minima(data)}


def ratio_cells(theirs, ours, least):
    """The ratio of the times theirs / ours, `least` the ratio aimed at, and whether it is met."""
    ratio = theirs / ours
    return [f"{ratio:.2f}x", f">= {least:g}x", "yes" if ratio >= least else "no"]


def from_chars_table(run, target):
    """The classes of from_chars_bench, in the order it registered them, the long text aside."""
    context, times = run["context"], from_chars_times(run)
    head = ["class", "texts", "calls a run"] + [label for _, label in FROM_CHARS_PEERS]
    for _, _, label in FROM_CHARS_RATIOS:
        head += [label, "target", "met"]
    head += ["qefgcvt::from_chars / fast_float", "aim", "met"]
    rows = []
    for cls in FROM_CHARS_TARGETS:
        if (cls, FROM_CHARS_PEERS[0][0]) not in times:
            continue
        entries = [times.get((cls, peer)) for peer, _ in FROM_CHARS_PEERS]
        cells = [f"`{cls}`", context.get(f"class {cls}", "-"), count(entries[0][1])]
        cells += [ns(e[0]) if e else "-" for e in entries]
        for (theirs, ours, _), least in zip(FROM_CHARS_RATIOS, FROM_CHARS_TARGETS[cls]):
            cells += ratio_cells(times[(cls, theirs)][0], times[(cls, ours)][0],
                                 least[TARGETS.index(target)])
        fast_float = times.get((cls, "fast_float_double"))
        if fast_float:
            over = times[(cls, "qefgcvt_from_chars")][0] / fast_float[0]
            cells += [f"{over:.2f}x", f"<= {FAST_FLOAT_AIM:g}x",
                      "yes" if over <= FAST_FLOAT_AIM else "no"]
        else:
            cells += ["-", "-", "-"]
        rows.append(cells)
    long_classes = [c for c in LONG_TEXT_CLASSES if (c, FROM_CHARS_PEERS[0][0]) in times]
    long_rows = [[label] + [f"{times[(c, peer)][0] / 1e3:,.0f}" if (c, peer) in times else "-"
                            for c in long_classes]
                 for peer, label in FROM_CHARS_PEERS
                 if any((c, peer) in times for c in long_classes)]
    long_text = "; ".join(f"`{c}`, {context.get(f'class {c}', '-')}" for c in long_classes)
    return fill("from_chars_tables", classes=markdown(head, rows), long_text=long_text,
                long_table=markdown(["peer"] + [f"`{c}`" for c in long_classes], long_rows))


def from_chars_section(results, args, changed, pinned):
    """The from_chars section, from RESULTS/TARGET/from_chars.json."""
    runs = {t: load(results / t / "from_chars.json") for t in TARGETS}
    first = runs[TARGETS[0]]["context"]
    return fill("from_chars", source=section_source("from_chars", first, args, changed, pinned),
                repetitions=repetitions_of(runs[TARGETS[0]], args.repetitions),
                fast_float_aim=f"{FAST_FLOAT_AIM:g}",
                sections=target_sections(runs, from_chars_table))


# The sections after the document's own, in their order, each written by its function.
SECTIONS = {"to_chars": to_chars_section, "from_chars": from_chars_section}


def heading(section):
    return section.splitlines()[0]


def replace_section(path, section):
    """Writes the section in place of the one with its heading in the file at `path`, the
    sections of SECTIONS in their order after the rest; a section runs to the next one."""
    text = path.read_text() if path.exists() else ""
    headings = "|".join(re.escape(heading(BLOCKS[name][1].template)) for name in SECTIONS)
    parts = re.split(rf"^(?=(?:{headings})$)", text, flags=re.M)
    kept = {heading(part): part.rstrip("\n") for part in parts[1:]}
    kept[heading(section)] = section
    order = [heading(BLOCKS[name][1].template) for name in SECTIONS]
    pieces = [parts[0].rstrip("\n")] if parts[0].strip() else []
    pieces += [kept[h] for h in order if h in kept]
    path.write_text("\n\n".join(pieces) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--library-commit", default="unknown")
    parser.add_argument("--changed-files", type=int, default=0)
    parser.add_argument("--repetitions", type=int, default=0)
    parser.add_argument("--cpus", default="")
    parser.add_argument("--only", choices=list(SECTIONS))
    parser.add_argument("results", type=Path)
    parser.add_argument("doc", type=Path)
    args = parser.parse_args()
    changed = fill("changed", files=args.changed_files) if args.changed_files else ""
    pinned = fill("pinned", cpus=args.cpus) if args.cpus else ""
    if args.only:
        args.doc.mkdir(parents=True, exist_ok=True)
        replace_section(args.doc / "benchmarks.md",
                        SECTIONS[args.only](args.results, args, changed, pinned))
        return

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
    repetitions = repetitions_of(load(args.results / "x86_64" / "classes.json"),
                                 args.repetitions)
    caches = ", ".join(f"L{c['level']} {c['type'].lower()} {c['size'] // 1024} KiB"
                       for c in first.get("caches", []))
    pools = fill("pools", inputs=f"{inputs:,}", prefix_note=prefix_classes(runs),
                 doubling_note=doubling_summary(runs["x86_64"]["times"],
                                                runs["x86_64"]["doubled"]))

    args.doc.mkdir(parents=True, exist_ok=True)
    plot({t: runs[t]["sweep"] for t in TARGETS}, formatter, args.doc / "benchmarks.png")

    sections = "\n".join(target_section(t, runs[t], formatter) for t in TARGETS)
    text = fill(
        "document", date=first["date"][:10], commit=args.commit,
        library_commit=args.library_commit, changed=changed, pinned=pinned, cpu=cpu_model(),
        num_cpus=first["num_cpus"], mhz=first["mhz_per_cpu"], caches=caches,
        formatter=formatter, repetitions=repetitions, pools=pools,
        bare_steps_bound=f"{BARE_STEPS_BOUND:g}",
        fixed_large_targets=targets("fixed", "large"),
        fixed_small_targets=targets("fixed", "small"),
        snprintf_target_x86_64=f"{SNPRINTF_TARGETS['x86_64']:g}",
        snprintf_target_i686=f"{SNPRINTF_TARGETS['i686']:g}",
        documented_buffer_slack=f"{DOCUMENTED_BUFFER_SLACK * 100:g}",
        branch_note=branch_note(perf, counted), sections=sections, inputs=f"{inputs:,}",
        doubled_inputs=f"{doubled_inputs:,}",
        doubling_table=doubling_table(runs["x86_64"]["times"], runs["x86_64"]["doubled"],
                                      inputs, doubled_inputs))
    sections = [make(args.results, args, changed, pinned) for make in SECTIONS.values()]
    (args.doc / "benchmarks.md").write_text("\n\n".join([text] + sections) + "\n")


if __name__ == "__main__":
    main()
