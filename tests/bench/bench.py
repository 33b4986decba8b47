#!/usr/bin/env python3
"""The speed table of the program: how long a dump takes next to compressing the same page, how many instructions it
runs for each input byte, how much memory it keeps, how its time grows with the size of a page, and how it behaves
on the screen with a large page.

Run through scripts/bench, which builds the optimised program and unpacks the documentation pages. Every figure is
measured in this run: times are compared only with other times of the same run.
"""
import argparse
import os
import pty
import random
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MIB = 1024 * 1024


@dataclass
class Row:
    work: str
    measured: str
    target: str
    met: bool | None  # None: not measured here


def environment(home):
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home), "TMPDIR": str(home),
            "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def run_once(command, env, stdout=subprocess.DEVNULL):
    """Wall-clock seconds and peak resident memory in bytes of one run. GNU time reports the memory, since the
    figure that the kernel gives a parent for its child also counts the parent's own image before the exec."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *map(str, command)],
                                stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.DEVNULL, env=env)
        elapsed = time.perf_counter() - start
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(map(str, command))} ended with status {result.returncode}")
        return elapsed, int(report.read().split()[-1]) * 1024


def best(command, env, repeat):
    """The shortest time of several runs, and the largest peak memory."""
    runs = [run_once(command, env) for _ in range(repeat)]
    return min(t for t, _ in runs), max(m for _, m in runs)


def instructions(command, env):
    """The instructions that the whole process runs, counted by callgrind."""
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *map(str, command)],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            env=env, check=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    return int(found.group(1)) if found else None


class Bench:
    def __init__(self, options):
        self.binary = Path(options.binary)
        self.pages = Path(options.pages)
        self.quick = options.quick
        self.repeat = 1 if options.quick else 5
        self.scratch = Path(tempfile.mkdtemp(prefix="zorbel-bench-"))
        self.home = self.scratch / "home"
        self.home.mkdir()
        self.env = environment(self.home)
        self.rows = []
        self.callgrind = not options.quick and shutil.which("valgrind") is not None

    def dump(self, path, *extra):
        return [self.binary, "-dump", "-display_charset=utf-8", *extra, path]

    def page(self, relative):
        path = self.pages / relative
        return path if path.exists() else None

    # Real pages next to gzip.

    def real_page(self, label, relative, per_byte, gzip_factor):
        path = self.page(relative)
        if not path:
            self.rows.append(Row(label, "page not unpacked", "", None))
            return
        size = path.stat().st_size
        ours, memory = best(self.dump(path), self.env, self.repeat)
        gzip, _ = best(["gzip", "-6", "-c", path], self.env, self.repeat)
        factor = ours / gzip if gzip else float("inf")
        target = f"{gzip_factor:g} × gzip -6"
        self.rows.append(Row(f"{label}: time", f"{ours * 1000:.0f} ms, {factor:.2f} × gzip ({gzip * 1000:.0f} ms)",
                             target, factor <= gzip_factor))
        if self.callgrind:
            count = instructions(self.dump(path), self.env)
            if count:
                self.rows.append(Row(f"{label}: instructions", f"{count / size:.0f} a byte", f"{per_byte} a byte",
                                     count / size <= per_byte))
        # What the libraries take when they are only loaded is not the program's own.
        own = memory - self.baseline_memory()
        limit = 5 * MIB + 4 * size
        self.rows.append(Row(f"{label}: peak memory beyond the libraries", f"{own / MIB:.1f} MiB "
                             f"({memory / MIB:.1f} MiB in all)", f"{limit / MIB:.1f} MiB", own <= limit))

    # Large generated pages: memory for each byte of the page, and time next to gzip.

    def large_pages(self):
        sizes = (1, 4) if self.quick else (6, 24, 96)
        for megabytes in sizes:
            path = self.scratch / f"large-{megabytes}.html"
            write_large_page(path, megabytes * 1000 * 1000)
            size = path.stat().st_size
            label = f"generated page of {megabytes} MB"
            repeat = 1 if self.quick or megabytes > 24 else 3
            ours, memory = best(self.dump(path), self.env, repeat)
            gzip, _ = best(["gzip", "-6", "-c", path], self.env, repeat)
            factor = ours / gzip if gzip else float("inf")
            self.rows.append(Row(f"{label}, -dump: time", f"{ours * 1000:.0f} ms, {factor:.2f} × gzip "
                                 f"({gzip * 1000:.0f} ms)", "0.6 × gzip -6", factor <= 0.6))
            own = memory - self.baseline_memory()
            self.rows.append(Row(f"{label}, -dump: peak memory beyond the libraries",
                                 f"{own / MIB:.1f} MiB, {own / size:.2f} a byte", "2 a byte", own <= 2 * size))
            # On the screen with the shipped configuration, whose source cache keeps a copy in memory.
            script = self.scratch / "quit.txt"
            script.write_text("key q\nkey y\n")
            _, memory = best([self.binary, "-cfg", ROOT / "data" / "zorbel.cfg", "-cmd_script", script, path],
                             self.env, 1)
            own = memory - self.baseline_memory()
            self.rows.append(Row(f"{label}, on the screen: peak memory beyond the libraries",
                                 f"{own / MIB:.1f} MiB, {own / size:.2f} a byte", "3 a byte", own <= 3 * size))
            path.unlink()
        count = 10000 if self.quick else 100000
        path = self.scratch / "distinct-links.html"
        addresses = [f"https://example.org/docs/page{i}.html" for i in range(count)]
        path.write_text("<html><head><title>Links</title></head><body>\n"
                        + "".join(f'<a href="{a}">{i}</a>\n' for i, a in enumerate(addresses)) + "</body></html>\n")
        ours, memory = best(self.dump(path), self.env, 1 if self.quick else 3)
        own = memory - self.baseline_memory()
        each = (own - sum(map(len, addresses))) / count
        self.rows.append(Row(f"{count:,} distinct links, -dump: memory for each beyond its address",
                             f"{each:.0f} bytes ({own / MIB:.1f} MiB, {ours * 1000:.0f} ms)", "120 bytes",
                             each <= 120))

    # Start-up against a program that does nothing with the same libraries.

    def empty_program(self):
        source = self.scratch / "empty.cpp"
        source.write_text("int main() { return 0; }\n")
        output = self.scratch / "empty"
        libraries = []
        # The libraries that the program names, in its order: the loader searches them in that order for every
        # symbol, so the order counts.
        dynamic = subprocess.run(["readelf", "-d", self.binary], capture_output=True, text=True, check=True).stdout
        for name in re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", dynamic):
            if not name.startswith("libc."):
                libraries.append(":" + name)
        subprocess.run(["g++", "-O2", source, "-o", output, "-Wl,--no-as-needed",
                        *[f"-l{library}" for library in libraries]], check=True)
        return output

    def baseline_memory(self):
        if not hasattr(self, "_baseline"):
            self._baseline = run_once([self.empty()], self.env)[1]
        return self._baseline

    def empty(self):
        if not hasattr(self, "_empty"):
            self._empty = self.empty_program()
        return self._empty

    def startup(self):
        page = self.scratch / "one-line.html"
        page.write_text("<p>One line.</p>\n")
        empty = self.empty()
        count = 20 if self.quick else 200
        ours = min(sum(run_once(self.dump(page), self.env)[0] for _ in range(count)) for _ in range(3))
        theirs = min(sum(run_once([empty], self.env)[0] for _ in range(count)) for _ in range(3))
        factor = ours / theirs
        self.rows.append(Row("one-line page, shipped configuration",
                             f"{ours / count * 1000:.2f} ms, {factor:.2f} × an empty program", "1.3 ×",
                             factor <= 1.3))

    # Growth: four times the input may take at most five times as long.

    def shapes(self):
        def repeat(text, n):
            return "".join(text.format(i=i) for i in range(n))

        def html(body):
            return "<html><head><title>Shape</title></head><body>\n" + body + "\n</body></html>\n"

        return {
            "paragraphs": lambda n: html(repeat("<p>Paragraph {i} holds a few words of ordinary text.</p>\n", n)),
            "links": lambda n: html(repeat('<a href="page{i}.html">link {i}</a><br>\n', n)),
            "one link repeated": lambda n: html(repeat('<a href="same.html">the same</a>\n', n)),
            "fragments": lambda n: html(repeat('<a name="f{i}">here {i}</a> <a href="#f{i}">to {i}</a><br>\n', n)),
            "hidden links": lambda n: html("<p>text</p>" + repeat('<a href="hidden{i}.html"></a>\n', n)),
            "table rows": lambda n: html("<table>" + repeat("<tr><td>{i}</td><td>cell</td></tr>\n", n) + "</table>"),
            "small tables": lambda n: html(repeat("<table><tr><td>a{i}</td><td>b</td></tr></table>\n", n)),
            "options": lambda n: html("<form><select name=s>" + repeat("<option>option {i}\n", n) + "</select></form>"),
            "radio buttons": lambda n: html("<form>" + repeat('<input type=radio name=r value="{i}"> {i}\n', n)
                                            + "</form>"),
            "unclosed nesting": lambda n: html(repeat("<div><b>", n) + "deep"),
            "one huge attribute": lambda n: html('<a href="x" title="' + "x" * (40 * n) + '">a</a>'),
            "one huge script": lambda n: html("<script>" + "var a = 1; // a line of script\n" * n + "</script>"),
            "plain text": lambda n: repeat("Line {i} of plain text, with some words on it.\n", n),
        }

    def growth(self):
        small, large = (1000, 4000) if self.quick else (10000, 40000)
        for name, make in self.shapes().items():
            times = []
            for n in (small, large):
                path = self.scratch / f"{name.replace(' ', '-')}-{n}{'.txt' if name == 'plain text' else '.html'}"
                path.write_text(make(n))
                times.append(best(self.dump(path), self.env, self.repeat)[0])
            factor = times[1] / times[0]
            self.rows.append(Row(f"{name}: {small} → {large}", f"{times[0] * 1000:.0f} → {times[1] * 1000:.0f} ms, "
                                 f"{factor:.1f} ×", "5 ×", factor <= 5))
        times = []
        for n in (small, large):
            directory = self.scratch / f"directory-{n}"
            directory.mkdir()
            for i in range(n):
                (directory / f"file{i}.txt").touch()
            times.append(best(self.dump(directory), self.env, self.repeat)[0])
        factor = times[1] / times[0]
        self.rows.append(Row(f"a directory: {small} → {large} files", f"{times[0] * 1000:.0f} → "
                             f"{times[1] * 1000:.0f} ms, {factor:.1f} ×", "5 ×", factor <= 5))

    # A large source over a real web server, next to curl.

    def source(self, nginx):
        if not nginx:
            self.rows.append(Row("-source over HTTP next to curl", "no web server unpacked", "", None))
            return
        size = (64 if self.quick else 1024) * MIB
        # The server's workers run as another user, who must be able to reach the page: the scratch folder is made
        # for its owner alone.
        self.scratch.chmod(0o755)
        root = self.scratch / "www"
        root.mkdir()
        block = ("<p>" + "source text " * 80 + "</p>\n").encode()
        with open(root / "big.html", "wb") as out:
            chunk = block * (MIB // len(block) + 1)
            written = 0
            while written < size:
                part = chunk[:min(len(chunk), size - written)]
                out.write(part)
                written += len(part)
        port = free_port()
        conf = self.scratch / "nginx.conf"
        conf.write_text(f"""daemon off; pid {self.scratch}/nginx.pid; error_log {self.scratch}/error.log;
