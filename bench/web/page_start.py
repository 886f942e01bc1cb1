#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Seed 35fadcaf maintainers
# SPDX-License-Identifier: MIT
"""The page's start-up against its floor, in one run: headless Chromium on
the phone profile (390 x 844 at density 3, touch), a fresh browser context
for each start, the site served gzip-compressed from a loopback port.

- first picture: from navigation to the frame that shows the title, with
  the processor throttled 4x and unthrottled, each next to the floor: the
  same escort.wasm compiled and instantiated by a bare page that draws one
  640 x 400 frame. Floor and page take turns, so a drift in the machine's
  load falls on both alike.
- slow link: the first picture over 1.6 Mbit/s with a 150 ms round trip.
- resume: a reload that hands back a 300-turn battle, and one after 200
  short battles in one tab, each next to a reload at the title, throttled 4x.

Prints the median of each. Run by hand; the numbers depend on the machine
and its load.

usage: page_start.py [--runs N] [--slow-runs N] [--no-resume] [--site DIR]... [--chromium FILE]
  --runs N       starts of each kind (default 10)
  --slow-runs N  starts over the slow link (default 5)
  --no-resume    the first pictures only, without the resumes (minutes fewer)
  --site DIR     the page's folder (default build-web/site); more than one:
                 the sites take turns and their figures stand side by side
"""

import argparse
import gzip
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "browser"))
import cdp  # noqa: E402

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
START_BATTLE = "<RET><RET>1<RET>"
QUIT = "<DOWN><DOWN><DOWN><DOWN><RET>"
ANOTHER_BATTLE = "Y<RET><RET>1<RET>" + QUIT

FLOOR_PAGE = b"""<!doctype html>
<meta name="viewport" content="width=device-width, initial-scale=1">
<canvas id="screen" width="640" height="400" style="width: 100%"></canvas>
<script>
(async () => {
  const module = await WebAssembly.compileStreaming(fetch('escort.wasm'));
  // Every import a stand-in: the floor runs none of the game.
  const imports = {};
  for (const i of WebAssembly.Module.imports(module)) {
    const into = (imports[i.module] = imports[i.module] || {});
    if (i.kind === 'function') into[i.name] = () => 0;
    else if (i.kind === 'memory') into[i.name] = new WebAssembly.Memory({ initial: 256 });
    else if (i.kind === 'table') into[i.name] = new WebAssembly.Table({ initial: 4096, element: 'anyfunc' });
    else into[i.name] = new WebAssembly.Global({ value: 'i32', mutable: true }, 0);
  }
  const instance = await WebAssembly.instantiate(module, imports);
  const memory = Object.values(instance.exports).concat(Object.values(imports.env || {}))
    .find((e) => e instanceof WebAssembly.Memory);
  const frame = new Uint8ClampedArray(memory.buffer, 0, 640 * 400 * 4);
  for (let i = 0; i < frame.length; i += 4) { frame[i] = 255; frame[i + 3] = 255; }
  const context = document.getElementById('screen').getContext('2d', { alpha: false });
  context.putImageData(new ImageData(frame.slice(), 640, 400), 0, 0);
  requestAnimationFrame(() => { window.floorMs = performance.now(); });
})().catch((error) => { window.floorMs = 'failed: ' + error; });
</script>
"""


class GzipServer:
    """The site folder over HTTP, each file gzip -9 as a static host serves
    it, and the floor page at /floor.html."""

    def __init__(self, directory):
        cache = {}

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.path.split("?")[0].lstrip("/") or "index.html"
                if path == "floor.html":
                    body = FLOOR_PAGE
                else:
                    full = os.path.join(directory, path)
                    if not os.path.isfile(full):
                        self.send_error(404)
                        return
                    with open(full, "rb") as f:
                        body = f.read()
                kind = {".html": "text/html; charset=utf-8", ".js": "text/javascript",
                        ".wasm": "application/wasm", ".png": "image/png",
                        ".webmanifest": "application/manifest+json"}.get(os.path.splitext(path)[1],
                                                                         "application/octet-stream")
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Cache-Control", "no-cache")
                if kind != "image/png" and "gzip" in self.headers.get("Accept-Encoding", ""):
                    if path not in cache or cache[path][0] != body:
                        cache[path] = (body, gzip.compress(body, 9))
                    body = cache[path][1]
                    self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        class Server(http.server.ThreadingHTTPServer):
            def handle_error(self, request, address):
                pass  # a page closed while its files came

        self.httpd = Server(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def phone_page(browser, rate=1, slow_link=False):
    context = browser.new_context()
    page = browser.new_page(context)
    page.context = context
    page.send("Emulation.setDeviceMetricsOverride", PHONE)
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    page.send("Emulation.setCPUThrottlingRate", {"rate": rate})
    if slow_link:
        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions", {
            "offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
            "uploadThroughput": 1.6e6 / 8})
    return page


def close(browser, page):
    page.close()
    browser.send("Target.disposeBrowserContext", {"browserContextId": page.context})


