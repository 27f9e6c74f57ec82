#!/usr/bin/env python3
"""Every benchmark of Velmora side by side, printed as the table of
docs/benchmarks.md:

    python3 bench/run_benchmarks.py [--repeats N] [--keep-captures DIR] BUILD_DIR

BUILD_DIR is a Release build with the window and the benchmarks. The window's
figures need Xvfb and xdotool; valgrind gives the instruction counts. Each
part is skipped with a note when its tools are missing. The window's route is
played N times (3 unless told) and each figure given as the range of its runs;
--keep-captures keeps, in DIR, each capture that showed another screen than
the one measured.
"""

import json
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time



def refresh_seconds():
    """One 70.086 Hz refresh, from the game's own definition of the clock."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "platform", "refresh_clock.h")
    with open(header) as f:
        text = f.read()
    number = {name: int(value) for name, value in re.findall(r"refreshPeriod(Numerator|Denominator) = (\d+);", text)}
    return number["Numerator"] / number["Denominator"]


REFRESH_S = refresh_seconds()

# The route through the game in real time (ms from the window showing), and
# the stretches in which one screen stands on its own.
NO_KEYS = []
NO_KEYS_SCREENS = [("fire", 1000, 3800), ("credits scroll", 14000, 24000), ("title", 39000, 44000)]
ROUTE = [
    (300, "down", "space"), (300, "down", "Return"), (4600, "up", "space"), (4600, "up", "Return"),
    (13000, "down", "space"), (13150, "up", "space"), (21000, "down", "space"), (21150, "up", "space"),
    (29500, "down", "space"), (29650, "up", "space"), (33000, "down", "space"), (33150, "up", "space"),
    (40000, "down", "Left"), (41500, "up", "Left"), (41500, "down", "Right"), (43000, "up", "Right"),
    (44000, "down", "Tab"), (44150, "up", "Tab"), (50000, "down", "Escape"), (51000, "up", "Escape"),
    (55000, "down", "space"), (55150, "up", "space"),
]
ROUTE_SCREENS = [("text box waiting for Space", 8000, 12800), ("map, standing", 35000, 39800),
                 ("map, walking", 40300, 42900), ("menu open", 45000, 49800)]
# For pacing and latency: the same way to the map, then single steps (each a
# key event whose effect is a scrolling view), the menu, and out after 60 s.
PROBE_ROUTE = ROUTE[:12] + [(34000 + i * 700 + t, act, "Right" if i % 2 == 0 else "Left")
                            for i in range(20) for t, act in ((0, "down"), (120, "up"))] + [
    (50000, "down", "Tab"), (50150, "up", "Tab"), (56000, "down", "Escape"), (57000, "up", "Escape"),
    (62000, "down", "space"), (62150, "up", "space")]
HEADLESS_KEYS = {"space": "Space", "Return": "Enter", "Escape": "Esc"}


def note(text):
    print(text, file=sys.stderr, flush=True)


def have(tool):
    return shutil.which(tool) is not None


# ---- the window under Xvfb --------------------------------------------------

class Xvfb:
    def __init__(self, screen):
        # Xvfb picks a free display itself and writes its number once clients
        # can connect: lock files tell nothing of a server in another root.
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                                         "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        while select.select([read_end], [], [], 10)[0]:
            got = os.read(read_end, 1)
            if not got or got == b"\n":
                break
            number += got
        os.close(read_end)
        if not number.isdigit():
            self.close()
            raise RuntimeError("no X server could be started")
        self.display = ":" + number.decode()

    @staticmethod
    def env(display, extra=None):
        env = dict(os.environ, DISPLAY=display)
        env.update(extra or {})
        return env

    def close(self):
        self.process.terminate()
        self.process.wait()


def cpu_seconds(pid):
    """CPU time of a process so far, all threads and the first thread alone
    (the window's main thread), to the nanosecond from the scheduler's own
    accounts (/proc/PID/stat counts in 10 ms ticks, too coarse for 1%)."""
    total, main = 0, 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                ns = int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue  # a thread that ended just now
        total += ns
        if int(task) == pid:
            main = ns
    return total / 1e9, main / 1e9


def capture_distance(env, window, expected, picture, keep=None):
    """How far the picture in a capture of the window is from a headless frame
    (RMSE, 0 to 1); picture is its size, centred between black bars. keep, a
    path without its .png, keeps the capture."""
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "shot.png")
        subprocess.run(["import", "-window", window, "png24:" + shot], env=env, capture_output=True)
        crop = f"{picture[0]}x{picture[1]}+0+0"
        out = subprocess.run(["compare", "-metric", "RMSE", "(", shot, "-gravity", "center", "-crop", crop, "+repage",
                              "-resize", "320x200!", ")", expected,
                              "null:"], capture_output=True, text=True)
        if keep and os.path.exists(shot):
            shutil.copy(shot, keep + ".png")
    found = re.search(r"\(([0-9.e-]+)\)", out.stderr)
    return float(found.group(1)) if found else 1.0


def play(binary, data, x, route, moments, extra_env=None, end_ms=None, expected=None, size=None, picture=None,
         floor=None, shots=None):
    """Runs the window along a route; returns ({moment: (game, window thread,
    floor)}, {moment: seen}) where each moment is (name, from_ms, to_ms), the
    values CPU shares of one core (the floor's None without a floor process
    running beside it), and seen whether a capture in the middle of the moment
    is nearest to the headless frame of that moment among all of expected
    ({name: png}); shots, a folder, keeps the captures that were not."""
    env = Xvfb.env(x.display, extra_env)
    game = subprocess.Popen([binary], cwd=data, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 15
    window = None
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velmora$"], env=env,
                               capture_output=True, text=True)
        if found.returncode == 0:
            window = found.stdout.split()[0]
            break
        time.sleep(0.01)
    shown = time.monotonic()
    if size and window:
        # To the screen's corner first: a window opened in the middle and made
        # as large as the screen would reach past its edges, and a capture
        # holds only what is on the screen.
        subprocess.run(["xdotool", "windowmove", window, "0", "0"], env=env)
        subprocess.run(["xdotool", "windowsize", window, str(size[0]), str(size[1])], env=env)
    looks = [((start + stop) // 2, "look", name) for name, start, stop in moments] if expected and window else []
    timeline = sorted([(ms, "key", (act, key)) for ms, act, key in route] +
                      [(start, "start", name) for name, start, _ in moments] +
                      [(stop, "stop", name) for name, _, stop in moments] + looks)
    started, shares, seen = {}, {}, {}
    for ms, kind, what in timeline:
        delay = shown + ms / 1000 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        if kind == "key":
            subprocess.run(["xdotool", "keydown" if what[0] == "down" else "keyup", what[1]], env=env)
        elif kind == "look":
            distances = {name: capture_distance(env, window, png, picture,
                                                os.path.join(shots, what) if shots and name == what else None)
                         for name, png in expected.items()}
            seen[what] = min(distances, key=distances.get) == what
            if seen[what] and shots:
                os.unlink(os.path.join(shots, what) + ".png")
        elif kind == "start":
            started[what] = (time.monotonic(), cpu_seconds(game.pid), cpu_seconds(floor.pid) if floor else None)
        else:
            wall, cpu, floor_cpu = started[what]
            spent = time.monotonic() - wall
            now = cpu_seconds(game.pid)
            shares[what] = ((now[0] - cpu[0]) / spent, (now[1] - cpu[1]) / spent,
                            (cpu_seconds(floor.pid)[0] - floor_cpu[0]) / spent if floor else None)
    if end_ms is not None:
        time.sleep(max(0, shown + end_ms / 1000 - time.monotonic()))
        game.terminate()
    try:
        game.wait(timeout=20)
    except subprocess.TimeoutExpired:
        game.kill()
    return shares, seen


def headless_frames(build, data, route, moments, folder):
    """The headless runner's frame in the middle of each moment, after the same keys."""
    keys = os.path.join(folder, "route.keys")
    with open(keys, "w") as f:
        for ms, act, key in route:
            f.write(f"{ms}ms {act} {HEADLESS_KEYS.get(key, key)}\n")
    arguments = [os.path.join(build, "src", "velmora-headless"), "--data", data, "--keys", keys]
    frames = {}
    last = 0
    for name, start, stop in moments:
        refresh = int((start + stop) / 2 / 1000 / REFRESH_S)
        frames[name] = os.path.join(folder, f"{len(frames)}.png")
        arguments += ["--snap", f"{refresh}={frames[name]}"]
        last = max(last, refresh)
    subprocess.run(arguments + ["--max-refreshes", str(last + 1)], capture_output=True)
    return {name: png for name, png in frames.items() if os.path.exists(png)}


def start_floor(build, x, size):
    """The bare one-pass program showing a changing frame at this size, in an
    X server of its own beside the game's."""
    return subprocess.Popen([os.path.join(build, "bench", "velmora-floor"), str(size[0]), str(size[1])],
                            env=Xvfb.env(x.display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window_cpu(build, data, repeats, shots):
    """Each size in X servers of its own, all sizes at once, the floor running
    beside the game all the while: each moment's figures for the game and the
    floor come from the same seconds, so a busy machine weighs on both alike.
    Returns [(label, picture, [(shares, seen) for each repeat])]."""
    # Under Xvfb OpenGL is drawn by the CPU, so the window draws its frames in
    # one pass into its own pixels; the last row forces OpenGL to show what
    # that choice saves. The Xvfb screen sets the window's size; 1920 x 1080 is
    # a window resized, the picture 1440 x 1080 between black bars.
    sizes = [("640x480x24", "320 x 240", (320, 240), None, {}),
             ("800x600x24", "640 x 480", (640, 480), None, {}),
             ("1280x1024x24", "960 x 720", (960, 720), None, {}),
             ("1600x1200x24", "1280 x 960", (1280, 960), None, {}),
             ("1920x1080x24", "1920 x 1080", (1440, 1080), (1920, 1080), {}),
             ("640x480x24", "320 x 240, OpenGL forced", (320, 240), None, {"SDL_RENDER_DRIVER": "opengl"})]
    binary = os.path.join(build, "src", "velmora")
    folder = tempfile.mkdtemp()
    expected = headless_frames(build, data, NO_KEYS, NO_KEYS_SCREENS, folder)
    os.makedirs(os.path.join(folder, "route"))
    expected_route = headless_frames(build, data, ROUTE, ROUTE_SCREENS, os.path.join(folder, "route"))
    runs = [[] for _ in sizes]

    def measure(index, screen, label, picture, resize, env, repeat):
        x = Xvfb(screen)
        fx = Xvfb(screen) if not env else None
        floor = start_floor(build, fx, resize or picture) if fx else None
        keep = None
        if shots:
            keep = os.path.join(shots, f"{label.replace(' ', '')}-{repeat}")
            os.makedirs(keep, exist_ok=True)
        try:
            note(f"window CPU at {label} (run {repeat + 1} of {repeats}): the title (45 s), then the route (56 s)")
            shares, seen = play(binary, data, x, NO_KEYS, NO_KEYS_SCREENS, env, end_ms=45000, expected=expected,
                                size=resize, picture=picture, floor=floor, shots=keep)
            more, more_seen = play(binary, data, x, ROUTE, ROUTE_SCREENS, env, expected=expected_route, size=resize,
                                   picture=picture, floor=floor, shots=keep)
            shares.update(more)
            seen.update(more_seen)
        finally:
            if floor:
                floor.terminate()
                floor.wait()
                fx.close()
            x.close()
        runs[index].append((shares, seen))

    # One X server each, side by side; the machine has cores to spare.
    for repeat in range(repeats):
        threads = [threading.Thread(target=measure, args=(i,) + size + (repeat,)) for i, size in enumerate(sizes)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    shutil.rmtree(folder)
    return [(size[1], size[2], runs[i]) for i, size in enumerate(sizes)]


def probe_run(build, data):
    x = Xvfb("640x480x24")
    records = tempfile.NamedTemporaryFile(suffix=".csv", delete=False).name
    try:
        note("pacing and latency: the probe along its route (63 s)")
        play(os.path.join(build, "bench", "velmora-probe"), data, x, PROBE_ROUTE, [],
             {"VELMORA_PROBE_FILE": records})
    finally:
        x.close()
    boundaries, keys, published, presented = [], [], {}, []
    with open(records) as lines:
        for line in lines:
            kind, *values = line.strip().split(",")
            values = [int(v) for v in values]
            if kind == "boundary":
                boundaries.append(values)
            elif kind == "key":
                keys.append(values)
            elif kind == "publish":
                published[values[0]] = values[1]
            elif kind == "present":
                presented.append(values)
    os.unlink(records)
    return boundaries, keys, published, presented


def pacing(boundaries):
    first60 = [b for b in boundaries if b[1] <= 60e9]
    late = [(woke - ideal) / 1e6 for _, ideal, woke in first60]
    # Drift: the lateness of the last ten seconds against the first ten.
    early = [(w - i) / 1e6 for _, i, w in first60 if i < 10e9]
    last = [(w - i) / 1e6 for _, i, w in first60 if i > 50e9]
    refreshes = first60[-1][0] - first60[0][0]
    span = (first60[-1][1] - first60[0][1]) / 1e9
    return {"median": statistics.median(late), "worst": max(late),
            "p99": sorted(late)[int(len(late) * 0.99)],
            "drift": statistics.median(last) - statistics.median(early),
            "rate": refreshes / span, "count": len(first60)}


def latency(keys, published, presented):
    """Key down to the first presented frame in which the view scrolled, for
    each step key whose step scrolled the view before the next step key. A
    step can be refused: the townspeople walk at random, and one standing in
    the cell ahead turns the hero without a step; such a key is counted
    apart, since the next scroll belongs to the next key."""
    whole = 320 * 200
    totals, games, fronts = [], [], []
    steps = [(at, code) for at, code, pressed in keys if pressed and code in (203, 205)]
    refused = 0
    for index, (at, code) in enumerate(steps):
        until = steps[index + 1][0] if index + 1 < len(steps) else float("inf")
        for serial, ns, changed in presented:
            if ns > at and changed > whole * 0.3:
                if ns > until:
                    refused += 1
                    break
                totals.append((ns - at) / 1e9 / REFRESH_S)
                games.append((published[serial] - at) / 1e9 / REFRESH_S)
                fronts.append((ns - published[serial]) / 1e9 / REFRESH_S)
                break
    if not totals:
        return None
    return {"count": len(totals), "refused": refused, "total": statistics.median(totals),
            "total_worst": max(totals), "game": statistics.median(games), "front": statistics.median(fronts),
            "front_worst": max(fronts)}


# ---- headless, Google Benchmark, callgrind ------------------------------------

def headless_speed(build, data, copy_ns):
    keys = tempfile.NamedTemporaryFile("w", suffix=".keys", delete=False)
    for ms, act, key in ROUTE:
        keys.write(f"{ms}ms {act} {HEADLESS_KEYS.get(key, key)}\n")
    keys.close()
    runner = os.path.join(build, "src", "velmora-headless")
    trace = keys.name + ".csv"
    results = {}
    for label, extra in (("without --trace", []), ("with --trace", ["--trace", trace])):
        best = None
        for _ in range(3):
            begun = time.perf_counter()
            run = subprocess.run([runner, "--data", data, "--keys", keys.name] + extra, capture_output=True)
            took = time.perf_counter() - begun
            best = took if best is None else min(best, took)
        results[label] = best
    refreshes = sum(1 for _ in open(trace)) - 1
    os.unlink(keys.name)
    os.unlink(trace)
    floor = 1e9 / copy_ns  # refreshes a second if each only copied 64,000 bytes
    return refreshes, {label: refreshes / took for label, took in results.items()}, floor


def google_benchmark(build):
    out = subprocess.run([os.path.join(build, "bench", "velmora_bench"), "--benchmark_format=json",
                          "--benchmark_min_time=0.5"], capture_output=True, text=True, check=True)
    return {b["name"]: b["real_time"] for b in json.loads(out.stdout)["benchmarks"]}


def instructions(build, operation, count):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        os.path.join(build, "bench", "velmora_frame_work"), operation, str(count)],
                       capture_output=True, check=True)
        with open(out) as lines:
            for line in lines:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    return None


def per_frame_instructions(build, operation):
    return (instructions(build, operation, 300) - instructions(build, operation, 100)) / 200


# ---- the table --------------------------------------------------------------

def main():
    arguments = sys.argv[1:]
    repeats, shots = 3, None
    while len(arguments) > 1 and arguments[0].startswith("--"):
        option, value = arguments[:2]
        arguments = arguments[2:]
        if option == "--repeats" and value.isdigit() and int(value) > 0:
            repeats = int(value)
        elif option == "--keep-captures":
            shots = os.path.abspath(value)
        else:
            sys.exit(__doc__)
    if len(arguments) != 1:
        sys.exit(__doc__)
    build = os.path.abspath(arguments[0])
    data = os.path.join(build, "data")
    print("| Measure | Figure | Against | Ratio | Goal |")
    print("|---|---|---|---|---|")

    times = google_benchmark(build)
    copy64 = times["BM_Copy/64000"]
    refreshes, speeds, floor = headless_speed(build, data, copy64)
    for label, rate in speeds.items():
        print(f"| headless, {refreshes} refreshes of title, walking and menus, {label} | {rate:,.0f} refreshes/s "
              f"({rate * REFRESH_S:,.0f} x real time) | memcpy floor {floor:,.0f}/s | {rate / floor:.3f} of the floor "
              f"| >= 500 x real time with --trace |")

    frames = [("map frame (idle)", "BM_MapFrame", "map", 207360), ("fire pass", "BM_FirePass", "fire", 161048),
              ("typed text-box character", "BM_TypedCharacter", "type", 64000)]
    counting = have("valgrind")
    notes = [] if counting else ["The instruction counts need valgrind."]
    for label, bench, operation, size in frames:
        copy = times[f"BM_Copy/{size}"]
        line = f"| {label}: time | {times[bench] / 1000:.1f} us | memcpy of {size:,} bytes {copy / 1000:.1f} us " \
               f"| {times[bench] / copy:.1f} x | - |"
        print(line)
        if counting:
            work = per_frame_instructions(build, operation)
            floor = per_frame_instructions(build, "copy-" + operation)
            print(f"| {label}: instructions | {work:,.0f} | memcpy {floor:,.0f} | {work / floor:.1f} x | - |")

    for width, height in ((320, 240), (640, 480), (960, 720), (1280, 960), (1440, 1080)):
        window, floor = times.get(f"BM_OnePass/{width}/{height}"), times.get(f"BM_FloorPass/{width}/{height}")
        if window and floor:
            print(f"| one pass alone, a whole frame into {width} x {height} (no display reading it) | "
                  f"{window / 1000:.1f} us | the floor's pass {floor / 1000:.1f} us | {window / floor:.2f} x | - |")

    if not (have("Xvfb") and have("xdotool")):
        notes.append("The window's figures need Xvfb and xdotool.")
        print("\n" + "\n".join(notes))
        return
    def span(values, scale=100, digits=1):
        low, high = min(values) * scale, max(values) * scale
        return f"{low:.{digits}f}" if f"{low:.{digits}f}" == f"{high:.{digits}f}" else f"{low:.{digits}f}-{high:.{digits}f}"

    for label, picture, runs in window_cpu(build, data, repeats, shots):
        for name, _, _ in NO_KEYS_SCREENS + ROUTE_SCREENS:
            got = [shares[name] for shares, _ in runs if name in shares]
            if not got:
                print(f"| CPU at {label}: {name} | not reached | - | - | - |")
                continue
            missed = sum(1 for _, seen in runs if name in seen and not seen[name])
            text = f"{span([g for g, _, _ in got])}% (window thread {span([w for _, w, _ in got])}%)"
            if missed:
                text += f" ({missed} of {len(runs)} captures showed another screen)"
            if got[0][2] is None:
                print(f"| CPU at {label}: {name} | {text} | - | - | - |")
                continue
            ratios = [g / f for g, _, f in got if f]
            print(f"| CPU at {label}: {name} | {text} | floor {span([f for _, _, f in got])}% | "
                  f"{span(ratios, 1, 2)} x | <= 1.25 x the floor |")

    if os.path.exists(os.path.join(build, "bench", "velmora-probe")):
        boundaries, keys, published, presented = probe_run(build, data)
        p = pacing(boundaries)
        print(f"| pacing over 60 s: {p['count']} boundaries, median lateness | {p['median']:.3f} ms | one refresh "
              f"14.27 ms | {p['median'] / (REFRESH_S * 1000):.4f} | median < 0.5 ms |")
        print(f"| pacing: 99th percentile / worst lateness | {p['p99']:.3f} / {p['worst']:.3f} ms | one refresh | "
              f"{p['worst'] / (REFRESH_S * 1000):.3f} | - |")
        print(f"| pacing: drift (last 10 s against first 10 s) | {p['drift']:+.3f} ms, {p['rate']:.4f} Hz | "
              f"70.0863 Hz | {p['rate'] / (1 / REFRESH_S):.6f} | no drift |")
        lat = latency(keys, published, presented)
        if lat:
            print(f"| input latency, key to the first step shown ({lat['count']} steps; {lat['refused']} refused, "
                  f"someone in the way), median / worst | "
                  f"{lat['total']:.2f} / {lat['total_worst']:.2f} refreshes | game loop to its frame "
                  f"{lat['game']:.2f} | front end adds {lat['front']:.2f} (worst {lat['front_worst']:.2f}) "
                  f"| front end <= 1 refresh |")
    if notes:
        print("\n" + "\n".join(notes))


if __name__ == "__main__":
    main()
