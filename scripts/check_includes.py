#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a subsystem on its own floor or above.

A file may include headers of its own subsystem and of subsystems on lower floors only.
Usage: check_includes.py [source root]   (default: the src/ folder beside this script's folder)
"""
import os
import re
import sys

# Floors, lowest first. A subsystem is the longest listed folder that holds the file.
FLOORS = [
    ["core"],
    ["shell"],
    ["users", "lookup", "schedule", "identity", "acclink"],
    ["reports", "sms"],
    ["aml"],
    ["customers", "payments", "returns", "backoffice", "einvoice"],
    ["applications", "servicing", "batchpay", "dbconv"],
    ["loans"],
    ["app"],
]

# Includes allowed against the floors: (file prefix, included header, why).
EXCEPTIONS = []

FLOOR_OF = {name: i for i, names in enumerate(FLOORS) for name in names}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def subsystem(path):
    best = None
    for name in FLOOR_OF:
        if (path == name or path.startswith(name + "/")) and (best is None or len(name) > len(best)):
            best = name
    return best


def allowed(rel, header):
    return any(rel.startswith(prefix) and header == target for prefix, target, _ in EXCEPTIONS)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    root = os.path.normpath(root)
    problems = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            own = subsystem(rel)
            if own is None:
                problems.append(f"src/{rel}: its folder has no floor in scripts/check_includes.py")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = m.group(1)
                    other = subsystem(header)
                    if other is None or other == own or FLOOR_OF[other] < FLOOR_OF[own] or allowed(rel, header):
                        continue
                    where = "on its own floor" if FLOOR_OF[other] == FLOOR_OF[own] else "above it"
                    problems.append(f"src/{rel}:{number}: {own} (floor {FLOOR_OF[own]}) includes {header} of {other} "
                                    f"(floor {FLOOR_OF[other]}, {where})")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the floors; see the README's Layout section.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
