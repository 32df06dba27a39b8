#!/usr/bin/python3
"""Every test of a build has a time limit: ctest's TIMEOUT, set and at most the largest allowed.
Names each test without one, or with a larger one, and fails then.

check_timeouts.py CTEST BUILD_DIR LARGEST_SECONDS
"""
import json
import subprocess
import sys


def main():
    ctest, build, largest = sys.argv[1], sys.argv[2], float(sys.argv[3])
    listed = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, capture_output=True,
                            text=True, check=False)
    if listed.returncode != 0:
        print(f"ctest --show-only failed ({listed.returncode}):\n{listed.stderr}")
        return 1
    tests = json.loads(listed.stdout)["tests"]
    faults = []
    for test in tests:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        timeout = props.get("TIMEOUT")
        if timeout is None:
            faults.append(f"{test['name']}: no TIMEOUT")
        elif not 0 < float(timeout) <= largest:
            faults.append(f"{test['name']}: TIMEOUT {timeout} (allowed: 1 to {largest:g} s)")
    for fault in faults:
        print(fault)
    print(f"{len(tests)} tests, {len(faults)} without a fitting time limit")
    return 1 if faults or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
