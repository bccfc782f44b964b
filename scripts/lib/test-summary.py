#!/usr/bin/env python3
"""Counts a CTest run by label and fails it when a test that needs a peer
was skipped.

    test-summary.py TESTS_JSON JUNIT_XML

TESTS_JSON is `ctest --show-only=json-v1` for the same selection (it carries
the labels), JUNIT_XML what `ctest --output-junit` wrote. Prints run, passed,
failed and skipped per label, names every skipped test with its reason, and
exits 1 when an e2e or fault test was skipped, unless TARNEL_ALLOW_SKIPPED=1.
A skip the README allows (ALLOWED below) is named but never fails the run.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

# Labels whose tests exist to meet a real peer: a skip there means the peer
# was missing, which is a broken set-up, not a pass.
STRICT_LABELS = ("e2e", "fault")

# Skips that are allowed on purpose, each with the condition under which it
# is expected. Keep in step with the README's section on tests.
ALLOWED = {
    "tst_package": lambda: os.geteuid() != 0,  # dpkg --root needs root
}


def labels_by_test(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    result = {}
    for test in data.get("tests", []):
        labels = []
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS":
                labels = prop.get("value") or []
        result[test["name"]] = labels
    return result


def outcomes(path):
    """name -> (state, message): state is passed, failed or skipped."""
    result = {}
    for case in ET.parse(path).getroot().iter("testcase"):
        name = case.get("name")
        skipped = case.find("skipped")
        failure = case.find("failure")
        if skipped is not None or case.get("status") in ("notrun", "disabled"):
            result[name] = ("skipped", reason_of(case))
        elif failure is not None or case.get("status") == "fail":
            result[name] = ("failed", "")
        else:
            result[name] = ("passed", "")
    return result


def reason_of(case):
    """The QSKIP messages of a skipped test, from its output."""
    out = case.find("system-out")
    text = out.text if out is not None and out.text else ""
    reasons = [line.split(") ", 1)[-1].strip() for line in text.splitlines()
               if line.startswith("SKIP   :")]
    return "; ".join(dict.fromkeys(reasons)) or "no reason given"


def main():
    labels = labels_by_test(sys.argv[1])
    results = outcomes(sys.argv[2])
    counts = {}
    for name, (state, _) in results.items():
        for label in labels.get(name) or ["(none)"]:
            row = counts.setdefault(label, {"run": 0, "passed": 0, "failed": 0, "skipped": 0})
            row[state] += 1
            if state != "skipped":
                row["run"] += 1
    print()
    print(f"{'label':<8} {'run':>5} {'passed':>7} {'failed':>7} {'skipped':>8}")
    for label in sorted(counts):
        c = counts[label]
        print(f"{label:<8} {c['run']:>5} {c['passed']:>7} {c['failed']:>7} {c['skipped']:>8}")

    skipped = sorted((n, r) for n, (s, r) in results.items() if s == "skipped")
    strict = []
    for name, reason in skipped:
        allowed = ALLOWED.get(name, lambda: False)()
        is_strict = any(l in STRICT_LABELS for l in labels.get(name, [])) and not allowed
        print(f"skipped: {name} ({', '.join(labels.get(name, []))}): {reason}"
              + ("" if not allowed else " [allowed]"))
        if is_strict:
            strict.append(name)
    if strict:
        if os.environ.get("TARNEL_ALLOW_SKIPPED") == "1":
            print("TARNEL_ALLOW_SKIPPED=1: not failing on the skipped peer tests above")
            return 0
        print()
        print("These tests could not meet their peer and did not run: "
              + ", ".join(strict))
        print("Install what they need (scripts/install-deps.sh), or set "
              "TARNEL_ALLOW_SKIPPED=1 to accept it on purpose.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