events {{}}
http {{ access_log off; sendfile on; types {{ text/html html; }}
  client_body_temp_path {self.scratch}/body; proxy_temp_path {self.scratch}/proxy;
  fastcgi_temp_path {self.scratch}/fastcgi; uwsgi_temp_path {self.scratch}/uwsgi; scgi_temp_path {self.scratch}/scgi;
  server {{ listen 127.0.0.1:{port}; root {root}; }} }}
""")
        server = subprocess.Popen([nginx, "-e", self.scratch / "error.log", "-c", conf, "-p", self.scratch],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for_port(port)
            address = f"http://127.0.0.1:{port}/big.html"
            ours, memory = best([self.binary, "-source", address], self.env, 1 if self.quick else 3)
            curl, _ = best(["curl", "-s", "-o", "/dev/null", address], self.env, 1 if self.quick else 3)
        finally:
            server.terminate()
            server.wait()
        factor = ours / curl
        self.rows.append(Row(f"-source of {size // MIB} MiB over HTTP", f"{ours:.2f} s, {factor:.2f} × curl, "
                             f"{memory / MIB:.1f} MiB", "1.5 × curl, constant memory",
                             factor <= 1.5 and memory < 64 * MIB))

    # The screen: the first page before the rest has arrived, and keys that cost the same at the end.

    def screen(self):
        page = self.page("nodejs/api/all.html")
        if not page:
            self.rows.append(Row("on the screen", "page not unpacked", "", None))
            return
        body = page.read_bytes()
        arrived = threading.Event()
        served = threading.Event()

        class Slow(BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[:64 * 1024])
                self.wfile.flush()
                # The rest waits until the first screen has been seen, or a few seconds.
                arrived.wait(10)
                self.wfile.write(body[64 * 1024:])
                served.set()

            def log_message(self, *arguments):
                pass

        server = ThreadingHTTPServer(("127.0.0.1", 0), Slow)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        address = f"http://127.0.0.1:{server.server_port}/all.html"
        text = first_screen_text(body)
        before_the_rest = []

        def shown():
            # Whether the rest of the page was still held back when the first screen appeared.
            before_the_rest.append(not served.is_set())
            arrived.set()

        try:
            seen = on_terminal([self.binary, address], self.env, text, shown)
        finally:
            arrived.set()
            server.shutdown()
        early = seen and before_the_rest == [True]
        self.rows.append(Row("5 MB page: first screen before the rest has loaded",
                             "yes" if early else ("after the whole page" if seen else "not seen"), "yes", early))
        self.keys_at_end(page)

    def keys_at_end(self, page):
        """Times a command script of many presses of a movement key near the start of the page and near its end.
        At the end the keys move backwards, since a key that cannot move only shows a message."""
        count = 200 if self.quick else 1000
        search = "".join(f"key {c}\n" for c in "/function") + "key ^J\n"
        cases = (("page down", "", "key Page Down\n", "key End\n", "key Page Up\n"),
                 ("link down", "", "key Down Arrow\n", "key End\n", "key Up Arrow\n"),
                 ("search next", search, "key n\n", "key End\n" + search, "key N\n"))
        for label, start, forwards, end, backwards in cases:
            times = []
            for script_text in (start + forwards * count, end + backwards * count, start, end):
                script = self.scratch / "keys.txt"
                script.write_text(script_text + "key q\nkey y\n")
                # The keys cost a fraction of the load: the best of a few runs keeps the load's noise out.
                times.append(best([self.binary, "-cmd_script", script, page], self.env, 1 if self.quick else 5)[0])
            # The load and the first move cost the same in both; what is left is what the keys cost.
            at_start = max(times[0] - times[2], 1e-3)
            at_end = max(times[1] - times[3], 1e-3)
            factor = at_end / at_start
            self.rows.append(Row(f"5 MB page: {count} × {label}, at the end / at the start",
                                 f"{at_end * 1000:.0f} / {at_start * 1000:.0f} ms, {factor:.2f} ×", "about 1 ×",
                                 factor <= 1.5))

    def table(self):
        width = max(len(row.work) for row in self.rows)
        measured = max(len(row.measured) for row in self.rows)
        target = max(len(row.target) for row in self.rows)
        lines = [f"| {'Work':<{width}} | {'Measured':<{measured}} | {'Must reach':<{target}} | Met |",
                 f"|{'-' * (width + 2)}|{'-' * (measured + 2)}|{'-' * (target + 2)}|-----|"]
        for row in self.rows:
            met = "—" if row.met is None else ("yes" if row.met else "no")
            lines.append(f"| {row.work:<{width}} | {row.measured:<{measured}} | {row.target:<{target}} | {met:<3} |")
        return "\n".join(lines)


def write_large_page(path, size):
    """A page of paragraphs of 30 words, each with a link of its own and a bold word, up to `size` bytes. The words
    come from a fixed vocabulary in a fixed pseudo-random order, so that every run makes the same page."""
    rng = random.Random(1)
    letters = "etaoinshrdlcumwfgypbvkjxqz"
    vocabulary = ["".join(rng.choice(letters[:20] if k else letters) for k in range(rng.randint(2, 9)))
                  for _ in range(5000)]
    with open(path, "w") as out:
        written = out.write("<html><head><title>Generated</title></head><body>\n")
        i = 0
        while written < size:
            words = [rng.choice(vocabulary) for _ in range(30)]
            words[5] = f'<a href="/part{i // 1000}/page{i}.html">{words[5]}</a>'
            words[17] = f"<b>{words[17]}</b>"
            written += out.write("<p>" + " ".join(words) + "</p>\n")
            i += 1
        out.write("</body></html>\n")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"nothing listens on port {port}")


def first_screen_text(body):
    """A few words that the first screen of the page shows: the text of its first heading."""
    found = re.search(rb"<h1[^>]*>(.*?)</h1>", body, re.S)
    words = re.sub(rb"<[^>]+>", b"", found.group(1) if found else b"").split()
    return b" ".join(words[:2]).decode("utf-8", "replace") or "Node"


def on_terminal(command, env, text, seen, seconds=20):
    """Runs the program on a pseudo-terminal until the text appears on it; calls `seen` then, and quits it."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(str(command[0]), [str(c) for c in command], env | {"COLUMNS": "80", "LINES": "24"})
    output = b""
    deadline = time.monotonic() + seconds
    found = False
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                try:
                    output += os.read(fd, 65536)
                except OSError:
                    break
            if text.encode() in re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b" ", output).replace(b"  ", b" "):
                found = True
                seen()
                break
    finally:
        os.write(fd, b"qy")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                break
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                try:
                    os.read(fd, 65536)
                except OSError:
                    pass
        else:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
        os.close(fd)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--pages", required=True, help="the folder where the documentation packages are unpacked")
    parser.add_argument("--nginx", help="a web server binary for the -source row")
    parser.add_argument("--quick", action="store_true", help="small sizes and one run each: checks that all runs")
    options = parser.parse_args()
    bench = Bench(options)
    try:
        bench.real_page("nodejs-doc all.html", "nodejs/api/all.html", 100, 1.0)
        bench.real_page("python-django-doc querysets.html",
                        "python-django-doc/html/ref/models/querysets.html", 100, 1.0)
        bench.real_page("cmake-doc genindex.html", "cmake-data/html/genindex.html", 200, 2.5)
        bench.large_pages()
        bench.startup()
        bench.growth()
        bench.source(options.nginx)
        bench.screen()
    finally:
        shutil.rmtree(bench.scratch, ignore_errors=True)
    print(bench.table())


if __name__ == "__main__":
    sys.exit(main())
