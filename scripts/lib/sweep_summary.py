#!/usr/bin/env python3
"""The figures of one scripts/bench --sweep: sweep_summary.py FOLDER, or of one run: --run PROGRAM BATCH FILE

FOLDER holds settings.json (how the runs were made, with "sizes": the sprites, each {"size": "WxH",
"picture": where it came from}) and runs.tsv, one line per run:
    ROUND  SIZE  MODE  BATCH  PROGRAM  FILE
SIZE is WIDTHxHEIGHT, MODE keyed or opaque; PROGRAM is framolux (FILE: its JSON report), limit (FILE: the
figure of each of its ticks, one a line, as limit --seconds prints them), damage (FILE: damage_count's
output for a run of framolux of its own) or copy_rate (FILE: copy_rate's output; SIZE, MODE and BATCH
are "-"). FILE is relative to FOLDER.

Writes to FOLDER summary.json (the settings, the copy rate, every case's figures and every run),
sweep.md (a table per mode and batch) and chart.dat with chart-cases.txt (the chart's rows for gnuplot:
a block per mode and batch, its title in the list). A run that failed, or one without figures, ends the
summary with exit status 1: a missing figure is never shown as a measured one."""

import json
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from bench_summary import (  # noqa: E402
    SETTLE_TICKS, BadRun, damage_run, framolux_run, named_fields, run_conditions, spread, summary_main)
from frame_bytes import fraction_of_copy_rate, frame_bytes  # noqa: E402

PROGRAMS = ["framolux", "limit"]


def limit_run(path, _batch):
    """limit --seconds prints every tick from the start; as framolux's, the first half second is left out."""
    settled = [int(line) for line in path.read_text(encoding="utf-8").split()][SETTLE_TICKS:]
    if not settled:
        raise BadRun(f"{path}: no tick after the first {SETTLE_TICKS}")
    return {"fps": statistics.fmean(settled), "ticks": len(settled)}


def copy_rate_run(path, _batch):
    return named_fields(path, "copy_rate", {"bytes_per_second": float})


READERS = {"framolux": framolux_run, "limit": limit_run, "damage": damage_run, "copy_rate": copy_rate_run}


def read_runs(folder):
    runs = []
    for line in (folder / "runs.tsv").read_text(encoding="utf-8").splitlines():
        round_number, size, mode, batch, program, file = line.split("\t")
        run = {"round": int(round_number), "size": size, "mode": mode,
               "batch": None if batch == "-" else int(batch), "program": program, "file": file}
        run.update(READERS[program](folder / file, run["batch"]))
        runs.append(run)
    return runs


def summarize(settings, runs):
    """Per size, mode, batch and program: the spread of the figures over the rounds, framolux's ratio to
    the limit of the same case and round (its spread over the rounds), the frame's bytes and the median
    figure's share of the median copy rate (of the whole frame's bytes, and of the program's part), and the DAMAGE counts of framolux summed over its runs."""
    copies = [r["bytes_per_second"] for r in runs if r["program"] == "copy_rate"]
    if not copies:
        raise BadRun("no copy_rate run: the physical limit is missing")
    copy_rate = spread(copies)
    pictures = {s["size"]: s["picture"] for s in settings["sizes"]}
    limit = {(r["size"], r["mode"], r["batch"], r["round"]): r["fps"] for r in runs if r["program"] == "limit"}
    keys = list(dict.fromkeys((r["size"], r["mode"], r["batch"], r["program"]) for r in runs
                              if r["program"] in PROGRAMS))
    rows = []
    for size, mode, batch, program in keys:
        case = (size, mode, batch)
        mine = [r for r in runs if (r["size"], r["mode"], r["batch"], r["program"]) == (*case, program)]
        figures = spread([r["fps"] for r in mine])
        width, height = (int(n) for n in size.split("x"))
        moved = frame_bytes(width, height, mode == "opaque")
        row = {"size": size, "picture": pictures.get(size, "?"), "mode": mode, "batch": batch, "program": program,
               "rounds": len(mine), **figures, **moved,
               "copy_fraction": fraction_of_copy_rate(moved["bytes"], figures["median"], copy_rate["median"]),
               "program_copy_fraction": fraction_of_copy_rate(moved["program_bytes"], figures["median"],
                                                              copy_rate["median"]),
               "ratio_to_limit": None, "ratio_q1": None, "ratio_q3": None,
               "counted": None, "damaged": None, "damaged_per_counted": None}
        if program == "framolux":
            ratios = [r["fps"] / limit[(*case, r["round"])] for r in mine if limit.get((*case, r["round"]))]
            if ratios:
                ratio = spread(ratios)
                row.update(ratio_to_limit=ratio["median"], ratio_q1=ratio["q1"], ratio_q3=ratio["q3"])
            damage = [r for r in runs if (r["size"], r["mode"], r["batch"], r["program"]) == (*case, "damage")]
            if damage:
                row["counted"] = sum(r["counted"] for r in damage)
                row["damaged"] = sum(r["damaged"] for r in damage)
                row["damaged_per_counted"] = row["damaged"] / row["counted"] if row["counted"] else None
        rows.append(row)
    return copy_rate, rows


