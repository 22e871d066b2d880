"""Reading framolux's JSON reports for the scripts that compare and plot them: single runs and suites.

load(path) gives the report as a dict, or raises BadReport with a message that names the file. A report
is read strictly: no NaN or Infinity, every member the program writes for what the script needs."""

import json
import math

# The members every report since the first has, which a single run's figures come from.
SINGLE_RUN_FIELDS = ["fps", "frames", "elapsed_seconds", "tick_median", "tick_count"]


class BadReport(Exception):
    pass


def _refuse_constant(name):
    raise ValueError(f"{name} is not JSON")


def load(path):
    try:
        with open(path, encoding="utf-8") as file:
            report = json.load(file, parse_constant=_refuse_constant)
    except (OSError, ValueError) as error:
        raise BadReport(f"cannot read {path}: {error}") from None
    if not isinstance(report, dict) or any(name not in report for name in SINGLE_RUN_FIELDS):
        raise BadReport(f"{path} is no framolux JSON report")
    cases = report.get("cases")
    if cases is not None and (not isinstance(cases, list) or
                              any(not isinstance(c, dict) or "case" not in c or "runs" not in c for c in cases)):
        raise BadReport(f"{path} is no framolux JSON report: its cases are not a list of case records")
    return report


def is_suite(report):
    return bool(report.get("cases"))


def single_case_name(report):
    """The case a single run ran: its sprite and key at the end, as the suite names cases."""
    sprite, keyed = report.get("sprite"), report.get("keyed")
    if sprite in (None, "none") or keyed is None:
        return "run"
    return f"{sprite}-{'keyed' if keyed else 'opaque'}"


def case_rates(report):
    """Each case's rate, in the report's order: name -> (fps, ci95_low, ci95_high); the interval is
    None without repeated runs."""
    if not is_suite(report):
        return {single_case_name(report): (report.get("fps"), None, None)}
    return {c["case"]: (c.get("fps_mean"), c.get("fps_ci95_low"), c.get("fps_ci95_high")) for c in report["cases"]}


def geometric_mean(figures):
    if not figures or any(not isinstance(f, (int, float)) or f <= 0 for f in figures):
        return None
    return math.exp(sum(math.log(f) for f in figures) / len(figures))