def first_picture(browser, url, rate=1, slow_link=False):
    page = phone_page(browser, rate, slow_link)
    page.navigate(url)
    ms = page.wait_state("s.firstPaintMs !== null", timeout_s=50)["firstPaintMs"]
    close(browser, page)
    return ms


def floor(browser, url, rate=1):
    page = phone_page(browser, rate)
    page.navigate(url + "floor.html")
    ms = page.wait_for("window.floorMs", timeout_s=50)
    if not isinstance(ms, (int, float)):
        sys.exit("page_start: the floor page " + ms)
    close(browser, page)
    return ms


def keys_of(script):
    names = []
    i = 0
    while i < len(script):
        if script[i] == "<":
            end = script.index(">", i)
            names.append(script[i + 1:end])
            i = end + 1
        else:
            names.append(script[i])
            i += 1
    return names


def reload_times(page, runs, rate):
    page.send("Emulation.setCPUThrottlingRate", {"rate": rate})
    times = []
    for _ in range(runs):
        page.reload()
        times.append(page.wait_state("s.firstPaintMs !== null && s.waiting", timeout_s=50)["firstPaintMs"])
    page.send("Emulation.setCPUThrottlingRate", {"rate": 1})
    return times


def resume_after(browser, url, script, runs):
    """Median ms of a reload throttled 4x after SCRIPT, and of one at the
    title in the same tab before it."""
    page = phone_page(browser)
    page.navigate(url + "?pauses=0&clock=00:00:01")
    page.wait_state("s.waiting", timeout_s=50)
    title = reload_times(page, runs, 4)
    page.type_keys(keys_of(script))
    page.wait_state("s.keysTaken === %d && s.waiting" % page.keys_sent, timeout_s=600)
    after = reload_times(page, runs, 4)
    close(browser, page)
    return statistics.median(after), statistics.median(title)


def main():
    parser = argparse.ArgumentParser(description="The page's start-up against its floor.")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--slow-runs", type=int, default=5)
    parser.add_argument("--no-resume", action="store_true")
    parser.add_argument("--site", action="append",
                        help="a page's folder (default build-web/site); given more than once, the "
                        "sites take turns, so that their figures stand side by side")
    parser.add_argument("--chromium", default=cdp.find_chromium())
    args = parser.parse_args()
    if not args.chromium:
        sys.exit("page_start: no chromium-headless-shell or chromium installed")
    sites = [os.path.abspath(site) for site in args.site or [os.path.join(ROOT, "build-web", "site")]]
    for site in sites:
        wasm = open(os.path.join(site, "escort.wasm"), "rb").read()
        print("%s: escort.wasm %d bytes, %d gzip -9" % (site, len(wasm), len(gzip.compress(wasm, 9))))

    servers = [GzipServer(site) for site in sites]
    work = tempfile.mkdtemp(prefix="page-start-")
    browser = cdp.Browser(args.chromium, work)
    figures = {site: [] for site in sites}

    def report(line):
        for site in sites:
            figures[site].append(line(site))

    try:
        for rate in (4, 1):
            page_ms = {site: [] for site in sites}
            floor_ms = {site: [] for site in sites}
            for i in range(args.runs):
                for site, server in zip(sites, servers):
                    if i % 2:
                        floor_ms[site].append(floor(browser, server.url, rate))
                        page_ms[site].append(first_picture(browser, server.url, rate))
                    else:
                        page_ms[site].append(first_picture(browser, server.url, rate))
                        floor_ms[site].append(floor(browser, server.url, rate))
            report(lambda site: "first picture, processor %dx slower: %.0f ms (%.0f-%.0f), floor %.0f ms, "
                   "ratio %.2f" % (rate, statistics.median(page_ms[site]), min(page_ms[site]),
                                   max(page_ms[site]), statistics.median(floor_ms[site]),
                                   statistics.median([p / f for p, f in zip(page_ms[site], floor_ms[site])])))
        slow = {site: [] for site in sites}
        for _ in range(args.slow_runs):
            for site, server in zip(sites, servers):
                slow[site].append(first_picture(browser, server.url, slow_link=True))
        report(lambda site: "first picture over 1.6 Mbit/s, 150 ms: %.0f ms (%.0f-%.0f)" % (
            statistics.median(slow[site]), min(slow[site]), max(slow[site])))
        resumes = () if args.no_resume else (("a 300-turn battle", START_BATTLE + "<RET>" * 300),
                                             ("200 battles", START_BATTLE + QUIT + ANOTHER_BATTLE * 199))
        for name, script in resumes:
            times = {site: resume_after(browser, server.url, script, args.runs)
                     for site, server in zip(sites, servers)}
            report(lambda site: "resume after %s, processor 4x slower: %.0f ms, title reload %.0f ms, "
                   "ratio %.2f" % (name, times[site][0], times[site][1], times[site][0] / times[site][1]))
    finally:
        browser.close()
        for server in servers:
            server.close()
        shutil.rmtree(work, ignore_errors=True)
    for site in sites:
        print("\n" + site)
        for line in figures[site]:
            print("  " + line)


if __name__ == "__main__":
    main()
