#!/usr/bin/env python3
"""Full screen and resizing under a real window manager (ctest label wm; ./test -L wm).

Starts a virtual X server (Xvfb) with a small window manager (openbox), runs the seeded autoplay
in a 540 x 960 window and, in the middle of a fight, presses F11 (xdotool types it into the focused
window as a player would), F11 again, then resizes the window to 700 x 700 and later to 900 x 600.
Checks that:
- full screen covers the whole screen and the game draws all of it (no corner left undrawn);
- F11 again gives the window back its size and place;
- after each resize the game draws at the new size (its log names the drawable size) and fills
  the window;
- the fight goes on: every match that started ends with its result line, and the run ends with
  its summary, "ok" and exit 0.
Screen grabs (xwd, turned into PNG here) are kept in build/wm/ for a look.
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "build", "wm")
SCREEN = (1280, 1024)
WINDOW = (540, 960)


def read_xwd(data):
    """(width, height, RGB rows) of a ZPixmap XWD dump with 24 or 32 bits a pixel."""
    (header_size, version, fmt, _depth, w, h, _xoff, byte_order, _unit, _bit_order, _pad, bpp, bpl,
     *_rest) = struct.unpack(">25I", data[:100])
    ncolors = struct.unpack(">I", data[76:80])[0]
    assert version == 7 and fmt == 2 and bpp in (24, 32), f"unexpected XWD: version {version} format {fmt} bpp {bpp}"
    n = bpp // 8
    off = header_size + ncolors * 12
    rows = []
    for y in range(h):
        line = data[off + y * bpl:off + y * bpl + w * n]
        px = bytearray(w * 3)
        if byte_order == 0:  # least significant byte first: blue, green, red
            px[0::3], px[1::3], px[2::3] = line[2::n], line[1::n], line[0::n]
        else:
            px[0::3], px[1::3], px[2::3] = line[n - 3::n], line[n - 2::n], line[n - 1::n]
        rows.append(bytes(px))
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def drawn(rows, x0, y0, x1, y1):
    """Whether the rectangle holds a picture: more than a handful of colours on a coarse grid (an
    undrawn corner is one flat colour)."""
    colours = set()
    for y in range(y0, y1, max(1, (y1 - y0) // 24)):
        row = rows[y]
        for x in range(x0, x1, max(1, (x1 - x0) // 24)):
            colours.add(row[3 * x:3 * x + 3])
    return len(colours) > 8


class Session:
    def __init__(self, binary):
        self.binary = binary
        self.tmp = tempfile.mkdtemp(prefix="nimbrel-wm-")
        self.procs = []
        self.log = []
        self.log_lock = threading.Lock()
        self.env = dict(os.environ, XDG_DATA_HOME=os.path.join(self.tmp, "data"))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)

    def start_x(self):
        r, w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                                 "-nolisten", "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        assert display, "Xvfb gave no display"
        self.env["DISPLAY"] = ":" + display
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.procs.append(wm)
        time.sleep(1.0)

    def x(self, *args):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=20).stdout

    def start_game(self, levels):
        game = subprocess.Popen([self.binary, "--size", f"{WINDOW[0]}x{WINDOW[1]}", "--seed", "1", "--autoplay", str(levels),
                                 "--prefs", os.path.join(self.tmp, "prefs.db"), "--log-level", "debug"],
                                env=self.env, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.procs.append(game)
        self.game = game

        # Both pipes are read by their own threads: communicate() would read the log too and take
        # lines from under the log's reader.
        self.out = []

        def pump(stream, into):
            for line in stream:
                with self.log_lock:
                    into.append(line)
        self.pumps = [threading.Thread(target=pump, args=(game.stderr, self.log), daemon=True),
                      threading.Thread(target=pump, args=(game.stdout, self.out), daemon=True)]
        for t in self.pumps:
            t.start()
        return game

    def wait_log(self, pattern, timeout, after=0):
        end = time.time() + timeout
        while time.time() < end:
            with self.log_lock:
                for i in range(after, len(self.log)):
                    if re.search(pattern, self.log[i]):
                        return i
            if self.game.poll() is not None:
                break
            time.sleep(0.1)
        raise AssertionError(f"no log line matching {pattern!r} within {timeout} s")

    def log_size(self):
        with self.log_lock:
            return len(self.log)

    def geometry(self, win):
        out = self.x("xdotool", "getwindowgeometry", "--shell", win)
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def wait_size(self, win, size, timeout=8):
        end = time.time() + timeout
        while time.time() < end:
            g = self.geometry(win)
            if g[2:] == size:
                return g
            time.sleep(0.1)
        raise AssertionError(f"the window is {self.geometry(win)[2:]}, not {size}")

    def grab(self, name):
        data = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, timeout=20).stdout
        w, h, rows = read_xwd(data)
        os.makedirs(OUT, exist_ok=True)
        write_png(os.path.join(OUT, name + ".png"), w, h, rows)
        return rows

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)


def check_fills(rows, x, y, w, h, what):
    corners = {"top left": (x, y), "top right": (x + w // 2, y), "bottom left": (x, y + h // 2),
               "bottom right": (x + w // 2, y + h // 2)}
    for name, (cx, cy) in corners.items():
        assert drawn(rows, cx, cy, cx + w // 2, cy + h // 2), f"{what}: the {name} quarter is not drawn"


def run(binary):
    s = Session(binary)
    try:
        s.start_x()
        game = s.start_game(levels=3)
        s.wait_log(r"autoplay: match of level 2 starts", 180)
        time.sleep(1.5)  # the fight's HUD is up
        win = s.x("xdotool", "search", "--sync", "--name", "^Nimbrel$").split()[0]
        before = s.geometry(win)
        assert before[2:] == WINDOW, f"the window opened at {before[2:]}"
        s.x("xdotool", "windowactivate", "--sync", win)

        mark = s.log_size()
        s.x("xdotool", "key", "F11")
        s.wait_size(win, SCREEN)
        s.wait_log(rf"window: drawable {SCREEN[0]}x{SCREEN[1]} \(full screen\)", 8, mark)
        time.sleep(0.5)
        check_fills(s.grab("fullscreen"), 0, 0, SCREEN[0], SCREEN[1], "full screen")

        mark = s.log_size()
        s.x("xdotool", "key", "F11")
        back = s.wait_size(win, WINDOW)
        assert back == before, f"full screen and back moved the window from {before} to {back}"
        s.wait_log(rf"window: drawable {WINDOW[0]}x{WINDOW[1]}\b", 8, mark)
        time.sleep(0.5)
        check_fills(s.grab("windowed-again"), *back, "back from full screen")

        for size in [(700, 700), (900, 600)]:
            mark = s.log_size()
            s.x("xdotool", "windowsize", win, str(size[0]), str(size[1]))
            g = s.wait_size(win, size)
            s.wait_log(rf"window: drawable {size[0]}x{size[1]}\b", 8, mark)
            time.sleep(0.5)
            check_fills(s.grab(f"resized-{size[0]}x{size[1]}"), *g, f"resized to {size[0]} x {size[1]}")

        try:
            game.wait(timeout=420)
            for t in s.pumps:
                t.join(timeout=10)
            with s.log_lock:
                out = "".join(s.out)
        except subprocess.TimeoutExpired:
            with s.log_lock:
                tail = "".join(s.log[-15:])
            raise AssertionError(f"the run did not end within 420 s; its last log lines:\n{tail}")
        assert game.returncode == 0, f"the run ended with {game.returncode}: {out[-2000:]}"
        lines = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
        summary = lines[-1]
        assert summary.get("summary") and summary.get("ok"), summary
        results = [line for line in lines if "level" in line]
        with s.log_lock:
            starts = sum(1 for line in s.log if "autoplay: match of level" in line)
        assert starts == len(results), f"{starts} matches started, {len(results)} ended"
        assert all(r["result"] in ("win", "lose") for r in results), results
        print(f"wm: full screen and back, two resizes mid-fight; {len(results)} matches played; grabs in {OUT}")
    finally:
        s.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    args = ap.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool", "xwd"):
        if not shutil.which(tool):
            print(f"wm: {tool} is missing (scripts/install-deps.sh installs it)", file=sys.stderr)
            return 1
    try:
        run(args.binary)
    except AssertionError as e:
        print(f"wm: FAILED: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
