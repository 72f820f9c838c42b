#!/usr/bin/env python3
"""Soak run: the autoplayer plays stage after stage of one long career (the record carries
over between runs) with random seeds and random rewarded-video outcomes, and after every
stage the saved record's invariants are checked and the log is searched for errors. Run by
hand against the sanitizer build, which aborts on any memory fault:

    tools/soak/soak.py build/debug/app/huebrawl [stages] [first-seed]
"""
import json
import random
import subprocess
import sys
import tempfile

SLOT_SIZES = (15, 16, 19, 23)  # weapons, shields, hats, skins
ROW = 23                       # cells per slot in the flattened table
ADS = ("reward", "close", "fail", "none")


def faults(record, log):
    found = []
    cells = record["itemsProgress"]
    for slot, size in enumerate(SLOT_SIZES):
        row = cells[slot * ROW: slot * ROW + size]
        if record["unlockedItemCounts"][slot] != sum(1 for c in row if c != 0):
            found.append(f"slot {slot}: unlockedItemCounts {record['unlockedItemCounts'][slot]}"
                         f" but {sum(1 for c in row if c != 0)} cells set")
    reserved = sum(1 for c in cells if c == 3)
    if record["rareItem"][0] != 0 and reserved != 1:
        found.append(f"rare item {record['rareItem']} with {reserved} reserved cells")
    if record["level"] < 1 or not 1 <= record["stage"] <= 4:
        found.append(f"position {record['level']}-{record['stage']}")
    if record["money"] < 0:
        found.append(f"money {record['money']}")
    found += [line for line in log if line.startswith("error:")]
    return found


def main():
    binary = sys.argv[1]
    stages = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    bad = 0
    with tempfile.TemporaryDirectory() as data:
        for n in range(1, stages + 1):
            seed = rng.randrange(1, 1 << 30)
            ads = rng.choice(ADS)
            script = f"{data}/s.txt"
            with open(script, "w") as f:
                f.write(f"ads {ads}\nbot on\nuntil phase 6 300\nwait 9\ndump\nquit\n")
            run = subprocess.run([binary, "--headless", "--seed", str(seed), "--data-dir", data,
                                  "--script", script], capture_output=True, text=True, timeout=900)
            if run.returncode != 0:
                bad += 1
                print(f"stage {n} (seed {seed}, ads {ads}): exit {run.returncode}: "
                      f"{run.stderr.strip().splitlines()[-1:]}")
                continue
            dump = json.loads(run.stdout)
            problems = faults(dump["record"], dump["log"])
            if problems:
                bad += 1
                print(f"stage {n} (seed {seed}, ads {ads}): {problems}")
            if n % 25 == 0:
                r = dump["record"]
                print(f"{n} stages, {bad} faulty; at {r['level']}-{r['stage']}, money {r['money']}")
    print(f"soak: {stages} stages, {bad} with faults")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
