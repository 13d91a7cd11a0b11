#!/usr/bin/env python3
"""Regenerates the performance tables in README.md from the benchmark programs' own output.

    tools/perf-table.py [--build DIR] [--repetitions N] [--cpu N] [--readme FILE]
    tools/perf-table.py --check [--build DIR]

Runs each benchmark program that a table names with JSON output, takes the median of the
repetitions, and rewrites the part of the README between the two perf-table markers, so that
no figure there can be older than the code. --check runs no benchmark: it only confirms that
every benchmark the tables name still exists (the test suite runs it).
"""

import argparse
import json
import os
import platform
import re
import subprocess
import sys
import tempfile
import textwrap
from dataclasses import dataclass

BEGIN = "<!-- perf-table: begin; tools/perf-table.py writes what follows -->"
END = "<!-- perf-table: end -->"


@dataclass(frozen=True)
class Cell:
    program: str  # relative to the build folder
    benchmark: str  # the full benchmark name, as --benchmark_list_tests prints it
    field: str = "time"  # "time" (wall time per iteration) or a counter's name
    unit: str = "time"  # how the value reads: time (seconds), bytes or count


HEAP = "bench/heap/heap_bench"
VIEWS = "bench/views/views_bench"
APP = "bench/app/hw_app_bench"
LOG = "bench/log/log_bench"
SCRIPT = "bench/script/script_bench"

CLICK_CASES = [
    ("a full 4K heap", "4K_full"),
    ("a full 16K heap (made with 1K*1)", "16K_full"),
    ("a full 64K heap", "64K_full"),
    ("a full 256K heap", "256K_full"),
    ("a fresh 256K heap (one free block)", "256K_fresh"),
    ("a million blocks (a 16 MiB heap)", "1M_blocks"),
]

