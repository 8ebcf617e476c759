"""Runs the example commands of the README and of the man page's EXAMPLES
against a build tree, so that the documents keep agreeing with the program.

Every command is taken from the documents themselves: each line of a ```sh
block, each inline `command with arguments`, each example of the man page.
The table RULES says how each is run; a command no rule matches fails the
test, so a new example cannot go unchecked. Scratch folders stand in for the
player's: HOME, the XDG folders, --data-dir and TMPDIR all point into one.

Usage: check-examples.py SOURCE_DIR BUILD_DIR
"""

import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

PROGRAM = re.compile(r"^(?:xvfb-run -a )?(?:build(?:-release)?/)?velkaro(?= |$)")

# (pattern, how, expected exit code or why it is not run here). First match wins.
RULES = [
    (PROGRAM.pattern, "game", 0),
    (r"^tools/normalize-level --check \S+$", "normalize", 1),  # the example drawing has findings
    (r"^tools/normalize-level \S+ \S+$", "normalize", 0),
    (r"^tools/normalize-level --check$", "mention", "the option of the block's command above"),
    (r"^man velkaro$", "man", 0),
    (r"^build(?:-release)?/tests/velkaro_bench --benchmark_filter=NAME$", "bench", 0),
    (r"^xvfb-run -a$", "mention", "the prefix of the window commands, run with them"),
    (r"^tools/install-deps( --check)?$", "elsewhere",
     "tools/test's first step; install_deps_check hides each kind of dependency"),
    (r"^tools/(play|test)( --help)?$", "elsewhere",
     "the README's two commands, proven on a fresh machine; CI runs tools/test"),
    (r"^tools/bench( --window| --benchmark_min_time=\S+)?$", "elsewhere",
     "builds a Release tree and measures for minutes; tools/test smoke-runs the benchmarks"),
    (r"^tools/balance( --seeds \d+)?$", "elsewhere",
     "drives the autopilot over every vehicle for minutes; its table is the README's"),
    (r"^(cmake -S \. -B build(-release)?|cmake --build build(-release)?|ctest --test-dir build)"
     r"( |$)", "elsewhere", "tools/test configures, builds and runs ctest the same way"),
    (r"^(sudo )?cmake --install build-release$", "elsewhere", "install_layout installs the build"),
    (r"^cd build-release && cpack$", "elsewhere", "package_deb runs cpack and lintian"),
    (r"^velkaro-board --port \d+ --db \S+$", "elsewhere",
     "serves until stopped; board_tests and board_load_killed_midway start it the same way"),
    (r"^build/tests/board_load --board build/velkaro-board --runs build/tests/board-runs$",
     "elsewhere", "minutes at full size; board_load_killed_midway runs it at a small one"),
    (r"^(sqlite3 \S+ \"\.backup \S+\"|pg_dump --format=custom --file=\S+ postgresql://\S+)$",
     "elsewhere", "a board's backup, on the board's own machine"),
    (r"^sudo apt-get (install \./velkaro_\S+\.deb|remove velkaro)$", "elsewhere",
     "installs on the machine itself; package_deb checks the package"),
]


def examples(source):
    """(where, command) for every example command of the README and the man page."""
    text = open(os.path.join(source, "README.md"), encoding="utf-8").read()
    fence = re.compile(r"^```(\w*)\n(.*?)^```", re.M | re.S)
    found = []
    for block in fence.finditer(text):
        if block.group(1) == "sh":
            for line in block.group(2).splitlines():
                line = re.sub(r"\s+#.*$", "", line).strip()
                if line:
                    found.append(("README", line))
    # An inline command has arguments; a bare name is only named.
    for span in re.finditer(r"`([^`]+)`", fence.sub("", text)):
        command = " ".join(span.group(1).split())
        if " " in command and re.match(r"(velkaro|tools/|build[-\w]*/|xvfb-run|man |cmake|sudo)",
                                       command):
            found.append(("README", command))
    page = open(os.path.join(source, "packaging", "velkaro.6"), encoding="utf-8").read()
    section = re.search(r"^\.SH EXAMPLES\n(.*?)(?=^\.SH|\Z)", page, re.M | re.S)
    for line in (section.group(1).splitlines() if section else []):
        if line.startswith(".B velkaro"):
            found.append(("man page", line[3:].replace("\\-", "-")))
    return found


