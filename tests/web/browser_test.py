#!/usr/bin/env python3
"""The browser build in headless Chromium (ctest label web; ./test -L web).

Builds the browser version (scripts/build-web.sh: its libraries the first time, several minutes),
serves it on localhost and checks, against the native binary given with --native:
- the seeded autoplay prints the same lines in the page as the native run;
- a second visit in the same browser profile goes on from the saved state (IndexedDB);
- the menu is drawn: a screenshot of the canvas, kept as build/web/menu.png;
- a mouse click on play (tests/web/mouse.html plays the mouse on the page in a frame) starts the fight;
  a finger's tap does too, and closes the fight's controls tutorial;
- the meta game by mouse (tests/web/play.html clicks the buttons the game says it shows): a stat
  upgrade, a companion picked on the pet screen and a building unlocked on the island are all there
  after a reload, on top of a saved state the page keeps exactly as the native build does;
- sound starts with a player's first touch, click or key (trusted input through DevTools);
- without browser storage the game plays on in memory: in node (no IndexedDB) the seeded autoplay
  prints the native lines; in a sandboxed frame (no storage for its opaque origin) the menu shows
  the save notice.
It prints the page's load time to the first menu frame and the compressed download size.
"""
import argparse
import base64
import gzip
import json
import os
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import importlib.util  # noqa: E402

_spec = importlib.util.spec_from_file_location("serve_web", os.path.join(ROOT, "scripts", "serve-web.py"))
serve_web = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(serve_web)

SITE = os.path.join(ROOT, "build", "web", "app")
SITE_FILES = ["nimbrel.html", "nimbrel.js", "nimbrel.wasm", "nimbrel.data"]
NATIVE = None
AUTOPLAY = ["--headless", "--autoplay", "3", "--seed", "1"]


def decode_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, rows, prev = zlib.decompress(idat), [], bytearray(w * bpp)
    stride = w * bpp + 1
    for y in range(h):
        f, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(line)):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else bytes(x for j in range(w) for x in (*line[j * 3:j * 3 + 3], 255)))
        prev = line
    return w, h, rows