# (title, column headings, rows of (label, cells...)); a cell may be a Cell, a text, or a tuple of
# Cells joined by " / ".
TABLES = [
    (
        "A click on Coalesce until list, map and statistics are rebuilt and painted, clicked at the "
        "button's centre in the real window (`hw_app_bench`)",
        ["Heap", "Blocks", "Window at its opening size", "Window at 1000 × 700"],
        [
            (
                label,
                Cell(APP, f"BM_ClickCoalesce/{case}/default", "blocks", "count"),
                Cell(APP, f"BM_ClickCoalesce/{case}/default"),
                Cell(APP, f"BM_ClickCoalesce/{case}/1000x700"),
            )
            for label, case in CLICK_CASES
        ],
    ),
    (
        "The parts, on 16K and on 1M one-byte blocks",
        ["What", "16K blocks (a full 256K heap)", "1M blocks"],
        [
            ("walk of the heap (`heap_bench`)", Cell(HEAP, "BM_Walk/16384"), Cell(HEAP, "BM_Walk/1048576")),
            (
                "coalesce after freeing every other block",
                Cell(HEAP, "BM_CoalesceEveryOtherFree/16384"),
                Cell(HEAP, "BM_CoalesceEveryOtherFree/1048576"),
            ),
            (
                "memory map layout and paint in the real window (`views_bench`; 16K at 1000 × 700, 1M at "
                "its opening size)",
                Cell(VIEWS, "BM_MapLayoutAndPaintRefilled/KiB:256/at1000x700:1"),
                Cell(VIEWS, "BM_MapLayoutAndPaintMillion/refilled:1"),
            ),
            (
                "the same map painted again with no block changed",
                Cell(VIEWS, "BM_MapLayoutAndPaint/KiB:256/at1000x700:1"),
                Cell(VIEWS, "BM_MapLayoutAndPaintMillion/refilled:0"),
            ),
            (
                "allocation list refill and paint",
                Cell(VIEWS, "BM_AllocationListRefill/million:0"),
                Cell(VIEWS, "BM_AllocationListRefill/million:1"),
            ),
            ("what a script's pause adds to its 100 ms wait", Cell(APP, "BM_PausedStepApartFromTheWait"), "—"),
        ],
    ),
    (
        "Other figures",
        ["What", "Figure"],
        [
            ("1024 one-byte allocations on a fresh 256K heap", Cell(HEAP, "BM_Allocate1024OneByte")),
            (
                "memory map layout and paint, a full 64K heap (4,093 blocks), window at its opening size / "
                "at 1000 × 700",
                (Cell(VIEWS, "BM_MapLayoutAndPaintRefilled/KiB:64/at1000x700:0"), Cell(VIEWS, "BM_MapLayoutAndPaintRefilled/KiB:64/at1000x700:1")),
            ),
            (
                "adding an event to the log, apart from measuring its text (`log_bench`), at 1,000 / 1,000,000 events",
                (
                    Cell(LOG, "BM_AddEventApartFromMeasuring/1000", "per_event"),
                    Cell(LOG, "BM_AddEventApartFromMeasuring/1000000", "per_event"),
                ),
            ),
            ("measuring an event's text for the log's horizontal extent", Cell(LOG, "BM_MeasureDisplayText")),
            ("adding one 50 MB line to the log and painting it", Cell(LOG, "BM_AddHugeEntryAndPaint")),
            (
                "painting the log, 100 / 1,000,000 entries",
                (Cell(LOG, "BM_PaintList/100"), Cell(LOG, "BM_PaintList/1000000")),
            ),
            (
                "memory per log event with a 40-character text / beyond the text",
                (
                    Cell(LOG, "BM_MemoryPerEvent/100000/iterations:1", "bytes_per_event", "bytes"),
                    Cell(LOG, "BM_MemoryPerEvent/100000/iterations:1", "beyond_text", "bytes"),
                ),
            ),
            (
                "saving / loading a 1,000,000-line script (`script_bench`)",
                (Cell(SCRIPT, "BM_SaveScriptMillionLines"), Cell(SCRIPT, "BM_LoadScriptMillionLines")),
            ),
            ("playing 100,000 script lines that take no pause", Cell(SCRIPT, "BM_PlayLinesWithoutPause/100000")),
            ("capturing a 1920 × 1080 image to BMP", Cell(SCRIPT, "BM_CaptureFullHdToBmp")),
            ("start to the first painted main window, offscreen, within a running program", Cell(APP, "BM_StartToFirstPaint")),
            (
                "the same with the catalogues of the locale loaded first, English (none found) / German / French",
                (
                    Cell(APP, "BM_StartToFirstPaintInLanguage/en"),
                    Cell(APP, "BM_StartToFirstPaintInLanguage/de"),
                    Cell(APP, "BM_StartToFirstPaintInLanguage/fr"),
                ),
            ),
            ("the map's tooltip at 16K blocks, from the hover event to the text shown", Cell(VIEWS, "BM_MapToolTip")),
            (
                "a scroll step of the map zoomed 64× on a full 256K heap, window at its opening size / at 1000 × 700",
                (Cell(VIEWS, "BM_ZoomedScrollStep/at1000x700:0"), Cell(VIEWS, "BM_ZoomedScrollStep/at1000x700:1")),
            ),
            ("what the status bar's figures add to a click at 16K blocks", Cell(VIEWS, "BM_StatusBarPerClick")),
            (
                "`--figures --policy all` of a 15,000-line script on a 1 MiB heap (four plays, some 1,000 blocks each)",
                Cell(APP, "BM_FiguresAllPolicies/real_time"),
            ),
            (
                "`--figures` of a 14,400-operation trace (sizes 1 to 4000), on a 1 MiB heap / on the 16 MiB heap it "
                "chooses (some 3,000 / 8,500 blocks at the end)",
                (Cell(APP, "BM_FiguresOfATrace/MiB_heap:1/real_time"), Cell(APP, "BM_FiguresOfATrace/MiB_heap:0/real_time")),
            ),
            (
                "a Step clicked in the Compare window at 16K blocks in each of its four heaps, until all four maps are painted (1000 × 760)",
                Cell(APP, "BM_CompareStep"),
            ),
        ],
    ),
]

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def cells_of(row):
    for item in row[1:]:
        if isinstance(item, Cell):
            yield item
        elif isinstance(item, tuple):
            yield from item


def needed():
    """Benchmark names per program, in the order the tables name them."""
    programs = {}
    for _, _, rows in TABLES:
        for row in rows:
            for cell in cells_of(row):
                names = programs.setdefault(cell.program, [])
                if cell.benchmark not in names:
                    names.append(cell.benchmark)
    return programs


def program_path(build, program):
    path = os.path.join(build, program)
    if not os.access(path, os.X_OK):
        sys.exit(f"perf-table: {path} is missing; build with -DHW_BENCHMARKS=ON first")
    return path


def bench_env():
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    return env


def listed(path):
    out = subprocess.run([path, "--benchmark_list_tests=true"], capture_output=True, text=True, env=bench_env(),
                         check=True).stdout
    return set(out.split())


