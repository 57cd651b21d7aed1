#!/usr/bin/env python3
"""Opens the two report framesets and the help viewer from disk in headless
Chromium and drives them as a user would: the controls highlight the chosen
statistics table of the chosen data set, the lists' links move the main
frame, the help's contents show their topics, the installed images load,
and no page logs an error.

    browser_test.py <chromium> <write_report_pages> <resources folder>

Chromium is driven over its DevTools protocol on a pair of pipes (file
descriptors 3 and 4 of the browser), so nothing but the standard library
is needed. Exits 77 (skipped) when the browser is not installed."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


class Browser:
    def __init__(self, chromium, profile):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def wire():
            os.dup2(to_browser_r, 100)
            os.dup2(from_browser_w, 101)
            os.dup2(100, 3)
            os.dup2(101, 4)

        self.proc = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--remote-debugging-pipe", "--user-data-dir=" + profile, "about:blank"],
            pass_fds=(3, 4), preexec_fn=wire,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride", {"width": 1100, "height": 800, "deviceScaleFactor": 1,
                                                          "mobile": False}, session=True)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.time() > deadline:
                raise TimeoutError("no answer from the browser")
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=False, timeout=20):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError(method + ": " + json.dumps(answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    # ---------------------------------------------------------------- pages
    def open(self, url):
        self.open_frames(url, "Main")

    def open_frames(self, url, frame):
        self.call("Page.navigate", {"url": url}, session=True)
        self.wait_until(lambda: self.frame(frame) is not None and
                        self.evaluate(frame, "document.readyState") == "complete")

    def frame(self, name):
        tree = self.call("Page.getFrameTree", session=True)["frameTree"]
        for child in tree.get("childFrames", []):
            if child["frame"].get("name") == name:
                return child["frame"]["id"]
        return None

    def evaluate(self, frame_name, expression):
        frame = self.frame(frame_name)
        if frame is None:
            raise RuntimeError("no frame " + frame_name)
        context = self.call("Page.createIsolatedWorld", {"frameId": frame, "worldName": "test"},
                            session=True)["executionContextId"]
        result = self.call("Runtime.evaluate", {"expression": expression, "contextId": context,
                                                "returnByValue": True}, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError(expression + ": " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def screenshot(self, name):
        """Saves the window as <name>.png in $QUIBLEN_SCREENSHOTS, when set."""
        folder = os.environ.get("QUIBLEN_SCREENSHOTS")
        if not folder:
            return
        import base64
        os.makedirs(folder, exist_ok=True)
        data = self.call("Page.captureScreenshot", {"format": "png"}, session=True)["data"]
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(base64.b64decode(data))

    def wait_until(self, condition, what="condition", timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if condition():
                    return
            except RuntimeError:
                pass
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what)

    def errors(self):
        found = []
        for e in self.events:
            method, params = e.get("method"), e.get("params", {})
            if method == "Runtime.exceptionThrown":
                found.append(json.dumps(params.get("exceptionDetails", {}))[:400])
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "warning", "assert"):
                found.append(json.dumps(params.get("args", []))[:400])
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") in ("error", "warning"):
                found.append(params["entry"].get("text", "")[:400])
        return found


def table_state(browser, name):
    return browser.evaluate("Main", "(function(){var t=document.getElementById(%s);"
                            "return t ? t.bgColor + '/' + t.frame : 'missing';})()" % json.dumps(name))


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def data_report(browser, work):
    browser.open("file://" + os.path.join(work, "DatReport_Frame.htm"))
    lit = lambda name: (lambda: table_state(browser, name) == "White/box")
    browser.wait_until(lit("RawStats_Table1"), "the first table highlighted on load")
    check(table_state(browser, "AnalytStats_Table1") == "Silver/", "only one table highlighted")
    check(browser.evaluate("Controls", "document.images['RawStats'].src").endswith("RawStats_down.jpg"),
          "button 1 pressed on load")
    # The logo and the three buttons are installed images that load.
    for frame, image in (("Logo", "document.images[0]"), ("Controls", "document.images['RawStats']"),
                         ("Controls", "document.images['FunctionStats']")):
        browser.wait_until(lambda: browser.evaluate(frame, image + ".complete && " + image + ".naturalWidth > 0"),
                           frame + " image loaded")

    # Second button: its table of set 1 lights up, the first goes dark.
    browser.evaluate("Controls", "document.images['AnalytStats'].click()")
    browser.wait_until(lit("AnalytStats_Table1"), "the second table highlighted")
    check(table_state(browser, "RawStats_Table1") == "Silver/void", "the first table back to its colour")
    check(browser.evaluate("Controls", "document.images['RawStats'].src").endswith("RawStats_up.jpg"),
          "button 1 released")

    # Data set 2 from the list: the main frame moves to it and the chosen
    # button's table of set 2 is highlighted.
    browser.evaluate("Files", "document.links[1].click()")
    browser.wait_until(lambda: browser.evaluate("Main", "location.hash") == "#RawStats2", "main frame at set 2")
    browser.wait_until(lit("AnalytStats_Table2"), "set 2's table highlighted")
    check(table_state(browser, "AnalytStats_Table1") == "Silver/void", "set 1's table back to its colour")
    check(browser.evaluate("Main", "window.scrollY") > 0, "the main frame scrolled to set 2")
    check(browser.evaluate("Files", "document.links.length") == 4, "four data sets listed")
    browser.screenshot("data_report")

    # Every total keeps its number and unit on one line (a superscript
    # shares its line).
    wrapped = browser.evaluate("Main", """(function(){
        var wrapped = [];
        for (var row of document.querySelectorAll('tr')) {
            if (!row.cells.length || row.cells[0].textContent.trim() != 'Total') continue;
            for (var i = 1; i < row.cells.length; i++) {
                var range = document.createRange();
                range.selectNodeContents(row.cells[i]);
                var rects = Array.from(range.getClientRects()).filter(function(r){return r.height > 0;});
                rects.sort(function(a, b){return a.top - b.top;});
                var lines = 0, bottom = -1e9;
                for (var r of rects) { if (r.top >= bottom - 1) lines++; bottom = Math.max(bottom, r.bottom); }
                if (lines > 1) wrapped.push(row.cells[i].textContent.trim());
            }
        }
        return wrapped.join(' | ');
    })()""")
    check(wrapped == "", "totals wrapped onto a second line: " + wrapped)

    # Set 3's fit from 0 to infinity has no number total, mean, median, mode
    # or spread, and says so.
    browser.evaluate("Files", "document.links[2].click()")
    browser.wait_until(lambda: browser.evaluate("Main", "location.hash") == "#RawStats3", "main frame at set 3")
    number = browser.evaluate("Main", "Array.from(document.getElementById('FunctionStats_Table3').rows).slice(2)"
                                      ".map(function(r){return r.cells[r.cells.length - 5].textContent.trim();})")
    check(number == ["diverges"] * 5,
          "set 3's number statistics from 0 to infinity marked: " + ", ".join(number))
    browser.evaluate("Main", "document.getElementById('AnalytStats_Table3').scrollIntoView()")
    browser.screenshot("data_report_divergent")


def fit_report(browser, work):
    browser.open("file://" + os.path.join(work, "FitReport_Frame.htm"))
    check(browser.evaluate("Files", "document.links.length") == 4, "four fit tables listed")
    browser.evaluate("Files", "document.links[3].click()")
    browser.wait_until(lambda: browser.evaluate("Main", "location.hash") == "#File4", "main frame at table 4")
    browser.wait_until(lambda: browser.evaluate("Main", "document.getElementById('File4_Table').bgColor") == "White",
                       "table 4 highlighted")
    check(browser.evaluate("Main", "document.getElementById('File1_Table').bgColor") == "Silver",
          "table 1 back to its colour")
    browser.wait_until(lambda: browser.evaluate("Logo", "document.images[0].naturalWidth > 0"), "fit logo loaded")
    browser.screenshot("fit_report")


def help_viewer(browser, resources):
    """The installed help opens with its contents and first topic, and every
    link of the contents shows its topic."""
    browser.open_frames("file://" + os.path.join(os.path.abspath(resources), "QuiblenHELP", "Help_Viewer.htm"), "Topic")
    browser.wait_until(lambda: browser.evaluate("Contents", "document.images[0].naturalWidth > 0"), "help logo loaded")
    count = browser.evaluate("Contents", "document.links.length")
    check(count >= 8, "the help's contents list its topics")
    for i in range(count):
        browser.evaluate("Contents", "document.links[%d].click()" % i)
        target = browser.evaluate("Contents", "document.links[%d].href" % i)
        browser.wait_until(lambda: browser.evaluate("Topic", "location.href") == target and
                           browser.evaluate("Topic", "document.readyState") == "complete" and
                           browser.evaluate("Topic", "document.querySelector('h1') != null"), "help topic " + target)
    browser.evaluate("Contents", "document.links[0].click()")
    browser.wait_until(lambda: browser.evaluate("Topic", "location.href").endswith("overview.htm"), "first topic")
    browser.screenshot("help_viewer")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    chromium = shutil.which(sys.argv[1]) or (sys.argv[1] if os.path.exists(sys.argv[1]) else None)
    if chromium is None:
        print("no browser: " + sys.argv[1])
        return SKIP
    with tempfile.TemporaryDirectory(prefix="quiblen browser ") as root:
        subprocess.run([sys.argv[2], root, sys.argv[3]], check=True)
        work = os.path.join(root, "work")
        browser = Browser(chromium, os.path.join(root, "profile"))
        try:
            data_report(browser, work)
            fit_report(browser, work)
            help_viewer(browser, sys.argv[3])
            errors = browser.errors()
            check(not errors, "the pages logged errors:\n" + "\n".join(errors))
        finally:
            browser.close()
    print("both framesets and the help work")
    return 0


if __name__ == "__main__":
    sys.exit(main())
