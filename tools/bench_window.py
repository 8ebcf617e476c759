"""tools/bench --window: the game in a window beside the bare SDL floor.

Under an Xvfb of its own (tools/with-x-server: OpenGL on llvmpipe, what a
machine without a GPU gets), on all cores and pinned to two (taskset), five
runs of each, in one go:

  * the game with vsync off and no pacing (--uncapped), driving with the
    autopilot, and velkaro_bare_replay replaying the drawing calls the game
    recorded for such a run with the renderer the game chose: frame to frame
    and CPU per frame (all threads), and their ratios; beside them the game
    made to draw through OpenGL (SDL_RENDER_DRIVER=opengl);
  * a fixed bare frame (three whole strips and 180 atlas quads, blended, over
    a clear) as a second floor for the CPU per frame;
  * the game with its own pacing at 60 Hz (--no-vsync) on two cores: the
    frames per second it holds;
  * the first frame of the logo and of --play 1 beside the bare program's
    start-up, and peak memory in a window and headless;
  * a scaled window, 1920 x 1080 (drawn at the art's scale and magnified):
    the game and the bare program replaying its drawing at that size on all
    cores and on two, the recorded run played with --benchmark on two cores
    beside the same at 960 x 640, the game's own pacing on two cores, and the
    memory beside the 960 x 640 window's.

Medians of five runs. Other work on the machine moves the absolute figures;
the ratios, taken from runs interleaved in one go, move much less.

Usage: bench_window.py BUILD_DIR ASSETS_HD_DIR
"""

import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

RUNS = 5
FRAMES = 300
PACED_SECONDS = 10
SCALED = "1920x1080"
WITH_X = os.path.join(os.path.dirname(os.path.abspath(__file__)), "with-x-server")


def run_x(cmd, pin, env_extra=None):
    """A program run under an X server of its own, maybe pinned; its output."""
    full = [WITH_X] + cmd
    if pin:
        full = ["taskset", "-c", pin] + full
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", **(env_extra or {}))
    out = subprocess.run(full, capture_output=True, text=True, env=env)
    if out.returncode != 0:
        sys.exit("bench --window: %s failed (%d):\n%s" % (" ".join(cmd), out.returncode,
                                                          out.stderr[-2000:]))
    return out


def run_json(cmd, pin, env_extra=None):
    """The last JSON line a program printed, with the renderer it said it drew
    with ("" when it said none; "magnified" when it drew at the art's scale
    and magnified the frame)."""
    out = run_x(cmd, pin, env_extra)
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    if not lines:
        sys.exit("bench --window: %s printed no figures:\n%s" % (" ".join(cmd),
                                                                 out.stderr[-2000:]))
    said = [l for l in out.stderr.splitlines() if l.startswith("SDL: renderer ")]
    result = json.loads(lines[-1])
    result["renderer"] = ("magnified" if said and "magnified" in said[-1]
                          else said[-1].split()[2] if said else "")
    return result


def run_benchmark(cmd, pin):
    """Frames per second and CPU ms per frame of a --benchmark run."""
    out = run_x(cmd, pin)
    m = re.search(r"benchmark: \d+ frames, [\d.]+ seconds, ([\d.]+) frames per second, "
                  r"([\d.]+) CPU ms per frame", out.stdout)
    if not m:
        sys.exit("bench --window: %s printed %r" % (" ".join(cmd), out.stdout[-500:]))
    return {"fps": float(m.group(1)), "cpu_ms_per_frame": float(m.group(2))}


def median(values):
    return statistics.median(values)