def check(build):
    missing = []
    for program, names in needed().items():
        have = listed(program_path(build, program))
        missing += [f"{program}: {name}" for name in names if name not in have]
    if missing:
        sys.exit("perf-table: the tables name benchmarks that no longer exist:\n  " + "\n  ".join(missing))
    print(f"perf-table: all {sum(len(n) for n in needed().values())} benchmarks the tables name exist")


def run(build, program, names, repetitions, cpu):
    path = program_path(build, program)
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [path, f"--benchmark_filter={pattern}", f"--benchmark_out={out.name}",
                   "--benchmark_out_format=json", f"--benchmark_repetitions={repetitions}",
                   "--benchmark_report_aggregates_only=true"]
        if cpu is not None:
            command = ["taskset", "-c", str(cpu)] + command
        print("perf-table: running", " ".join(command), file=sys.stderr)
        subprocess.run(command, env=bench_env(), check=True, stdout=subprocess.DEVNULL)
        report = json.load(open(out.name))
    results = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            sys.exit(f"perf-table: {entry['name']} failed: {entry.get('error_message')}")
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        results[entry["run_name"]] = entry
    absent = [n for n in names if n not in results]
    if absent:
        sys.exit(f"perf-table: {program} gave no result for {', '.join(absent)}")
    return report["context"], results


def significant(value):
    if value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def show(cell, entry):
    if cell.field == "time":
        value = entry["real_time"] * TIME_UNITS[entry["time_unit"]]
        unit = "time"
    else:
        # Counters read as their cell says; a rate counter with kInvert (per_event) is already in
        # seconds per event.
        value = entry[cell.field]
        unit = cell.unit
    if unit == "count":
        return f"{value:,.0f}"
    if unit == "bytes":
        return f"{value:.0f} bytes"
    if value < 1e-3:
        return significant(value * 1e6) + " µs"
    if value < 1:
        return significant(value * 1e3) + " ms"
    return significant(value) + " s"


def render(results, context, repetitions, cpu):
    model = "an unnamed processor"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    cores = context.get("num_cpus", os.cpu_count())
    pinned = f", pinned to core {cpu}" if cpu is not None else ""
    lines = [
        BEGIN,
        "",
        f"Medians of {repetitions} runs of each benchmark, RelWithDebInfo build, offscreen, on {model} "
        f"({cores} cores, {platform.system()}{pinned}); written by `tools/perf-table.py` on "
        f"{context.get('date', '')[:10]}.",
    ]
    for title, headings, rows in TABLES:
        lines += ["", f"{title}:", "", "| " + " | ".join(headings) + " |", "|" + "---|" * len(headings)]
        for row in rows:
            shown = [row[0]]
            for item in row[1:]:
                if isinstance(item, Cell):
                    shown.append(show(item, results[(item.program, item.benchmark)]))
                elif isinstance(item, tuple):
                    shown.append(" / ".join(show(c, results[(c.program, c.benchmark)]) for c in item))
                else:
                    shown.append(item)
            lines.append("| " + " | ".join(shown) + " |")
    lines += ["", END]
    return "\n".join(lines)


def wrapped(text):
    """Prose wrapped as the rest of the README is; table rows and markers stay one line."""
    out = []
    for line in text.split("\n"):
        keep = line.startswith("|") or line.startswith("<!--") or not line
        out.append(line if keep else textwrap.fill(line, width=96, break_on_hyphens=False))
    return "\n".join(out)


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "build"), help="the build folder (default: build)")
    parser.add_argument("--readme", default=os.path.join(here, "README.md"))
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--cpu", type=int, help="run every benchmark on this core (taskset)")
    parser.add_argument("--check", action="store_true", help="only check that the named benchmarks exist")
    args = parser.parse_args()

    if args.check:
        check(args.build)
        return

    readme = open(args.readme, encoding="utf-8").read()
    if readme.count(BEGIN) != 1 or readme.count(END) != 1:
        sys.exit(f"perf-table: {args.readme} needs exactly one pair of perf-table markers")

    results, context = {}, {}
    for program, names in needed().items():
        context, found = run(args.build, program, names, args.repetitions, args.cpu)
        for name in names:
            results[(program, name)] = found[name]

    start = readme.index(BEGIN)
    end = readme.index(END) + len(END)
    updated = readme[:start] + wrapped(render(results, context, args.repetitions, args.cpu)) + readme[end:]
    with open(args.readme, "w", encoding="utf-8") as out:
        out.write(updated)
    print(f"perf-table: {args.readme} rewritten", file=sys.stderr)


if __name__ == "__main__":
    main()
