"""What strangers' pages and a hostile machine do to the program: it answers with its own messages and never crashes
or loses a file."""
import http.server
import os
import resource
import signal
import subprocess
import termios
import threading

import pytest

from conftest import TIMEOUT
from test_browsing import quit_program, site, terminal  # noqa: F401 (fixtures)

# A unit of each kind of page, repeated for ever: paragraphs go to the text model's pool, table cells to the layout.
UNITS = {"/text": b"<p>Some words of text on a long page, and more of them.\n",
         "/table": b"<tr><td>cell</td><td>more text in a cell</td></tr>\n"}
# What the dump shows of each unit.
SHOWN = {"/text": b"Some words of text", "/table": b"more text in a cell"}


class Endless(http.server.BaseHTTPRequestHandler):
    """Sends a page that never ends, until the program hangs up."""

    def do_GET(self):
        unit = UNITS[self.path]
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        block = unit * (65536 // len(unit))
        try:
            self.wfile.write(b"<html><body><table>\n" if self.path == "/table" else b"<html><body>\n")
            while True:
                self.wfile.write(block)
        except OSError:
            pass

    def log_message(self, *arguments):
        pass


def endless_server(handler):
    """For a fixture to yield from: the base address of a server whose answers may never end."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    yield f"http://127.0.0.1:{server.server_address[1]}"
    server.shutdown()


@pytest.fixture
def endless():
    yield from endless_server(Endless)


def sanitized(binary):
    """The address sanitizer reserves far more address space than any limit here allows."""
    with open(binary, "rb") as program:
        return b"__asan_init" in program.read()


@pytest.mark.parametrize("path", ["/text", "/table"])
def test_a_page_larger_than_memory_gives_the_out_of_memory_messages(binary, environment, home, endless, path):
    if sanitized(binary):
        pytest.skip("the sanitized build cannot run with its address space limited")

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (100 << 20, 100 << 20))

    result = subprocess.run([binary, "-stderr", "-dump", endless + path], capture_output=True, env=environment,
                            cwd=home, stdin=subprocess.DEVNULL, timeout=TIMEOUT, preexec_fn=limit)
    errors = result.stderr.decode(errors="replace")
    # The text model gives up older pages and then the transfer; what no pool serves ends the program, which says so.
    # Which comes first depends on where the heap runs out, so either may end a page of either kind.
    assert result.returncode in (1, 255), f"status {result.returncode}\nstandard error: {errors}"
    assert "Fatal error" not in errors
    if result.returncode == 1:
        # A page cut short is no success, and the run says so.
        assert "zorbel: the page is incomplete: " + endless + path in errors
        # With room for two more pool pages the transfer is stopped; with less, the display is given up first.
        assert ("Alert!: Memory exhausted, will interrupt transfer!" in errors
                or "Alert!: Memory exhausted, display interrupted!" in errors), errors
        assert SHOWN[path] in result.stdout
    else:
        assert "Memory exhausted!  Aborting..." in errors
        assert b"Memory exhausted!  Program aborted!" in result.stdout


@pytest.mark.parametrize("end", [None, signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGSEGV, signal.SIGABRT])
def test_every_way_out_restores_the_terminal_and_removes_the_temporary_files(terminal, site, environment, end):
    """Quitting, a signal to end, and a fatal fault (a fortified call or the stack protector aborts) all leave the
    terminal as it was found, and nothing in the temporary directory."""
    term = terminal(site / "a.html")
    drawn = bytearray()
    feed = term.stream.feed
    term.stream.feed = lambda data: (drawn.extend(data), feed(data))
    term.wait_text("Alpha")
    term.send("\x7f")
    term.wait_text("History Page")
    temporary = environment["TMPDIR"]
    assert any(files for _, _, files in os.walk(temporary)), "the history page is a temporary file"
    if end is None:
        quit_program(term)
    else:
        os.kill(term.pid, end)
        term.wait_exit()
    for _ in range(100):  # what the program wrote last, until the terminal says it is closed
        if not term.pump(0.1):
            break
    assert not any(files for _, _, files in os.walk(temporary)), os.listdir(temporary)
    assert drawn.rfind(b"\x1b[?1049l") > drawn.rfind(b"\x1b[?1049h"), "the screen the program found is back"
    modes = termios.tcgetattr(term.fd)[3]
    assert modes & termios.ECHO and modes & termios.ICANON, "the terminal echoes and edits lines again"


class Hostile(http.server.BaseHTTPRequestHandler):
    """Header lines without end, one header line without end, or a body shorter than announced."""

    def do_GET(self):
        self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n")
        try:
            if self.path == "/short":
                self.wfile.write(b"Content-Length: 100000\r\n\r\n<p>Only the start of the page.\n")
                return
            if self.path == "/lines":
                while True:
                    self.wfile.write(b"X-Filler: more and more header lines\r\n" * 1000)
            self.wfile.write(b"X-Filler: ")
            while True:
                self.wfile.write(b"a" * 65536)
        except OSError:
            pass

    def log_message(self, *arguments):
        pass


@pytest.fixture
def hostile():
    yield from endless_server(Hostile)


@pytest.mark.parametrize("path", ["/lines", "/line"])
def test_header_lines_without_end_fail_the_load(run, hostile, path):
    result = run("-stderr", "-dump", hostile + path)
    assert result.returncode == 1
    assert "The server sent too many header lines; the response is refused." in result.stderr
    assert "Can't access startfile" in result.stderr


def test_a_page_cut_short_fails_the_dump_and_says_so(run, hostile):
    result = run("-dump", hostile + "/short")
    assert result.returncode == 1
    assert "Only the start of the page." in result.stdout
    assert result.stderr == f"zorbel: the page is incomplete: {hostile}/short\n"
