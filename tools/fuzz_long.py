#!/usr/bin/env python3
"""Runs every fuzz target for a long time and prints what each one did.

Standard library only. From anywhere:
  python3 tools/fuzz_long.py [--minutes 10] [--at-once 3] [--merge] [target ...]

The targets are the fuzz/<name>_fuzz.cpp files (all of them unless some names
are given). They are built in the test build (build-test, configured as
tools/test.sh does) and each runs for the given time,
several at once, from an empty work corpus seeded by fuzz/corpus/<name>/,
under the sanitizers and the limits of the test command (10 s per input,
2048 MB). A run that finds something (a crash, a sanitizer report, a leak, a
time-out, memory past the limit) leaves its reproducer and is started again
for the time left, so one fault does not end the target's search; a target
stops early only when an input of its seed corpus faults (every start would
stop there) or when it ends without leaving a reproducer.

Everything a run makes stays under build-test/fuzz-long/<name>/: corpus/ (the
work corpus), findings/ (the reproducers) and log-<n>.txt (libFuzzer's output
per start). --merge then adds to each shipped corpus the work inputs that
reach code it does not (libFuzzer's -merge=1), so the bounded runs of the test
command start from them.

At the end a table gives per target: seconds fuzzed, starts, executions,
coverage (edges and features), the peak memory of its process, the size of
its work corpus and its findings; the exit status is 1 when anything was
found.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BUILD = os.path.join(ROOT, "build-test")
OUT = os.path.join(BUILD, "fuzz-long")
# The kinds of reproducer libFuzzer writes, by file-name prefix.
KINDS = ("crash", "leak", "timeout", "oom", "slow-unit")


def target_names():
    names = []
    for path in sorted(glob.glob(os.path.join(ROOT, "fuzz", "*_fuzz.cpp"))):
        names.append(os.path.basename(path)[: -len("_fuzz.cpp")])
    return names


def build(names, jobs):
    # Configured every time, as tools/test.sh does, so a target added since
    # the last build is known.
    env = dict(os.environ, CC="clang", CXX="clang++")
    subprocess.run(
        ["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Debug", "-DMARROWIN_TESTS=ON",
         "-DMARROWIN_SANITIZE=ON", "-DMARROWIN_FUZZ=ON", "-DMARROWIN_BENCH=ON"],
        check=True, env=env, stdout=subprocess.DEVNULL)
    targets = []
    for name in names:
        targets += ["--target", "fuzz_" + name]
    subprocess.run(["cmake", "--build", BUILD, "-j", str(jobs)] + targets, check=True)


def fuzz_env():
    env = dict(os.environ)
    env["SDL_AUDIODRIVER"] = "dummy"
    env["ASAN_OPTIONS"] = "abort_on_error=0"
    env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(ROOT, "tools", "lsan-suppressions.txt")
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    return env


class Result:
    def __init__(self, name):
        self.name = name
        self.seconds = 0.0
        self.starts = 0
        self.executions = 0
        self.edges = 0
        self.features = 0
        self.peak_mb = 0
        self.corpus = 0
        self.findings = []  # paths of the reproducers
        self.trouble = ""   # a start that ended without a reproducer


STATUS = re.compile(r"^#(\d+)\s.*?\bcov: (\d+) ft: (\d+)(?:.*?\brss: (\d+)Mb)?")
STAT = re.compile(r"^stat::(\w+):\s*(\d+)")
INITED = re.compile(r"^#\d+\s+INITED\b")
WRITTEN = re.compile(r"Test unit written to (\S+)")


def read_log(path, result):
    """Adds one start's figures from its log; the edge and feature counts of a
    later start include the earlier ones' (it begins from their corpus)."""
    executions = 0
    with open(path, errors="replace") as log:
        for line in log:
            status = STATUS.match(line)
            if status:
                executions = max(executions, int(status.group(1)))
                result.edges = max(result.edges, int(status.group(2)))
                result.features = max(result.features, int(status.group(3)))
                if status.group(4):
                    result.peak_mb = max(result.peak_mb, int(status.group(4)))
                continue
            stat = STAT.match(line)
            if stat and stat.group(1) == "number_of_executed_units":
                executions = max(executions, int(stat.group(2)))
            elif stat and stat.group(1) == "peak_rss_mb":
                result.peak_mb = max(result.peak_mb, int(stat.group(2)))
    result.executions += executions


def reproducers(folder):
    return {f for f in os.listdir(folder) if f.startswith(KINDS)}


def written_again(log_path, findings):
    """Whether the start wrote a reproducer into the findings (a new one or
    one that an earlier start had found already)."""
    with open(log_path, errors="replace") as log:
        for line in log:
            written = WRITTEN.search(line)
            if written and os.path.dirname(written.group(1)) == findings:
                return True
    return False


def fuzzing_began(log_path):
    """Whether the start got through its seed corpus."""
    with open(log_path, errors="replace") as log:
        return any(INITED.match(line) for line in log)