def main():
    build, hd = sys.argv[1], sys.argv[2]
    game = os.path.join(build, "velkaro")
    bare = os.path.join(build, "velkaro_bare_replay")
    work = tempfile.mkdtemp(prefix="velkaro-bench-window-")
    data = lambda: tempfile.mkdtemp(dir=work)
    drive = ["--play", "1", "--autopilot", "--seed", "7", "--mute"]
    record = os.path.join(work, "draws.rec")
    # The frames the bare program replays: a run like the measured ones.
    # (--verbose: the renderer chosen is an info line.)
    renderer = run_json([game] + drive + ["--uncapped", "--frames", str(FRAMES), "--summary",
                                          "--verbose", "--record-draws", record, "--data-dir",
                                          data()], None)["renderer"]
    if not renderer:
        sys.exit("bench --window: the game did not say which renderer it drew with")
    # The bare program draws with the renderer the game chose for the window.
    bare_replay = [bare] + (["--software"] if renderer == "software" else []) + [record]
    # The same in a scaled window: the game draws it in software, magnified.
    scaled_record = os.path.join(work, "draws-scaled.rec")
    scaled_renderer = run_json([game] + drive + ["--uncapped", "--frames", str(FRAMES),
                                                 "--summary", "--verbose", "--size", SCALED,
                                                 "--record-draws",
                                                 scaled_record, "--data-dir", data()],
                               None)["renderer"]
    scaled_bare = ([bare] + (["--software"] if scaled_renderer in ("software", "magnified")
                             else []) + ["--size", SCALED, scaled_record])
    # A recorded run for --benchmark: a seeded autopilot run leaves its
    # recording as the vehicle's best run.
    recorded = data()
    subprocess.run([game, "--headless", "--play", "1", "--autopilot", "--seconds", "120",
                    "--seed", "7", "--data-dir", recorded], capture_output=True, check=True)
    vrun = os.path.join(recorded, "replays", "best-1.vrun")
    # And the game made to draw through OpenGL, as it would before it chose.
    opengl = {"SDL_RENDER_DRIVER": "opengl"}

    cores = os.cpu_count() or 1
    pins = [("all %d cores" % cores, None), ("2 cores", "0,1")]
    results = {}
    scaled = {}
    uncapped = [game] + drive + ["--uncapped", "--frames", str(FRAMES), "--summary"]
    for label, pin in pins:
        g, b, f, o = [], [], [], []
        sg, sb = [], []
        for _ in range(RUNS):
            g.append(run_json(uncapped + ["--data-dir", data()], pin))
            b.append(run_json(bare_replay, pin))
            f.append(run_json([bare, "--fixed", hd, str(FRAMES)], pin))
            o.append(run_json(uncapped + ["--data-dir", data()], pin, opengl))
            sg.append(run_json(uncapped + ["--size", SCALED, "--data-dir", data()], pin))
            sb.append(run_json(scaled_bare, pin))
        results[label] = (g, b, f, o)
        scaled[label] = (sg, sb)

    # On two cores: the recorded run as fast as it goes, scaled and not, and
    # the game's own pacing in the scaled window.
    bench_scaled, bench_art, paced_scaled = [], [], []
    benchmark = [game, "--benchmark", vrun, "--mute"]
    for _ in range(RUNS):
        bench_scaled.append(run_benchmark(benchmark + ["--size", SCALED, "--data-dir", data()],
                                          "0,1"))
        bench_art.append(run_benchmark(benchmark + ["--data-dir", data()], "0,1"))
        paced_scaled.append(run_json([game] + drive + ["--no-vsync", "--seconds",
                                                       str(PACED_SECONDS), "--size", SCALED,
                                                       "--summary", "--data-dir", data()], "0,1"))

    paced = [run_json([game] + drive + ["--no-vsync", "--seconds", str(PACED_SECONDS),
                                        "--summary", "--data-dir", data()], "0,1")
             for _ in range(RUNS)]
    logo = [run_json([game, "--mute", "--frames", "2", "--summary", "--data-dir", data()], None)
            for _ in range(RUNS)]
    play = [run_json([game] + drive + ["--frames", "2", "--summary", "--data-dir", data()], None)
            for _ in range(RUNS)]
    headless = subprocess.run([game, "--headless"] + drive + ["--seconds", "60", "--summary",
                                                              "--data-dir", data()],
                              capture_output=True, text=True).stdout.splitlines()[-1]
    headless = json.loads(headless)

    def spread(runs, key):
        """The median and, in brackets, the lowest and highest of the runs."""
        values = [r[key] for r in runs]
        return median(values), "%.2f ms (%.2f-%.2f)" % (median(values), min(values),
                                                        max(values))

    rows = []
    for label, (g, b, f, o) in results.items():
        gf, gf_text = spread(g, "frame_to_frame_ms")
        bf, bf_text = spread(b, "frame_to_frame_ms")
        gc, gc_text = spread(g, "cpu_ms_per_frame")
        bc, bc_text = spread(b, "cpu_ms_per_frame")
        fc = median([r["cpu_ms_per_frame"] for r in f])
        ff = median([r["frame_to_frame_ms"] for r in f])
        rows += [
            ("frame to frame, vsync off, " + label, gf_text, bf_text, "%.2f" % (gf / bf),
             "<= 1.2"),
            ("CPU per frame, all threads, " + label, gc_text, bc_text, "%.2f" % (gc / bc),
             "<= 1.2"),
            ("  against the fixed bare frame (%.2f ms frame to frame)" % ff, "%.2f ms" % gc,
             "%.2f ms" % fc, "%.2f" % (gc / fc), "<= 1.2"),
            ("  the game's own work / present, " + label,
             "%.3f / %.2f ms" % (median([r["ms_per_frame"] for r in g]),
                                 median([r["present_ms"] for r in g])), "", "", ""),
            ("  the game through OpenGL: frame to frame / CPU, " + label,
             "%.2f / %.2f ms" % (median([r["frame_to_frame_ms"] for r in o]),
                                 median([r["cpu_ms_per_frame"] for r in o])), "", "", ""),
        ]
    fps = median([r["frames"] / r["seconds"] for r in paced])
    rows.append(("frames per second, own pacing at 60 Hz, 2 cores", "%.1f" % fps, "", "",
                 ">= 59.5"))

    for label, (sg, sb) in scaled.items():
        gf, gf_text = spread(sg, "frame_to_frame_ms")
        bf, bf_text = spread(sb, "frame_to_frame_ms")
        gc, gc_text = spread(sg, "cpu_ms_per_frame")
        bc, bc_text = spread(sb, "cpu_ms_per_frame")
        art_cpu = median([r["cpu_ms_per_frame"] for r in results[label][0]])
        rows += [
            ("%s: frame to frame, vsync off, %s" % (SCALED, label), gf_text, bf_text,
             "%.2f" % (gf / bf), "<= 1.2"),
            ("%s: CPU per frame, all threads, %s" % (SCALED, label), gc_text, bc_text,
             "%.2f" % (gc / bc), "<= 1.2"),
            ("  against the 960 x 640 window's CPU per frame (%.2f ms)" % art_cpu, "%.2f ms" % gc,
             "", "%.2f" % (gc / art_cpu), "<= 1.5"),
        ]
    fps_scaled = [r["fps"] for r in bench_scaled]
    fps_art = [r["fps"] for r in bench_art]
    rows.append(("--benchmark, %s, 2 cores: frames per second" % SCALED,
                 "%.1f (%.1f-%.1f)" % (median(fps_scaled), min(fps_scaled), max(fps_scaled)), "",
                 "", "> 100"))
    rows.append(("  the same at 960 x 640 / CPU ms per frame at both",
                 "%.1f / %.2f, %.2f ms" % (median(fps_art),
                                           median([r["cpu_ms_per_frame"] for r in bench_scaled]),
                                           median([r["cpu_ms_per_frame"] for r in bench_art])),
                 "", "%.2f" % (median(fps_scaled) / median(fps_art)), ""))
    paced_fps = [r["frames"] / r["seconds"] for r in paced_scaled]
    rows.append(("frames per second, own pacing at 60 Hz, %s, 2 cores" % SCALED,
                 "%.1f (lowest %.1f)" % (median(paced_fps), min(paced_fps)), "", "",
                 ">= 59.5 in every run"))
    bare_start = median([r["first_frame_s"] for r in results[pins[0][0]][1]])
    rows.append(("first frame of the logo", "%.3f s" % median([r["first_frame_s"] for r in logo]),
                 "%.3f s" % bare_start, "", "<= 0.18 s"))
    rows.append(("first frame of --play 1", "%.3f s" % median([r["first_frame_s"] for r in play]),
                 "%.3f s" % bare_start, "", "<= 0.25 s"))
    game_mem = max(r["peak_rss_kb"] for r in results[pins[0][0]][0]) / 1024
    bare_mem = max(r["peak_rss_kb"] for r in results[pins[0][0]][1]) / 1024
    rows.append(("peak memory in a window", "%.0f MB" % game_mem, "%.0f MB" % bare_mem,
                 "+%.0f MB" % (game_mem - bare_mem), "<= bare + 30 MB"))
    scaled_mem = max(r["peak_rss_kb"] for r in scaled[pins[0][0]][0]) / 1024
    rows.append(("peak memory in a %s window" % SCALED, "%.0f MB" % scaled_mem, "",
                 "+%.0f MB" % (scaled_mem - game_mem), "<= 960 x 640 window + 20 MB"))
    rows.append(("peak memory headless, 60 s run", "%.0f MB" % (headless["peak_rss_kb"] / 1024),
                 "", "", "<= 60 MB"))

    cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo")
                if l.startswith("model name")), "unknown CPU")
    load = open("/proc/loadavg").read().split()[0]
    print("machine: %s, %d processors, load average %s at the end" % (cpu, cores, load))
    print("median (lowest-highest) of %d runs of %d frames each, under Xvfb (OpenGL is llvmpipe); the game "
          "drew with the %s renderer, at %s %s" % (RUNS, FRAMES, renderer or "unnamed", SCALED,
                                                   scaled_renderer or "unnamed"))
    print()
    head = ("figure", "game", "bare SDL", "ratio", "target")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
    for r in [head, tuple("-" * w for w in widths)] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


if __name__ == "__main__":
    main()