class Page:
    """One visit of the page in headless Chromium; `entries` are the page's reports in order."""

    def __init__(self, server_url, report_dir, profile, query, stop_when, window="540,960", timeout=180,
                 page="nimbrel.html?report=1&"):
        self.report = os.path.join(report_dir, f"report-{time.monotonic_ns()}.jsonl")
        serve_web.Handler.report = self.report  # where the server writes this visit's reports
        args = ["chromium", "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                f"--user-data-dir={profile}", f"--window-size={window}", "--no-first-run",
                "--no-default-browser-check", "--disable-dev-shm-usage"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        args.append(f"{server_url}/{page}{query}")
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        self.entries = []
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                self.entries = self._read()
                if any(stop_when(e) for e in self.entries):
                    break
                time.sleep(0.1)
        finally:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()

    def _read(self):
        if not os.path.exists(self.report):
            return []
        with open(self.report, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def lines(self):
        return [e["text"] for e in self.entries if e["kind"] == "out"]

    def log(self):
        return "\n".join(e.get("text", "") for e in self.entries if e["kind"] == "err")


class Player:
    """Chromium driven through its DevTools pipe, for what needs a player's own gestures: input sent
    this way is trusted (it carries user activation, as events made by a page's script do not)."""

    def __init__(self, url, profile, window="540,960", flags=()):
        to_child, self._cmd = os.pipe()
        self._res, from_child = os.pipe()

        def pipes():  # Chromium reads commands on fd 3 and answers on fd 4
            os.dup2(to_child, 3)
            os.dup2(from_child, 4)

        args = ["chromium", "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-pipe", f"--user-data-dir={profile}", f"--window-size={window}",
                "--no-first-run", "--no-default-browser-check", "--disable-dev-shm-usage", *flags]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append(url)
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False,
                                     preexec_fn=pipes, start_new_session=True)
        os.close(to_child)
        os.close(from_child)
        self._id, self._buf = 0, b""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            pages = [t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page"]
            if pages:
                break
            time.sleep(0.1)
        self.session = self.call("Target.attachToTarget", targetId=pages[0]["targetId"], flatten=True)["sessionId"]

    def call(self, method, session=None, **params):
        self._id += 1
        msg = {"id": self._id, "method": method, "params": params}
        if session:
            msg["sessionId"] = session
        os.write(self._cmd, json.dumps(msg).encode() + b"\0")
        while True:  # events in between are dropped
            while b"\0" not in self._buf:
                chunk = os.read(self._res, 1 << 16)
                assert chunk, "the browser closed its pipe"
                self._buf += chunk
            line, self._buf = self._buf.split(b"\0", 1)
            answer = json.loads(line)
            if answer.get("id") == self._id:
                assert "error" not in answer, answer
                return answer["result"]

    def page(self, method, **params):
        return self.call(method, self.session, **params)

    def eval(self, expression):
        return self.page("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def wait_for(self, expression, want, timeout=60):
        deadline, got = time.monotonic() + timeout, None
        while time.monotonic() < deadline:
            got = self.eval(expression)
            if got == want:
                break
            time.sleep(0.1)
        return got

    def buttons(self):
        """The game's shown, interactable buttons by path: their centres in fractions of the canvas."""
        found = self.eval("(() => { try { return JSON.parse(Module.ccall('nimbrel_buttons', 'string', [], [])); }"
                          " catch (e) { return []; } })()") or []
        return {b["path"]: (b["x"], b["y"]) for b in found}

    def wait_for_button(self, tail, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            hit = [at for path, at in self.buttons().items() if path.endswith(tail)]
            if hit:
                return hit[0]
            time.sleep(0.2)
        return None

    def touch(self, at):
        """A finger's tap at `at` (fractions of the canvas)."""
        r = self.eval("(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        point = {"x": r[0] + at[0] * r[2], "y": r[1] + at[1] * r[3]}
        self.page("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        time.sleep(0.3)  # a few of the page's frames
        self.page("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def close(self):
        os.killpg(self.proc.pid, signal.SIGKILL)
        self.proc.wait()
        os.close(self._cmd)
        os.close(self._res)


def notice_share(png):
    """The share of the top band of the screen covered by the save notice's red card."""
    w, h, rows = decode_png(png)
    samples = [rows[y][x * 4:x * 4 + 3] for y in range(int(0.11 * h), int(0.22 * h), 4)
               for x in range(int(0.06 * w), int(0.94 * w), 4)]
    return sum(r > 100 and g < 70 and b < 70 for r, g, b in samples) / len(samples)


def native_lines(args, prefs):
    out = subprocess.run([NATIVE, *args, "--prefs", prefs], capture_output=True, text=True, timeout=300,
                         env={**os.environ, "NIMBREL_ASSETS": os.path.join(ROOT, "assets")})
    assert out.returncode == 0, out.stdout + out.stderr
    return out.stdout.splitlines()


def native_saved(prefs, keys):
    """The values under `keys` in a native saved-state file (as the page's nimbrel_saved gives them)."""
    db = sqlite3.connect(prefs)
    try:
        rows = dict(db.execute("SELECT key, value FROM prefs"))
    finally:
        db.close()
    return {k: rows.get(k) for k in keys}


def is_exit(e):
    return e["kind"] == "exit"


class BrowserTest(unittest.TestCase):
    server = None

    @classmethod
    def setUpClass(cls):
        subprocess.run([os.path.join(ROOT, "scripts", "build-web.sh")], check=True, stdout=sys.stderr)
        for f in SITE_FILES:
            assert os.path.isfile(os.path.join(SITE, f)), f"missing {f}"
        cls.tmp = tempfile.mkdtemp(prefix="nimbrel-web-")
        # The site as published, with the test's own pages beside it.
        cls.site = os.path.join(cls.tmp, "site")
        os.mkdir(cls.site)
        for f in SITE_FILES:
            os.symlink(os.path.join(SITE, f), os.path.join(cls.site, f))
        for page in ("mouse.js", "mouse.html", "play.html", "sandboxed.html"):
            shutil.copy(os.path.join(ROOT, "tests", "web", page), cls.site)
        cls.server = serve_web.make_server(cls.site, 0)
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}"
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def visit(self, profile, query, stop_when=is_exit, window="540,960", page="nimbrel.html?report=1&"):
        return Page(self.url, self.tmp, os.path.join(self.tmp, profile), query, stop_when, window, page=page)

    def menu_shot(self, profile, window="540,960", page="nimbrel.html?report=1&", query="timer=1&shot=30"):
        page = self.visit(profile, query, lambda e: e["kind"] == "shot", window, page)
        shots = [e for e in page.entries if e["kind"] == "shot"]
        self.assertTrue(shots, "no menu frame was drawn:\n" + page.log())
        return page, base64.b64decode(shots[0]["png"].split(",", 1)[1])

    def test_seeded_autoplay_prints_the_native_lines(self):
        expected = native_lines(AUTOPLAY, os.path.join(self.tmp, "native.db"))
        page = self.visit("autoplay", "args=" + "+".join(AUTOPLAY))
        exits = [e for e in page.entries if is_exit(e)]
        self.assertEqual(exits and exits[0]["code"], 0, page.log())
        self.assertEqual(page.lines(), expected)

    def test_a_second_visit_goes_on_from_the_saved_state(self):
        # Two runs on one saved state, natively and as two visits in one browser profile.
        one = ["--headless", "--autoplay", "1", "--seed", "1"]
        native_db = os.path.join(self.tmp, "twice.db")
        expected = [native_lines(one, native_db), native_lines(one, native_db)]
        visits = [self.visit("reload", "args=" + "+".join(one)) for _ in range(2)]
        self.assertEqual([v.lines() for v in visits], expected, visits[0].log() + visits[1].log())
        self.assertEqual(json.loads(expected[1][0])["level"], 2, "the first run won its level")

    def test_a_click_on_play_starts_the_fight(self):
        page = self.visit("mouse", "", lambda e: e.get("name") == "after", window="540,1100", page="mouse.html?")
        shots = {e["name"]: base64.b64decode(e["png"].split(",", 1)[1]) for e in page.entries if e["kind"] == "shot"}
        self.assertEqual(sorted(shots), ["after", "before"], page.log())
        for name, png in shots.items():
            with open(os.path.join(ROOT, "build", "web", f"mouse-{name}.png"), "wb") as f:
                f.write(png)

        def green_at_click(png):  # the play button is green; the arena behind it is not
            w, h, rows = decode_png(png)
            x, y = int(0.5 * w), int(0.86 * h)
            r, g, b = rows[y][x * 4:x * 4 + 3]
            return g > r + 40 and g > b + 40

        self.assertTrue(green_at_click(shots["before"]), "the play button is where the click goes")
        self.assertFalse(green_at_click(shots["after"]), "the menu closed and the fight began")

    def test_the_meta_game_by_mouse_is_kept_across_a_reload(self):
        # A player four levels in (the seeded bot, in the page and natively): the page must keep
        # exactly what the native build keeps.
        four = ["--headless", "--autoplay", "4", "--seed", "1"]
        native_db = os.path.join(self.tmp, "meta.db")
        native_lines(four, native_db)
        self.visit("meta", "args=" + "+".join(four))
        keys = ["total_coin", "character_data", "current_pet", "Well_Index", "current_level_display"]
        # Then by mouse. The bot leaves too few coins to buy anything (it spends them on stats), so
        # the pet screen brings the special offer: the player watches its video for 2,500 coins
        # (the ad is closed once the video is over), picks another companion (the third: the bot
        # took the second), buys an attack level, and builds the well on the island, where the
        # first-build tutorial frames BUILD and then the first building the wallet pays for, as a
        # player follows it. (The waits let a screen's opening tween end before it is pressed.)
        taps = ["Bottom/Pet Book", "Coins/Watch", "~7", "~2", "Animal(Clone)#3", "Pet Book(Clone)/Close",
                "Bottom/Stats", "~1", "Upgrades/Attack", "Stats(Clone)/Close", "Bottom/Build",
                "TutorialsClick(Clone)/Highlight", "TutorialsClick(Clone)/Highlight", "Close Under/Close",
                "Bottom Bar/Back", "~2"]
        # What comes up meanwhile is closed as a player would: an advertisement, a special offer.
        query = "dismiss=Advertisement/Close,Pop/Card/Close&keys=" + ",".join(keys)

        def saved(page, when):
            stuck = [e for e in page.entries if e["kind"] == "stuck"]
            self.assertFalse(stuck, stuck and f"no button {stuck[0]['name']} among {stuck[0]['buttons']}")
            found = [e["values"] for e in page.entries if e["kind"] == "saved" and e["when"] == when]
            self.assertTrue(found, page.log())
            return found[0]

        def done(e):
            return e["kind"] == "stuck" or (e["kind"] == "saved" and e["when"] == "end")

        play = self.visit("meta", query + "&taps=" + urllib.parse.quote(",".join(taps), safe=",/~"), done,
                          page="play.html?")
        for e in play.entries:  # what the player saw at each tap, for a look
            if e["kind"] == "shot":
                with open(os.path.join(ROOT, "build", "web", f"meta-{e['name']}.png"), "wb") as f:
                    f.write(base64.b64decode(e["png"].split(",", 1)[1]))
        before, after = saved(play, "start"), saved(play, "end")
        self.assertEqual(before, native_saved(native_db, keys), "the page kept the bot's levels as native did")
        stats = json.loads(before["character_data"]), json.loads(after["character_data"])
        self.assertEqual(stats[1]["attack"], stats[0]["attack"] + 1, after)
        tapped = [e["path"] for e in play.entries if e["kind"] in ("tap", "dismissed")]
        self.assertNotEqual(after["current_pet"], before["current_pet"], tapped)
        self.assertEqual((before["Well_Index"], after["Well_Index"]), (None, 0), "the well was built")
        spent = before["total_coin"] + 2500 - after["total_coin"]
        self.assertTrue(360 < spent < 1000, f"the offer's 2,500 coins paid for the well (360) and a stat: {spent}")
        # A reload finds it all.
        reload = self.visit("meta", query, done, page="play.html?")
        self.assertEqual(saved(reload, "start"), after)

    def test_a_finger_starts_the_fight_and_closes_its_controls_tutorial(self):
        player = Player(f"{self.url}/nimbrel.html?timer=1", os.path.join(self.tmp, "finger"))
        try:
            play = player.wait_for_button("Bottom/Play")
            self.assertIsNotNone(play, player.buttons())
            player.touch(play)
            tutorial = player.wait_for_button("HUD(Clone)/Tutorial Controls", timeout=20)
            self.assertIsNotNone(tutorial, f"the fight began with its controls tutorial: {player.buttons()}")
            self.assertFalse([p for p in player.buttons() if p.endswith("Bottom/Play")], "the menu closed")
            player.touch(tutorial)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and any(p.endswith("Tutorial Controls") for p in player.buttons()):
                time.sleep(0.2)
            self.assertFalse([p for p in player.buttons() if p.endswith("Tutorial Controls")], "a tap closed it")
        finally:
            player.close()

    def test_sound_starts_with_the_first_gesture(self):
        # A browser plays sound only after a gesture; a finger's first touch must start it as a
        # click or a key does (a touch grants the page activation only as the finger lifts).
        audio = "(c => c ? c.state : 'none')(window.Module && Module.SDL2 && Module.SDL2.audioContext)"
        at = {"x": 270, "y": 300}  # the arena above the menu's buttons
        gestures = {
            "touch": [("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [at]}),
                      ("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})],
            "mouse": [("Input.dispatchMouseEvent", {"type": t, "button": "left", "clickCount": 1, **at})
                      for t in ("mousePressed", "mouseReleased")],
            "key": [("Input.dispatchKeyEvent", {"type": t, "key": "a", "code": "KeyA", "text": "a"})
                    for t in ("keyDown", "keyUp")],
        }
        for name, events in gestures.items():
            with self.subTest(name):
                player = Player(f"{self.url}/nimbrel.html?timer=1", os.path.join(self.tmp, f"sound-{name}"),
                                flags=["--autoplay-policy=document-user-activation-required"])
                try:
                    self.assertEqual(player.wait_for(audio, "suspended"), "suspended", "silent before a gesture")
                    for method, params in events:
                        player.page(method, **params)
                    self.assertEqual(player.wait_for(audio, "running", timeout=10), "running")
                finally:
                    player.close()

    def test_a_landscape_page_shows_a_portrait_column(self):
        _, png = self.menu_shot("wide", window="1280,720")
        w, h, _ = decode_png(png)
        self.assertLess(w, h)
        self.assertAlmostEqual(w / h, 9 / 16, delta=0.02)

    def test_without_browser_storage_the_game_runs_in_memory(self):
        # Node has no IndexedDB: the same build must warn and play on, like a browser with storage off.
        out = subprocess.run(["node", "--no-experimental-fetch", "nimbrel.js", "--headless", "--autoplay", "1",
                              "--seed", "1"], cwd=SITE, capture_output=True, text=True, timeout=300)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("progress is not kept past this run: this browser keeps no storage", out.stderr)
        expected = native_lines(["--headless", "--autoplay", "1", "--seed", "1"], os.path.join(self.tmp, "one.db"))
        self.assertEqual(out.stdout.splitlines(), expected)

    def test_without_browser_storage_the_menu_shows_the_save_notice(self):
        page, png = self.menu_shot("sandboxed", page="sandboxed.html?", query="")
        with open(os.path.join(ROOT, "build", "web", "no-storage.png"), "wb") as f:
            f.write(png)
        self.assertIn("progress is not kept past this run: this browser keeps no storage", page.log())
        self.assertGreater(notice_share(png), 0.5, "the card \"Progress is not being saved\" is on the screen")

    def test_the_menu_is_drawn(self):
        page, png = self.menu_shot("menu")
        self.assertLess(notice_share(png), 0.1, "storage works: no save notice")
        with open(os.path.join(ROOT, "build", "web", "menu.png"), "wb") as f:
            f.write(png)
        w, h, rows = decode_png(png)
        self.assertGreater(h, w, "the canvas is portrait")
        # A drawn menu has many colours (arena, fighters, buttons, text); a blank canvas has one.
        colours = {row[x:x + 4] for row in rows[::8] for x in range(0, len(row), 32)}
        self.assertGreater(len(colours), 50)
        menu = next(e for e in page.entries if e["kind"] == "scene" and e["name"] == "Gameplay")
        size = 0
        for f in SITE_FILES:
            with open(os.path.join(SITE, f), "rb") as fh:
                size += len(gzip.compress(fh.read(), 9))
        ready = next(e for e in page.entries if e["kind"] == "runtime")
        print(f"web: code and files ready {ready['ms']:.0f} ms, first menu frame {menu['ms']:.0f} ms after "
              f"navigation; download {size / 1e6:.2f} MB "
              f"gzip -9 ({', '.join(SITE_FILES)})", file=sys.stderr)


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--native", required=True, help="the native nimbrel binary")
    a, rest = p.parse_known_args()
    NATIVE = a.native
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