def run_target(name, seconds, result):
    binary = os.path.join(BUILD, "fuzz", "fuzz_" + name)
    home = os.path.join(OUT, name)
    shutil.rmtree(home, ignore_errors=True)
    work = os.path.join(home, "corpus")
    findings = os.path.join(home, "findings")
    os.makedirs(work)
    os.makedirs(findings)
    shipped = os.path.join(ROOT, "fuzz", "corpus", name)
    seeds = [shipped] if os.path.isdir(shipped) else []  # a new target may have none yet
    begin = time.monotonic()
    while True:
        left = int(seconds - (time.monotonic() - begin))
        if left < 5:
            break
        result.starts += 1
        log_path = os.path.join(home, "log-%d.txt" % result.starts)
        before = reproducers(findings)
        with open(log_path, "w") as log:
            code = subprocess.call(
                [binary, "-max_total_time=%d" % left, "-timeout=10", "-rss_limit_mb=2048",
                 "-print_final_stats=1", "-artifact_prefix=" + findings + "/", work] + seeds,
                stdout=log, stderr=subprocess.STDOUT, env=fuzz_env(), cwd=home)
        read_log(log_path, result)
        new = sorted(reproducers(findings) - before)
        result.findings += [os.path.join(findings, f) for f in new]
        if code == 0:
            break
        again = written_again(log_path, findings)
        if not new and not again:
            result.trouble = "exit %d without a reproducer (see %s)" % (code, log_path)
            break
        if not fuzzing_began(log_path):
            break  # an input of the seed corpus faults: every start would stop there
    result.seconds = time.monotonic() - begin
    result.corpus = len(os.listdir(work))


def merge(name):
    """Adds the work inputs that reach new code to the shipped corpus; gives
    the number of files added."""
    binary = os.path.join(BUILD, "fuzz", "fuzz_" + name)
    shipped = os.path.join(ROOT, "fuzz", "corpus", name)
    work = os.path.join(OUT, name, "corpus")
    os.makedirs(shipped, exist_ok=True)
    had = len(os.listdir(shipped))
    with open(os.path.join(OUT, name, "merge.txt"), "w") as log:
        code = subprocess.call(
            [binary, "-merge=1", "-timeout=10", "-rss_limit_mb=2048", shipped, work],
            stdout=log, stderr=subprocess.STDOUT, env=fuzz_env(), cwd=os.path.join(OUT, name))
    if code != 0:
        raise SystemExit("merge of %s failed: see %s" % (name, os.path.join(OUT, name, "merge.txt")))
    return len(os.listdir(shipped)) - had


def table(results):
    rows = [("target", "seconds", "starts", "executions", "cov", "ft", "peak MB", "corpus", "findings")]
    for r in results:
        kinds = {}
        for path in r.findings:
            kind = next(k for k in KINDS if os.path.basename(path).startswith(k))
            kinds[kind] = kinds.get(kind, 0) + 1
        found = ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())) or "none"
        if r.trouble:
            found += " (stopped: see below)"
        rows.append((r.name, "%.0f" % r.seconds, str(r.starts), str(r.executions), str(r.edges),
                     str(r.features), str(r.peak_mb), str(r.corpus), found))
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    lines = []
    for row in rows:
        cells = [row[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(row[1:-1], widths[1:-1])] + [row[-1]]
        lines.append("  ".join(cells))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("targets", nargs="*", help="target names (default: every fuzz/<name>_fuzz.cpp)")
    parser.add_argument("--minutes", type=float, default=10, help="time per target (default 10)")
    parser.add_argument("--at-once", type=int, default=3, help="targets running at the same time (default 3)")
    parser.add_argument("--jobs", type=int, default=4, help="build jobs (default 4)")
    parser.add_argument("--merge", action="store_true", help="merge the finds into fuzz/corpus/<name>/")
    args = parser.parse_args()

    known = target_names()
    names = args.targets or known
    unknown = [n for n in names if n not in known]
    if unknown:
        raise SystemExit("no fuzz target " + ", ".join(unknown) + " (targets: " + ", ".join(known) + ")")
    if args.minutes <= 0 or args.at_once <= 0:
        raise SystemExit("--minutes and --at-once must be above 0")
    build(names, args.jobs)

    results = [Result(n) for n in names]
    waiting = list(results)
    lock = threading.Lock()

    def worker():
        while True:
            with lock:
                if not waiting:
                    return
                result = waiting.pop(0)
            print("fuzzing %s for %g minutes" % (result.name, args.minutes), flush=True)
            run_target(result.name, args.minutes * 60, result)

    workers = [threading.Thread(target=worker) for _ in range(min(args.at_once, len(names)))]
    for w in workers:
        w.start()
    for w in workers:
        w.join()

    print()
    print(table(results))
    found = [p for r in results for p in r.findings]
    if found:
        print("\nreproducers:")
        for path in found:
            print("  " + os.path.relpath(path, ROOT))
    for r in results:
        if r.trouble:
            print("%s: %s" % (r.name, r.trouble))
    if args.merge:
        print()
        for r in results:
            added = merge(r.name)
            shipped = os.path.join(ROOT, "fuzz", "corpus", r.name)
            size = sum(os.path.getsize(os.path.join(shipped, f)) for f in os.listdir(shipped))
            print("%s: %d inputs added to fuzz/corpus/%s (now %d files, %d bytes)"
                  % (r.name, added, r.name, len(os.listdir(shipped)), size))
    return 1 if found or any(r.trouble for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
