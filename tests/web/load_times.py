#!/usr/bin/env python3
"""Page load figures of the browser build (BENCHMARKS.md): N fresh loads of build/web/app in headless
Chromium, each in a new profile, served from localhost. Prints per load the milliseconds from
navigation to the code compiled and files read (runtime), the first menu frame ("Gameplay" drawn,
under the loading card) and the loading card gone (the menu's PLAY reachable by a click), then the
median and range of each, the load average and the compressed download.

    python3 tests/web/load_times.py [--loads 5]

Build the site first (scripts/build-web.sh)."""
import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402

PROBE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Nimbrel: load probe</title>
<style>html, body { margin: 0; } iframe { border: 0; display: block; }</style></head><body>
<!-- Reports the frame the menu's PLAY is first reachable by a click (the loading card gone). -->
<script src="mouse.js"></script>
<iframe id="game" src="nimbrel.html?report=1&timer=1" width="540" height="960"></iframe>
<script>
  var game = document.getElementById('game'), menu = -1, done = false;
  hookGame(game, function (M, name, frame) { if (name === 'Gameplay' && menu < 0) menu = frame; },
    function (M, frame) {
      if (menu < 0 || done) return;
      var buttons = JSON.parse(M.ccall('nimbrel_buttons', 'string', [], []));
      if (!buttons.some(function (b) { return /(^|\\/)Play$/i.test(b.path); })) return;
      done = true;
      post({ kind: 'ready', frame: frame, ms: performance.now() });
    });
</script></body></html>
"""


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--loads", type=int, default=5)
    a = p.parse_args()
    tmp = tempfile.mkdtemp(prefix="nimbrel-load-")
    site = os.path.join(tmp, "site")
    os.mkdir(site)
    for f in browser_test.SITE_FILES:
        os.symlink(os.path.join(browser_test.SITE, f), os.path.join(site, f))
    shutil.copy(os.path.join(browser_test.ROOT, "tests", "web", "mouse.js"), site)
    with open(os.path.join(site, "probe.html"), "w", encoding="utf-8") as f:
        f.write(PROBE)
    server = browser_test.serve_web.make_server(site, 0)
    url = f"http://127.0.0.1:{server.server_address[1]}"
    threading.Thread(target=server.serve_forever, daemon=True).start()
    rows, loads = [], []
    try:
        for i in range(a.loads):
            page = browser_test.Page(url, tmp, os.path.join(tmp, f"profile-{i}"), "", lambda e: e["kind"] == "ready",
                                     window="540,1100", page="probe.html?")
            first = {}
            for e in page.entries:
                key = "scene:" + e["name"] if e["kind"] == "scene" else e["kind"]
                first.setdefault(key, e)
            row = [first.get(k, {}).get("ms") for k in ("runtime", "scene:Gameplay", "ready")]
            rows.append(row)
            loads.append(os.getloadavg()[0])
            print(f"load {i + 1}: " + ", ".join("-" if v is None else f"{v:.0f} ms" for v in row)
                  + f" (card gone at frame {first.get('ready', {}).get('frame', '-')})", flush=True)
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(tmp, ignore_errors=True)
    for name, col in zip(("runtime", "first menu frame", "loading card gone"), zip(*rows)):
        got = [v for v in col if v is not None]
        if got:
            print(f"{name}: median {statistics.median(got) / 1000:.2f} s, {min(got) / 1000:.2f}-{max(got) / 1000:.2f} s"
                  f" ({len(got)} of {len(col)})")
    size = 0
    for f in browser_test.SITE_FILES:
        with open(os.path.join(browser_test.SITE, f), "rb") as fh:
            size += len(gzip.compress(fh.read(), 9))
    print(f"load average (1 min, after each load) {min(loads):.1f}-{max(loads):.1f} on {os.cpu_count()} cores; "
          f"download {size / 1e6:.2f} MB gzip -9")


if __name__ == "__main__":
    main()
