#!/usr/bin/env python3
"""The figures of one scripts/bench run: bench_summary.py FOLDER, or of one run: --run PROGRAM BATCH FILE

FOLDER holds settings.json (how the runs were made) and runs.tsv, one line per run:
    ROUND  CASE  BATCH  PROGRAM  FILE
PROGRAM is framolux (FILE: its JSON report), limit or limit-sync (FILE: the caption figures read while
it ran, one a line) or damage (FILE: damage_count's output for a run of framolux of its own). FILE is
relative to FOLDER.

Writes to FOLDER summary.json (every run and every case's figures), results.md (the table) and chart.dat
(the chart's rows for gnuplot). A framolux run that failed, or a run without figures, ends the summary
with exit status 1: a missing figure is never shown as a measured one."""

import json
import statistics
import sys
from pathlib import Path

PROGRAMS = ["framolux", "limit", "limit-sync"]
# A run's first half second holds the start: the first tick covers part of an interval, and the window
# manager may still be placing the window. Framolux's figure leaves these ticks out; scripts/bench reads
# the limit's captions only from then on (its SETTLE_SECONDS).
SETTLE_TICKS = 5


class BadRun(Exception):
    pass


def framolux_run(path, batch):
    report = json.loads(path.read_text(encoding="utf-8"))
    if report.get("exit_code") != 0 or report.get("failure") is not None:
        raise BadRun(f"{path}: the run failed: exit code {report.get('exit_code')}, {report.get('failure')}")
    if report["batch"] != batch:
        raise BadRun(f"{path}: asked for batch {batch}, the program ran batch {report['batch']}")
    settled = report["ticks"][SETTLE_TICKS:]
    if not settled:
        raise BadRun(f"{path}: no tick after the first {SETTLE_TICKS}")
    return {"fps": statistics.fmean(settled), "ticks": len(settled), "clock_fps": report["fps"],
            "presentation": report["presentation"], "window_system": report["window_system"]}


def limit_run(path, _batch):
    figures = [int(line) for line in path.read_text(encoding="utf-8").split()]
    if not figures:
        raise BadRun(f"{path}: no caption figure")
    return {"fps": statistics.fmean(figures), "ticks": len(figures)}


def named_fields(path, program, kinds):
    """The fields named in kinds (name: type) of a line of NAME VALUE pairs that program printed."""
    words = path.read_text(encoding="utf-8").split()
    fields = dict(zip(words[::2], words[1::2]))
    try:
        return {name: kind(fields[name]) for name, kind in kinds.items()}
    except (KeyError, ValueError):
        raise BadRun(f"{path}: not {program}'s output: {' '.join(words)}") from None


def damage_run(path, _batch):
    return named_fields(path, "damage_count", {"counted": int, "damaged": int})


READERS = {"framolux": framolux_run, "limit": limit_run, "limit-sync": limit_run, "damage": damage_run}


def read_runs(folder):
    runs = []
    for line in (folder / "runs.tsv").read_text(encoding="utf-8").splitlines():
        round_number, case, batch, program, file = line.split("\t")
        run = {"round": int(round_number), "case": case, "batch": int(batch), "program": program, "file": file}
        run.update(READERS[program](folder / file, run["batch"]))
        runs.append(run)
    return runs


def spread(values):
    """Median, quartiles and extremes; the quartiles of one value are that value."""
    quartiles = statistics.quantiles(values, n=4, method="inclusive") if len(values) > 1 else values * 3
    return {"median": statistics.median(values), "q1": quartiles[0], "q3": quartiles[2],
            "min": min(values), "max": max(values)}


def summarize(runs):
    """Per case, batch and program: the median, quartiles, least and greatest figure over the rounds, the median of
    each round's ratio to the limit of the same case, batch and round, and the damage counted over all
    rounds of framolux."""
    limit = {(r["case"], r["batch"], r["round"]): r["fps"] for r in runs if r["program"] == "limit"}
    rows = []
    keys = list(dict.fromkeys((r["case"], r["batch"], r["program"]) for r in runs if r["program"] != "damage"))
    for case, batch, program in keys:
        mine = [r for r in runs if (r["case"], r["batch"], r["program"]) == (case, batch, program)]
        figures = [r["fps"] for r in mine]
        against = [limit.get((case, batch, r["round"])) for r in mine]
        ratios = [r["fps"] / reference for r, reference in zip(mine, against) if reference]
        row = {"case": case, "batch": batch, "program": program, "rounds": len(mine), **spread(figures),
               "ratio_to_limit": statistics.median(ratios) if ratios else None,
               "counted": None, "damaged": None, "damaged_per_counted": None}
        if program == "framolux":
            damage = [r for r in runs if (r["case"], r["batch"], r["program"]) == (case, batch, "damage")]
            if damage:
                row["counted"] = sum(r["counted"] for r in damage)
                row["damaged"] = sum(r["damaged"] for r in damage)
                row["damaged_per_counted"] = row["damaged"] / row["counted"] if row["counted"] else None
        rows.append(row)
    return rows