def shown(value, form):
    return "-" if value is None else format(value, form)


def case_title(mode, batch):
    return f"{mode}, batch {batch}"


def cases(rows):
    """The rows of each mode and batch, in the order of the runs, each case's sizes by pixels per frame."""
    grouped = {}
    for r in rows:
        grouped.setdefault((r["mode"], r["batch"]), {}).setdefault(r["size"], {})[r["program"]] = r
    return {key: sorted(sizes.values(), key=lambda programs: next(iter(programs.values()))["box_pixels"])
            for key, sizes in grouped.items()}


def table(settings, copy_rate, rows):
    lines = run_conditions(settings) + [
        f"Copy rate on the program's CPU: median {copy_rate['median'] / 1e9:.2f} GB/s copied "
        f"({copy_rate['min'] / 1e9:.2f} to {copy_rate['max'] / 1e9:.2f}).",
        "Figure: the mean of a run's tick figures after its first half second; median, quartiles (q1-q3) and",
        "range over the rounds. Ratio: the median over the rounds of framolux's figure over the limit's in the",
        "same round, with its quartiles. Of copy: the median figure times the bytes a frame reads and writes",
        "(docs/benchmarks.md), over twice the bytes copy_rate copies per second. Damaged/counted: frames that",
        f"reached the X server over those counted, in framolux's DAMAGE runs ({settings['damage']}).",
    ]
    lines += [f"Skipped: {reason}." for reason in settings["skipped"]]
    for (mode, batch), sizes in cases(rows).items():
        lines += ["", f"### {case_title(mode, batch)}", "",
                  "| sprite | picture | framolux fps | q1-q3 | min-max | limit fps | q1-q3 | min-max "
                  "| ratio | q1-q3 | framolux of copy | limit of copy | damaged/counted |",
                  "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
        for programs in sizes:
            cells = []
            for program in PROGRAMS:
                r = programs.get(program)
                cells += ([f"{r['median']:,.0f}", f"{r['q1']:,.0f}-{r['q3']:,.0f}", f"{r['min']:,.0f}-{r['max']:,.0f}"]
                          if r else ["-"] * 3)
            ours, theirs = programs.get("framolux"), programs.get("limit")
            first = ours or theirs
            ratio = (f"{ours['ratio_q1']:.2f}-{ours['ratio_q3']:.2f}"
                     if ours and ours["ratio_to_limit"] is not None else "-")
            cells += [shown(ours and ours["ratio_to_limit"], ".2f"), ratio,
                      shown(ours and ours["copy_fraction"], ".3f"), shown(theirs and theirs["copy_fraction"], ".3f"),
                      shown(ours and ours["damaged_per_counted"], ".3f")]
            lines.append(f"| {first['size']} | {first['picture']} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def chart(rows):
    """A block per mode and batch, separated by two blank lines (gnuplot's index), a row per size:
    box pixels, then median, min and max of framolux and of the limit, the ratio, and each program's share
    of the copy rate; "-" where a figure is missing. The blocks' titles, one a line."""
    blocks, titles = [], []
    for (mode, batch), sizes in cases(rows).items():
        titles.append(case_title(mode, batch))
        lines = []
        for programs in sizes:
            first = next(iter(programs.values()))
            cells = [str(first["box_pixels"])]
            for program in PROGRAMS:
                r = programs.get(program)
                cells += [f"{r[k]:.0f}" for k in ("median", "min", "max")] if r else ["-"] * 3
            ours, theirs = programs.get("framolux"), programs.get("limit")
            cells += [shown(ours and ours["ratio_to_limit"], ".4f"),
                      shown(ours and ours["copy_fraction"], ".5f"), shown(theirs and theirs["copy_fraction"], ".5f")]
            lines.append(" ".join(cells))
        blocks.append("\n".join(lines))
    return "\n\n\n".join(blocks) + "\n", "\n".join(titles) + "\n"


def write_summary(folder, settings, runs):
    copy_rate, rows = summarize(settings, runs)
    (folder / "summary.json").write_text(
        json.dumps({"settings": settings, "copy_rate": copy_rate, "cases": rows, "runs": runs}, indent=2) + "\n",
        encoding="utf-8")
    (folder / "sweep.md").write_text(table(settings, copy_rate, rows), encoding="utf-8")
    data, titles = chart(rows)
    (folder / "chart.dat").write_text(data, encoding="utf-8")
    (folder / "chart-cases.txt").write_text(titles, encoding="utf-8")


if __name__ == "__main__":
    sys.exit(summary_main(sys.argv[1:], "sweep_summary.py", READERS, read_runs, write_summary))
