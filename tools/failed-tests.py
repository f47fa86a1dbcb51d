#!/usr/bin/env python3
"""Prints the tests that failed in a ctest JUnit report, each with the last
lines of its output, so the end of a run's log names what failed.

Usage: tools/failed-tests.py <junit.xml> [lines per test, default 30]
"""
import sys
import xml.etree.ElementTree as ET


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except (OSError, ET.ParseError) as err:
        print(f"(no test report: {err})")
        return 0
    failed = [tc for tc in root.iter("testcase") if tc.get("status") == "fail"]
    if not failed:
        return 0
    print(f"== {len(failed)} test(s) failed:")
    for tc in failed:
        print(f"  {tc.get('name')}  ({float(tc.get('time') or 0):.1f} s)")
    for tc in failed:
        out = (tc.findtext("system-out") or "").rstrip("\n").split("\n")
        print(f"\n== last {min(lines, len(out))} lines of {tc.get('name')}:")
        for line in out[-lines:]:
            print("   " + line[:300])
    return 0


if __name__ == "__main__":
    sys.exit(main())
