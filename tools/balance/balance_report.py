#!/usr/bin/env python3
"""Balance report: the autoplayer plays many seeds of every stage of levels 1 to 3 and the
table gives the win rate per stage and the median stage length in seconds, for the aiming
bot and for one that throws anywhere. Run by hand against a release build:

    tools/balance/balance_report.py [--jobs N] build/release/app/huebrawl [seeds] [stage ...]

Stages are written level-stage (for example 3-4); without any, all twelve are played.
--jobs sets how many games play at once (all processors unless given: lower it on a shared
machine).

Each run starts from a fresh record, steps to its stage with the debug key, lets the bot
play until the result, and reads the dump.
"""
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile


def play(binary, level, stage, seed, mode):
    steps = (level - 1) * 4 + (stage - 1)
    lines = ["frames 2"]
    lines += ["key d", "frames 2"] * steps
    lines += [f"bot {mode}", "until phase 6 240", "dump", "quit"]
    with tempfile.TemporaryDirectory() as data:
        script = f"{data}/s.txt"
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        start = subprocess.run(
            [binary, "--headless", "--seed", str(seed), "--data-dir", data, "--script", script],
            capture_output=True, text=True, timeout=600)
    if start.returncode != 0:
        return None  # the stage did not end in time
    dump = json.loads(start.stdout)
    # At the result the losing side is empty (or never had a fighter).
    won = dump["battle"]["green"] == 0
    return won, dump["time"]


def main():
    args = sys.argv[1:]
    jobs = os.cpu_count()
    if args[:1] in (["--jobs"], ["-j"]):
        jobs = max(1, int(args[1]))
        args = args[2:]
    binary = args[0]
    seeds = int(args[1]) if len(args) > 1 else 20
    wanted = args[2:] or [f"{l}-{s}" for l in (1, 2, 3) for s in (1, 2, 3, 4)]
    stages = [tuple(int(n) for n in w.split("-")) for w in wanted]
    print(f"{'stage':>6} | {'bot win %':>9} {'median s':>8} | {'random win %':>12} {'median s':>8}")
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for level, stage in stages:
            row = []
            for mode in ("on", "random"):
                runs = [pool.submit(play, binary, level, stage, seed, mode)
                        for seed in range(1, seeds + 1)]
                results = [r.result() for r in runs]
                ended = [r for r in results if r]
                wins = sum(1 for won, _ in ended if won)
                rate = 100.0 * wins / len(results)
                median = statistics.median(t for _, t in ended) if ended else float("nan")
                row.append((rate, median))
            print(f"{level}-{stage:<4} | {row[0][0]:9.0f} {row[0][1]:8.1f} | "
                  f"{row[1][0]:12.0f} {row[1][1]:8.1f}", flush=True)


if __name__ == "__main__":
    main()
