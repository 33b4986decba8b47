"""A signal to end the program, sent while it waits for a server, a key or another program, or while it works on a big
page: it ends soon, with the status and the message of that signal, and leaves the terminal as it found it."""
import os
import random
import signal
import socket
import subprocess
import termios
import threading
import time

import pytest

from test_browsing import ready, terminal  # noqa: F401  (the fixture)
from test_local_files import answer, choose

# How long the program may take to end once signalled: far less than a wait that the signal failed to end.
PROMPT = 10


class SlowServer:
    """Takes one connection on the loopback address and answers it in steps that the test releases: after the request
    nothing, then the headers and a part of the body, then nothing more until the test ends."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.listener.settimeout(30)
        self.address = f"http://127.0.0.1:{self.listener.getsockname()[1]}/"
        self.requested = threading.Event()
        self.answer = threading.Event()
        self.answered = threading.Event()
        self.done = threading.Event()
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        try:
            connection, _ = self.listener.accept()
        except OSError:
            return
        with connection:
            request = b""
            while b"\r\n\r\n" not in request:
                request += connection.recv(4096)
            self.requested.set()
            self.answer.wait(30)
            connection.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<title>Slow</title><p>First part"
                               + b" of the page." * 2000)
            self.answered.set()
            self.done.wait(30)

    def close(self):
        self.done.set()
        self.listener.close()


@pytest.fixture
def slow_server():
    server = SlowServer()
    yield server
    server.close()


def wait_until(server, moment):
    """Waits for the moment of the transfer at which the test signals."""
    if moment == "answer awaited":
        assert server.requested.wait(30), "no request came"
    else:
        assert server.requested.wait(30), "no request came"
        server.answer.set()
        assert server.answered.wait(30)
        time.sleep(0.3)


@pytest.mark.parametrize("moment", ["answer awaited", "body awaited"])
def test_a_batch_run_signalled_during_a_transfer_ends_at_once_and_fails(binary, environment, home, slow_server,
                                                                         moment):
    process = subprocess.Popen([str(binary), "-dump", slow_server.address], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, env=environment, cwd=home)
    wait_until(slow_server, moment)
    process.send_signal(signal.SIGTERM)
    stdout, _ = process.communicate(timeout=PROMPT)
    assert process.returncode == 1
    assert stdout.endswith(b"\n\nExiting via interrupt: 15\n\n")


def ended_and_restored(term, drawn):
    """The program ended with success on the signal and put the terminal back as it was."""
    assert term.wait_exit(timeout=PROMPT) == 0
    for _ in range(100):  # what the program wrote last, until the terminal says it is closed
        if not term.pump(0.1):
            break
    assert b"Exiting via interrupt: 15" in drawn
    assert drawn.rfind(b"\x1b[?1049l") > drawn.rfind(b"\x1b[?1049h"), "the screen the program found is back"
    modes = termios.tcgetattr(term.fd)[3]
    assert modes & termios.ECHO and modes & termios.ICANON, "the terminal echoes and edits lines again"


def recorded(term):
    drawn = bytearray()
    feed = term.stream.feed
    term.stream.feed = lambda data: (drawn.extend(data), feed(data))
    return drawn


@pytest.mark.parametrize("moment", ["answer awaited", "body awaited"])
def test_browsing_signalled_during_a_transfer_ends_at_once(terminal, slow_server, moment):
    term = terminal(slow_server.address)
    drawn = recorded(term)
    wait_until(slow_server, moment)
    os.kill(term.pid, signal.SIGTERM)
    ended_and_restored(term, drawn)


def signalled_once_started(term, drawn, started):
    """Signals once the program that the browser started has made the file `started`; the browser ends at once."""
    end = time.monotonic() + 20
    while not started.exists() and time.monotonic() < end:
        term.pump(0.1)
    assert started.exists(), "the other program did not start"
    os.kill(term.pid, signal.SIGTERM)
    ended_and_restored(term, drawn)


def test_browsing_signalled_while_another_program_runs_ends_at_once(terminal, tmp_path, stub):
    page = tmp_path / "area.html"
    page.write_text("<title>Area</title><form><textarea name=t rows=2 cols=30>first line</textarea></form>")
    started = tmp_path / "started"
    editor = stub("editor.sh", f"touch {started}\nexec sleep 60\n")
    term = terminal(f"-editor={editor}", page)
    drawn = recorded(term)
    term.wait_text("(Textarea) Enter text.")
    term.send("\x18e")
    signalled_once_started(term, drawn, started)


def test_a_batch_run_signalled_again_and_again_on_a_big_page_always_ends(binary, environment, home, tmp_path):
    """The signal comes at any moment of the parse and the layout, in an allocation as likely as not: the program
    ends every time, with the status of an interrupted batch run."""
    page = tmp_path / "big.html"
    paragraph = "<p>Some <b>words</b> of text and <a href=x{0}.html>link {0}</a> among them.\n"
    page.write_text("<title>Big</title>" + "".join(paragraph.format(n) for n in range(100000)))
    arguments = [str(binary), "-dump", str(page)]

    def timed():
        began = time.monotonic()
        subprocess.run(arguments, capture_output=True, env=environment, cwd=home, timeout=120, check=True)
        return time.monotonic() - began

    # The signal comes well after the start and well before the end of a run.
    whole = min(timed(), timed())
    chooser = random.Random(15)
    for _ in range(12):
        process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   stdin=subprocess.DEVNULL, env=environment, cwd=home)
        time.sleep(chooser.uniform(0.15, 0.5) * whole)
        process.send_signal(signal.SIGTERM)
        try:
            output, errors = process.communicate(timeout=PROMPT + whole)
        except subprocess.TimeoutExpired:
            process.kill()
            pytest.fail("the program did not end on the signal")
        # A run that a busy machine let finish first ends as usual, with the whole page written.
        finished = process.returncode == 0 and b"link 99999" in output
        assert finished or process.returncode == 1, errors.decode(errors="replace")
        assert finished or output.endswith(b"\n\nExiting via interrupt: 15\n\n")


@pytest.mark.parametrize("target, words", [("the screen", 1), ("a command", 1), ("a command", 100000)])
def test_browsing_signalled_while_printing_ends_at_once(terminal, tmp_path, target, words):
    """The page printed to the screen waits for Return with the screen stopped; a command may take its time, and one
    that reads nothing leaves a long page unwritten."""
    page = tmp_path / "page.html"
    page.write_text("<title>Printed</title><h1>Heading</h1><p>Some words to print." + " more" * words)
    started = tmp_path / "started"
    term = terminal(page)
    drawn = recorded(term)
    term.wait_text("Heading")
    if words > 1:
        term.wait_text("press space for next page")
    else:
        ready(term)
    term.send("p")
    term.wait_text("Printing Options")
    ready(term)
    if target == "the screen":
        choose(term, "Print to the screen")
        term.wait_text("Press <return> to begin:")
        term.send("\r")
        term.wait_text("Press <return> to finish:")
        os.kill(term.pid, signal.SIGTERM)
        ended_and_restored(term, drawn)
    else:
        term.send("\r")
        answer(term, "Enter a filename:", f"|touch {started}; exec sleep 60")
        signalled_once_started(term, drawn, started)


def test_browsing_signalled_while_a_command_script_plays_ends_at_once(terminal, tmp_path):
    """The keys of a long script come without a wait for the terminal."""
    page = tmp_path / "long.html"
    page.write_text("<title>Long</title>" + "".join(f"<p>line {n}\n" for n in range(200)))
    script = tmp_path / "keys"
    script.write_text("key Down Arrow\nkey Up Arrow\n" * 100000)
    term = terminal(f"-cmd_script={script}", page)
    drawn = recorded(term)
    term.wait_text("line 1")
    os.kill(term.pid, signal.SIGTERM)
    ended_and_restored(term, drawn)