def shown(value, form):
    return "-" if value is None else format(value, form)


def run_conditions(settings):
    """The first lines of a table: the server, the rounds, the pinning, the load, the limit's view."""
    load = settings.get("load")
    lines = [
        f"Frames per second on Xvfb {settings['screen']} with openbox ({settings['window_system']}),",
        f"{settings['rounds']} alternating rounds of {settings['seconds']} s per run, {settings['pinning']}",
        f"({settings['cpus']} cores; {settings['date']}); "
        + (f"copy_rate loading CPUs {', '.join(map(str, load))}." if load else "no load."),
    ]
    rows = settings.get("menu_bar_rows")
    if rows is not None:
        lines.append(f"The limit's view leaves out the {rows} rows of the program's menu bar (limit --menu-bar {rows}).")
    return lines


def table(settings, rows):
    lines = run_conditions(settings) + [
        "Figure: the mean of a run's tick figures after its first",
        "half second. Ratio: the median over the rounds of the figure divided by that of the pipelined limit",
        "with the same batch in the same round (limit --sync runs batch 1). Counted: frames the captions of a",
        "framolux run of its own counted; damaged: those that reached the X server (DAMAGE reports of the",
        "sprite's rectangle), summed over the rounds.",
    ]
    lines += [f"Skipped: {reason}." for reason in settings["skipped"]]
    lines += ["", "| case | batch | program | median fps | min | max | ratio to limit | counted | damaged | damaged/counted |",
              "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|"]
    for r in rows:
        lines.append(f"| {r['case']} | {r['batch']} | {r['program']} | {r['median']:.0f} | {r['min']:.0f} | "
                     f"{r['max']:.0f} | {shown(r['ratio_to_limit'], '.2f')} | {shown(r['counted'], 'd')} | "
                     f"{shown(r['damaged'], 'd')} | {shown(r['damaged_per_counted'], '.3f')} |")
    return "\n".join(lines) + "\n"


def chart(rows):
    """One line per case and batch: median, min and max of each program in PROGRAMS, "-" where it has none."""
    clusters = {}
    for r in rows:
        clusters.setdefault(f"{r['case']}, batch {r['batch']}", {})[r["program"]] = r
    lines = []
    for name, programs in clusters.items():
        cells = [f'"{name}"']
        for program in PROGRAMS:
            r = programs.get(program)
            cells += [f"{r[k]:.0f}" for k in ("median", "min", "max")] if r else ["-"] * 3
        lines.append(" ".join(cells))
    return "\n".join(lines) + "\n"


def run_line(run):
    """The line scripts/bench prints as a run ends: its figure."""
    if "counted" in run:
        per_counted = run["damaged"] / run["counted"] if run["counted"] else 0
        return f"counted {run['counted']}, damaged {run['damaged']}: {per_counted:.3f}"
    if "bytes_per_second" in run:
        return f"{run['bytes_per_second'] / 1e9:.2f} GB/s copied"
    return f"{run['fps']:.0f} fps"


def summary_main(arguments, script, readers, read, write):
    """A summary's command line: --run PROGRAM BATCH FILE prints that run's figure (BATCH "-" for none);
    FOLDER has read(folder) read its runs and write(folder, settings, runs) write the summary. Exit status 1
    for a run without figures, 2 for a bad command line."""
    try:
        if len(arguments) == 4 and arguments[0] == "--run" and arguments[1] in readers:
            batch = None if arguments[2] == "-" else int(arguments[2])
            print(run_line(readers[arguments[1]](Path(arguments[3]), batch)))
            return 0
        if len(arguments) != 1:
            print(f"usage: {script} FOLDER | --run PROGRAM BATCH FILE", file=sys.stderr)
            return 2
        folder = Path(arguments[0])
        settings = json.loads((folder / "settings.json").read_text(encoding="utf-8"))
        runs = read(folder)
        systems = sorted({r["window_system"] for r in runs if "window_system" in r})
        settings["window_system"] = ", ".join(systems) or "no framolux run"
        write(folder, settings, runs)
    except (BadRun, OSError, ValueError, KeyError) as error:
        print(f"bench: {error}", file=sys.stderr)
        return 1
    return 0


def write_summary(folder, settings, runs):
    rows = summarize(runs)
    (folder / "summary.json").write_text(json.dumps({"settings": settings, "cases": rows, "runs": runs}, indent=2)
                                         + "\n", encoding="utf-8")
    (folder / "results.md").write_text(table(settings, rows), encoding="utf-8")
    (folder / "chart.dat").write_text(chart(rows), encoding="utf-8")


if __name__ == "__main__":
    sys.exit(summary_main(sys.argv[1:], "bench_summary.py", READERS, read_runs, write_summary))
