#!/usr/bin/env python3
"""Report timing of a mouse recording, worked out apart from the station.

    scripts/report-timing.py RECORDING...

Prints one JSON object per recording with the figures the station shows on
its Report timing page and mouse-quality-analyze prints under
"report_timing": the station's own CSV, an evemu-record file or a libinput
record file, told apart by their content. A check for the station's own
arithmetic: the two are written from the same definitions, not the same code.

Definitions. A frame of evdev events is summed into one report (REL_X and
REL_Y up to SYN_REPORT, stamped with the SYN_REPORT's time; a frame without
X or Y motion is no report; after SYN_DROPPED the cut frame and the frame
ending next are lost). A report's time is its stamp in whole microseconds,
rounded to the nearest; an interval is the time to the next report (none
where the clock steps back). The typical interval is the lower median. A gap
is an interval longer than 2000 us and longer than 1.5 typical intervals.
Mean, rate (1e6 / mean) and jitter (population standard deviation / mean)
are those of the intervals that are no gap. The histogram spans twice the
typical interval in at most 50 bins of 1, 2 or 5 times a power of ten us.
"""

import json
import math
import sys

import yaml

EV_SYN, EV_REL, SYN_REPORT, SYN_DROPPED, REL_X, REL_Y = 0, 2, 0, 3, 0, 1
CSV_HEADER = "frequency,timestamp,dx,dy"


class Frames:
    """Evdev events to reports, as a live node's are made."""

    def __init__(self):
        self.reports = []  # (frequency, timestamp, dx, dy)
        self.lost = 0
        self.dx = self.dy = 0
        self.moved = self.begun = self.skipping = False

    def feed(self, sec, usec, etype, code, value):
        if etype == EV_SYN and code == SYN_DROPPED:
            if self.begun and not self.skipping:
                self.lost += 1
            self.clear()
            self.skipping = True
            return
        if etype == EV_SYN and code == SYN_REPORT:
            if self.skipping:
                self.lost += 1
                self.skipping = False
            elif self.moved:
                clamp = lambda v: max(-2**31, min(2**31 - 1, v))
                self.reports.append((10**6, sec * 10**6 + usec, clamp(self.dx), clamp(self.dy)))
            self.clear()
            return
        self.begun = True
        if self.skipping or etype != EV_REL:
            return
        if code == REL_X:
            self.dx += value
            self.moved = True
        elif code == REL_Y:
            self.dy += value
            self.moved = True

    def clear(self):
        self.dx = self.dy = 0
        self.moved = self.begun = False


def first_line(text):
    for line in text.splitlines():
        line = line.strip().lstrip("\ufeff")
        if line.startswith("# EVEMU "):
            return "evemu"
        if not line or line.startswith("#"):
            continue
        if line == CSV_HEADER:
            return "csv"
        if len(line) >= 2 and line[0] in "NIPBALSE" and line[1] == ":":
            return "evemu"
        return "yaml"
    return "csv"


def read_csv(text):
    reports, lost, header = [], 0, False
    for line in text.splitlines():
        line = line.strip().lstrip("\ufeff")
        if not header:
            if line.startswith("#"):
                name, _, value = line[1:].strip().partition(": ")
                if name == "lost-reports" and value.isdigit():
                    lost = int(value)
            elif line == CSV_HEADER:
                header = True
            continue
        if line:
            reports.append(tuple(int(field) for field in line.split(",")))
    return reports, lost


def read_evemu(text):
    frames = Frames()
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0] != "E:":
            continue
        sec, usec = words[1].split(".")
        frames.feed(int(sec), int(usec), int(words[2], 16), int(words[3], 16), int(words[4]))
    return frames.reports, frames.lost


def read_libinput(text):
    record = yaml.safe_load(text)
    mice = []
    for device in record.get("devices") or []:
        codes = (device.get("evdev") or {}).get("codes") or {}
        if REL_X in (codes.get(EV_REL) or []) and REL_Y in (codes.get(EV_REL) or []):
            mice.append(device)
    if len(mice) != 1:
        raise ValueError("%d devices with relative X and Y motion" % len(mice))
    frames = Frames()
    for item in mice[0].get("events") or []:
        for event in (item or {}).get("evdev") or []:
            frames.feed(*event)
    return frames.reports, frames.lost


def microseconds(frequency, timestamp):
    # Rounded to the nearest, halves away from zero, in whole numbers.
    quotient, remainder = divmod(abs(timestamp) * 10**6, frequency)
    rounded = quotient + (1 if 2 * remainder >= frequency else 0)
    return rounded if timestamp >= 0 else -rounded


def figures(reports, lost):
    times = [microseconds(f, t) for f, t, _, _ in reports]
    intervals = [b - a for a, b in zip(times, times[1:])]
    backward = sum(1 for d in intervals if d < 0)
    intervals = sorted(d for d in intervals if d >= 0)
    still = sum(1 for _, _, dx, dy in reports if dx == 0 and dy == 0)
    out = {
        "reports": len(reports),
        "intervals": len(intervals),
        "backward_steps": backward,
        "duration_us": max(times) - times[0] if times else 0,
        "typical_interval_us": None,
        "measured_rate_hz": None,
        "mean_interval_us": None,
        "jitter": None,
        "still_reports": still,
        "still_share": still / len(reports) if reports else None,
        "gap_threshold_us": None,
        "gaps": 0,
        "longest_gap_us": 0,
        "lost_reports": lost,
        "histogram": None,
    }
    if not intervals:
        return out
    typical = intervals[(len(intervals) - 1) // 2]
    threshold = max(2000, typical * 3 // 2)
    steady = [d for d in intervals if d <= threshold]
    gaps = [d for d in intervals if d > threshold]
    out.update(typical_interval_us=typical, gap_threshold_us=threshold, gaps=len(gaps),
               longest_gap_us=max(gaps) if gaps else 0)
    if steady and sum(steady) > 0:
        n, s1, s2 = len(steady), sum(steady), sum(d * d for d in steady)
        mean = s1 / n
        out.update(mean_interval_us=mean, measured_rate_hz=10**6 * n / s1,
                   jitter=math.sqrt((n * s2 - s1 * s1) / (n * n)) / mean)
    span = max(2 * typical, 1)
    width = next(step * 10**k for k in range(20) for step in (1, 2, 5)
                 if -(-span // (step * 10**k)) <= 50)
    bins = -(-span // width)
    counts = [0] * bins
    for d in intervals:
        if d < bins * width:
            counts[d // width] += 1
    out["histogram"] = {"bin_us": width, "counts": counts,
                        "longer": sum(1 for d in intervals if d >= bins * width)}
    return out


def main(paths):
    readers = {"csv": read_csv, "evemu": read_evemu, "yaml": read_libinput}
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        reports, lost = readers[first_line(text)](text)
        print(json.dumps({"recording": path, "report_timing": figures(reports, lost)}))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
