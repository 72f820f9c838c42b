#!/usr/bin/env python3
"""tools/layers/check on a small tree: it passes the includes that point down and names the
file, line and arrow of one that points up and one that points sideways."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layers",
                     "check")

TREE = {
    "CMakeLists.txt": """
hb_layer(hb_low low Threads::Threads)
hb_layer(hb_left left hb_low)
hb_layer(hb_right right
         hb_low)  # an arrow may wrap
hb_layer(hb_top top FLAT hb_left hb_right)
hb_layer(hb_top_sub top/sub hb_top)
""",
    "low/a.h": '#include <vector>\n#include "engine_outside/x.h"\n',
    "left/l.h": '#include "low/a.h"\n',
    "right/r.h": '#include "low/a.h"\n',
    "top/t.cpp": '#include "left/l.h"\n#include "right/r.h"\n#include "top/sub/s.h"\n',
    "top/sub/s.h": '#include "top/t.h"\n',
    "top/t.h": "",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True,
                              text=True)
        return done.returncode, done.stderr


def main():
    failures = []
    code, err = run(dict(TREE, **{"top/t.cpp": '#include "left/l.h"\n'}))
    if code != 0:
        failures.append(f"a tree whose includes point down fails ({code}): {err}")

    bad = dict(TREE)
    bad["low/a.h"] = '#include <vector>\n\n#include "top/t.h"\n'
    bad["left/l.h"] = '#include "low/a.h"\n#include "../right/r.h"\n'
    code, err = run(bad)
    expected = [
        'low/a.h:3: include "top/t.h" points up: low -> top (hb_low may not reach hb_top)',
        'left/l.h:2: include "../right/r.h" points sideways: left -> right',
        'top/t.cpp:3: include "top/sub/s.h" points up: top -> top/sub',
    ]
    if code != 1:
        failures.append(f"upward and sideways includes give status {code}, not 1")
    for line in expected:
        if line not in err:
            failures.append(f"missing from the report: {line}\n--- report:\n{err}")
    for message in failures:
        print(message, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
