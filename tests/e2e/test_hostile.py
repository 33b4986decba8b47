"""What strangers' pages and a hostile machine do to the program: it answers with its own messages and never crashes
or loses a file."""
import gzip
import http.server
import os
import resource
import signal
import socketserver
import subprocess
import termios
import threading

import pytest

from conftest import TIMEOUT
from test_browsing import loaded, quit_program, site, terminal  # noqa: F401 (fixtures)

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


# A packed page, and bodies sent only in part: the type, the packing and what comes of a body that announces more.
PACKED_PAGE = gzip.compress(b"".join(b"<p>Paragraph %d of a packed page.\n" % n for n in range(2000)))
SENT_IN_PART = {
    "/short-binary": ("application/octet-stream", None, b"BIN" * 2000),
    "/short-packed": ("text/html", "gzip", PACKED_PAGE[:len(PACKED_PAGE) // 2]),
    "/short-packed-binary": ("application/octet-stream", "gzip", PACKED_PAGE[:len(PACKED_PAGE) // 2]),
}


class Hostile(http.server.BaseHTTPRequestHandler):
    """Header lines without end, one header line without end, or a body shorter than announced."""

    def do_GET(self):
        if self.path in SENT_IN_PART:
            kind, packing, body = SENT_IN_PART[self.path]
            self.wfile.write(f"HTTP/1.0 200 OK\r\nContent-Type: {kind}\r\nContent-Length: {len(body) * 2}\r\n"
                             .encode() + (f"Content-Encoding: {packing}\r\n".encode() if packing else b"")
                             + b"\r\n" + body)
            return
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


# Server text that would set the terminal's title, wipe its screen and scrollback, leave a false red prompt and then
# do the same through C1 controls, as UTF-8 characters and as raw bytes.
HOSTILE = b"\x1b]0;owned\x07\x1b[2J\x1b[3J\x1b[31mPassword: \xc2\x9b2J\xc2\x9d0;t\x07\x9b3J\x7f"
# How the messages show it.
HOSTILE_SHOWN = r"^[]0;owned^G^[[2J^[[3J^[[31mPassword: \x9B2J\x9D0;t^G\x9B3J^?"


class HostileServer(socketserver.StreamRequestHandler):
    """Puts the hostile text where each kind of page or message takes it from."""

    ANSWERS = {
        "/status": b"HTTP/1.0 500 " + HOSTILE + b"\r\nContent-Type: text/html\r\n\r\n",
        "/redirect": b"HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd" + HOSTILE + b"\r\n\r\n",
        "/transparent": b"HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=x-transparent\r\n\r\nA" + HOSTILE + b"B\n",
        "/form": b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<form><input value='v" + HOSTILE + b"'><select>"
                 b"<option>o" + HOSTILE + b"</select><textarea>t" + HOSTILE + b"</textarea></form>",
        "/binary": b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\nBIN" + HOSTILE,
    }

    def handle(self):
        request = self.rfile.readline().split()
        while self.rfile.readline() not in (b"\r\n", b"\n", b""):
            pass
        self.wfile.write(self.ANSWERS[request[1].decode()])


@pytest.fixture
def hostile():
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), HostileServer)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    yield f"http://127.0.0.1:{server.server_address[1]}"
    server.shutdown()
    server.server_close()


def controls(data, c1=True):
    """The control characters in bytes meant for a terminal: C0 but TAB and LF, DEL, and unless `c1` is false (for a
    CJK display, whose pairs use those bytes) C1 as UTF-8 characters or as raw bytes."""
    if not c1:
        return [byte for byte in data if byte < 0x20 and byte not in b"\t\n"]
    text = data.decode("utf-8", errors="surrogateescape")
    return [c for c in text if (ord(c) < 0x20 and c not in "\t\n") or 0x7F <= ord(c) < 0xA0
            or 0xDC80 <= ord(c) < 0xDCA0]


def batch(binary, environment, home, *arguments):
    return subprocess.run([binary, *arguments], capture_output=True, env=environment, cwd=home,
                          stdin=subprocess.DEVNULL, timeout=TIMEOUT)


@pytest.mark.parametrize("path, message", [
    ("/status", "Alert!: HTTP/1.0 500 " + HOSTILE_SHOWN),
    ("/redirect", "Illegal URL: file:///etc/passwd" + HOSTILE_SHOWN),
], ids=["status", "redirect"])
@pytest.mark.parametrize("charset", ["utf-8", "iso-8859-1"])
def test_server_text_in_messages_reaches_standard_error_with_its_controls_shown(binary, environment, home, hostile,
                                                                                 path, message, charset):
    result = batch(binary, environment, home, "-stderr", "-display_charset=" + charset, "-dump", hostile + path)
    assert result.returncode == 1
    if charset == "utf-8":
        assert message in result.stderr.decode(), result.stderr
    assert controls(result.stderr) == [] and controls(result.stdout) == [], result.stderr


@pytest.mark.parametrize("path, charset", [
    ("/transparent", "iso-8859-1"),
    ("/transparent", "utf-8"),
    ("/form", "euc-jp"),
    ("/form", "shift_jis"),
])
def test_no_control_of_a_page_reaches_its_dump(binary, environment, home, hostile, path, charset):
    result = batch(binary, environment, home, "-display_charset=" + charset, "-dump", hostile + path)
    assert result.returncode == 0, result.stderr
    assert controls(result.stdout, c1=charset in ("utf-8", "iso-8859-1")) == [], result.stdout
    assert b"Password: " in result.stdout


def test_a_directory_listing_shows_no_control_of_a_file_name(binary, environment, home, tmp_path):
    folder = tmp_path / "listed"
    folder.mkdir()
    (folder / os.fsdecode(b"name\xc2\x9b2J\x7f\x9d0;x")).write_text("")
    result = batch(binary, environment, home, "-display_charset=utf-8", "-dump", folder)
    assert b"name" in result.stdout
    assert controls(result.stdout) == [], result.stdout


def written_to(term):
    """Everything that the program on the terminal writes from now until it ends, and its status."""
    written = bytearray()
    feed = term.stream.feed
    term.stream.feed = lambda data: (written.extend(data), feed(data))
    status = term.wait_exit()
    for _ in range(100):  # what it wrote last, until the terminal says it is closed
        if not term.pump(0.1):
            break
    return bytes(written), status


def test_a_binary_body_is_dumped_to_a_file_but_not_to_a_terminal(binary, environment, home, terminal, hostile):
    written, status = written_to(terminal("-dump", hostile + "/binary"))
    assert status == 1
    assert (b"zorbel: " + (hostile + "/binary").encode() + b" (application/octet-stream) is not text and was not "
            b"written to the terminal; redirect standard output to keep it.\r\n") == written
    # Redirected, or asked for as the source, it comes byte for byte.
    result = batch(binary, environment, home, "-dump", hostile + "/binary")
    assert (result.returncode, result.stdout, result.stderr) == (0, b"BIN" + HOSTILE, b"")
    written, status = written_to(terminal("-source", hostile + "/binary"))
    assert (status, written) == (0, b"BIN" + HOSTILE)


def test_the_messages_shown_before_a_failed_start_reach_the_terminal_with_their_controls_shown(terminal, hostile):
    drawn, status = written_to(terminal(hostile + "/redirect"))
    assert status == 1
    # The screen's own sequences come before it is shut; what follows is the report alone.
    shut = drawn.rfind(b"\x1b[?1049l")
    report = drawn[drawn.index(b"\n", shut) + 1:]
    assert b"Illegal URL: file:///etc/passwd" + HOSTILE_SHOWN.encode() in report
    assert controls(report.replace(b"\r\n", b"\n")) == [], bytes(report)
    assert b"owned\x07" not in drawn and b"\x1b[3J" not in drawn and b"\x9b" not in drawn


@pytest.fixture
def cut_short():
    yield from endless_server(Hostile)


@pytest.mark.parametrize("path", ["/lines", "/line"])
def test_header_lines_without_end_fail_the_load(run, cut_short, path):
    result = run("-stderr", "-dump", cut_short + path)
    assert result.returncode == 1
    assert "The server sent too many header lines; the response is refused." in result.stderr
    assert "Can't access startfile" in result.stderr


def test_a_page_cut_short_fails_the_dump_and_says_so(run, cut_short):
    result = run("-dump", cut_short + "/short")
    assert result.returncode == 1
    assert "Only the start of the page." in result.stdout
    assert result.stderr == f"zorbel: the page is incomplete: {cut_short}/short\n"


@pytest.mark.parametrize("option, path, written", [
    ("-source", "/short", b"<p>Only the start of the page.\n"),
    ("-dump", "/short-binary", SENT_IN_PART["/short-binary"][2]),
    ("-source", "/short-binary", SENT_IN_PART["/short-binary"][2]),
    # What the unpacking program makes of half a packed body is its own affair.
    ("-dump", "/short-packed", None),
    ("-source", "/short-packed", None),
    ("-dump", "/short-packed-binary", SENT_IN_PART["/short-packed-binary"][2]),
], ids=["page-source", "binary-dump", "binary-source", "packed-dump", "packed-source", "packed-binary-dump"])
def test_a_document_cut_short_fails_the_batch_run_and_says_so(binary, environment, home, cut_short, option, path,
                                                               written):
    """Whatever writes the document, the source, a body that is not text or one that must be unpacked."""
    result = batch(binary, environment, home, option, cut_short + path)
    assert result.returncode == 1, result.stderr
    if written is not None:
        assert result.stdout == written
    assert result.stderr.decode().endswith(f"zorbel: the page is incomplete: {cut_short}{path}\n"), result.stderr


# A body of about 1 MB that unpacks to somewhat more than the 1 GiB that a packed body may unpack to: a start that
# shows, then gzip members of 1 MiB of zeros, which the unpacking program joins into one document.
UNPACKED_LIMIT = 1 << 30
BOMB = gzip.compress(b"<p>Start of the bomb.\n") + gzip.compress(bytes(1 << 20), 9) * 1030


# A small page, and a gzip header followed by what no program can unpack.
PACKED = {"/small": gzip.compress(b"A small packed page.\n"), "/broken": b"\x1f\x8b\x08\x00" + b"not packed at all" * 4}


class Bomb(http.server.BaseHTTPRequestHandler):
    """A page sent gzipped that unpacks to more than any page should, or one of the packed pages above."""

    def do_GET(self):
        body = PACKED.get(self.path, BOMB)
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass

    def log_message(self, *arguments):
        pass


@pytest.fixture
def bomb():
    yield from endless_server(Bomb)


def test_a_packed_page_stops_at_the_limit_and_fails_the_dump(binary, run, bomb):
    if sanitized(binary):
        # Laying out the 1 GiB takes the sanitized build most of a minute; the source test below unpacks it there.
        pytest.skip("the sanitized build lays out a gigabyte too slowly")
    result = run("-dump", bomb + "/page", timeout=120)
    assert result.returncode == 1
    assert "Start of the bomb." in result.stdout
    assert result.stderr == f"zorbel: the page is incomplete: {bomb}/page\n"
    # Neither the unpacked file nor the page holds more than the limit in memory.
    assert resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss < 300 << 10


def test_the_source_of_a_packed_page_stops_at_the_limit(binary, environment, home, bomb):
    program = subprocess.Popen([binary, "-source", bomb + "/page"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, env=environment, cwd=home)
    start, size = b"", 0
    while block := program.stdout.read(1 << 20):
        start = start or block[:100]
        size += len(block)
    errors = program.stderr.read().decode()
    assert program.wait(timeout=120) == 1
    assert start.startswith(b"<p>Start of the bomb.\n")
    assert size == UNPACKED_LIMIT
    assert errors == f"zorbel: the page is incomplete: {bomb}/page\n"


def files_in(directory):
    return [os.path.join(folder, name) for folder, _, names in os.walk(directory) for name in names]


def test_a_signal_that_ends_the_run_during_an_unpack_leaves_no_file(binary, environment, home, bomb):
    program = subprocess.Popen([binary, "-dump", bomb + "/page"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL, env=environment, cwd=home)
    temporary = environment["TMPDIR"]
    try:
        # The unpacking has begun once a file other than the packed one is growing.
        for _ in range(600):
            if any(not name.endswith(".gz") and os.path.getsize(name) > 0 for name in files_in(temporary)):
                break
            assert program.poll() is None
            threading.Event().wait(0.05)
        program.send_signal(signal.SIGTERM)
        assert program.wait(timeout=TIMEOUT) == 1
    finally:
        program.kill()
    assert files_in(temporary) == []


def test_a_failed_unpack_leaves_nothing_of_the_program_on_the_screen(terminal, bomb):
    term = terminal(bomb + "/small")
    term.wait_text("A small packed page.")
    loaded(term)
    term.send("g")
    term.wait_text("URL to open:")
    term.send(bomb + "/broken\r")
    term.wait_text("Error uncompressing temporary file!")
    screen = term.text()
    # The unpacking program's complaint and its command, with the temporary file's name, are gone.
    assert "gzip" not in screen and "TMP" not in screen, screen