class Runner:
    def __init__(self, source, build):
        self.source = source
        self.build = build
        self.scratch = tempfile.mkdtemp(prefix="velkaro-examples-")
        self.count = 0
        home = os.path.join(self.scratch, "home")
        os.mkdir(home)
        self.env = dict(os.environ, HOME=home, TMPDIR=self.scratch, SDL_AUDIODRIVER="dummy",
                        XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_STATE_HOME=os.path.join(home, "state"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.velkaro = os.path.join(build, "velkaro")
        self.level = self.path("level.svg")
        self.mylevel = self.path("mylevel.svg")
        shutil.copy(os.path.join(source, "art", "levels", "example.svg"), self.mylevel)
        self.run([os.path.join(source, "tools", "normalize-level"), self.mylevel, self.level])
        self.recording = self.record()

    def path(self, name):
        return os.path.join(self.scratch, name)

    def run(self, argv, shell=False, env=None):
        return subprocess.run(argv, shell=shell, executable="/bin/bash" if shell else None,
                              cwd=self.scratch, env=env or self.env, capture_output=True,
                              text=True, timeout=300)

    def record(self):
        """A recorded run ended by the autopilot, for --replay and --benchmark."""
        data = self.path("recording")
        done = self.run([self.velkaro, "--headless", "--play", "1", "--autopilot", "--seconds",
                         "240", "--seed", "7", "--data-dir", data])
        recording = os.path.join(data, "replays", "best-1.vrun")
        if done.returncode != 0 or not os.path.isfile(recording):
            sys.exit("check-examples: no recording to replay: " + done.stderr)
        return recording

    def data_dir(self):
        self.count += 1
        return self.path("data-%d" % self.count)

    def game(self, command):
        # Shell words, a $(...) kept whole.
        words = re.findall(r"\$\([^)]*\)|\S+", PROGRAM.sub("", command))
        placeholders = {"level.svg": self.level, "FILE": self.recording,
                        "FILE.vrun": self.recording}
        words = [placeholders.get(w, w) for w in words]
        window = not {"--headless", "--help", "--version", "--dump-level", "--verify"} & set(words)
        if "--data-dir" not in words:
            words += ["--data-dir", self.data_dir()]
        # The autopilot drives only a run: the summary shows that one was played.
        driven = "--autopilot" in words
        if driven and "--summary" not in words:
            words.append("--summary")
        if window:
            if not shutil.which("xvfb-run"):
                return None, "skipped: no xvfb-run for a window"
            # A window runs until it is closed: thirty frames show that it starts.
            if "--frames" not in words and "--seconds" not in words:
                words += ["--frames", "30"]
        # Through the shell, for $(mktemp -d) and the like.
        line = " ".join([shlex.quote(self.velkaro)] +
                        [w if w.startswith("$(") else shlex.quote(w) for w in words])
        env = self.env
        if window:
            line = "xvfb-run -a " + line
            # D-Bus and the X and GL drivers leave allocations the leak checker
            # reports (as in window_tests); headless runs keep it.
            asan = self.env.get("ASAN_OPTIONS", "")
            env = dict(self.env, ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
        done = self.run(line, shell=True, env=env)
        if done.returncode == 0 and "--summary" in words:
            try:
                summary = json.loads(done.stdout.strip().splitlines()[-1])
            except (IndexError, ValueError):
                return 1, "--summary printed no JSON line: " + done.stdout[-300:]
            if driven and summary.get("scene") != "HelloWorld":
                return 1, "the autopilot drove no run: " + done.stdout[-300:]
        return done.returncode, done.stderr[-600:]

    def normalize(self, command):
        words = command.split()[1:]
        placeholders = {"mylevel.svg": self.mylevel, "level.svg": self.path("rewritten.svg")}
        done = self.run([os.path.join(self.source, "tools", "normalize-level")] +
                        [placeholders.get(w, w) for w in words])
        return done.returncode, done.stdout[-300:] + done.stderr[-300:]

    def man(self, _command):
        if not shutil.which("man"):
            return None, "skipped: no man"
        page = os.path.join(self.build, "velkaro.6.gz")
        done = self.run(["man", "--warnings", "-l", page])
        warned = done.stderr.strip()
        return (done.returncode or (1 if warned else 0)), warned

    def bench(self, command):
        bench = os.path.join(self.build, "tests", "velkaro_bench")
        if not os.path.exists(bench):
            return None, "skipped: the benchmarks are not built"
        words = command.replace("=NAME", "=BM_RecorderStep").split()[1:]
        done = self.run([bench] + words + ["--benchmark_min_time=0.01"])
        return done.returncode, done.stderr[-300:]


def main():
    source, build = sys.argv[1], sys.argv[2]
    runner = Runner(source, build)
    failed = 0
    try:
        for where, command in examples(source):
            rule = next((r for r in RULES if re.search(r[0], command)), None)
            if rule is None:
                print("FAIL: %s: no test runs `%s`: add a rule to %s" % (where, command,
                                                                       sys.argv[0]))
                failed = 1
                continue
            _, how, expected = rule
            if how in ("elsewhere", "mention"):
                print("%s: `%s`: not run here: %s" % (where, command, expected))
                continue
            code, detail = getattr(runner, how)(command)
            if code is None:
                print("%s: `%s`: %s" % (where, command, detail))
            elif code != expected:
                print("FAIL: %s: `%s` exited %d, expected %d:\n%s" % (where, command, code,
                                                                    expected, detail))
                failed = 1
            else:
                print("%s: `%s`: exit %d" % (where, command, code))
    finally:
        shutil.rmtree(runner.scratch, ignore_errors=True)
    sys.exit(failed)


if __name__ == "__main__":
    main()
