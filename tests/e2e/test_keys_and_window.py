"""Control-C and a new window size on a real terminal, while a page arrives slowly from a loopback server and while
the program waits for a key or for an answer."""
import os
import threading
import time

import pytest

from loopback import QuietHandler, serving
from test_browsing import quit_program, ready, terminal  # noqa: F401  (the fixture)
from test_ending_signals import recorded, slow_server, wait_until  # noqa: F401  (the fixture)
from test_terminal import screen  # noqa: F401  (the fixture)

CONTROL_C = "\x03"


def test_control_c_during_a_transfer_interrupts_it_and_keeps_the_partial_page(terminal, slow_server):
    term = terminal(slow_server.address)
    wait_until(slow_server, "body awaited")
    term.wait_text("First part of the page.")
    drawn = recorded(term)
    term.send(CONTROL_C)
    # The message stands only for its pause before the page's status line is drawn over it, perhaps within one read
    # of the terminal: it is looked for in what was written.
    term.wait_for(lambda _: b"Data transfer interrupted." in drawn, "the interruption's message")
    # The program goes on with what came, and the key did not end it.
    term.wait_text("-- press space for next page --")
    assert os.waitpid(term.pid, os.WNOHANG) == (0, 0)
    assert "First part of the page." in term.text()
    quit_program(term)


def test_control_c_still_stops_a_traversal_which_reads_no_keys(terminal, slow_server):
    term = terminal("-traversal", slow_server.address)
    wait_until(slow_server, "body awaited")
    term.wait_text("First part of the page.")
    term.send(CONTROL_C)
    assert term.wait_exit() == 0
    term.wait_text("Exiting via interrupt: 2")


def test_control_c_cancels_a_prompt_and_a_question_and_asks_to_quit_at_the_key_prompt(terminal, tmp_path):
    page = tmp_path / "page.html"
    page.write_text("<title>Keys</title><h1>Control keys</h1><p>A <a href=other.html>link</a>.")
    term = terminal(page)
    ready(term)
    term.send("g")
    term.wait_text("URL to open:")
    term.send("typed" + CONTROL_C)
    term.wait_text("Cancelled!!!")
    # Control-C at the quit question declines it; at the key prompt it asks the question.
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send(CONTROL_C)
    term.wait_for(lambda text: "Are you sure" not in text, "the question answered")
    term.send(CONTROL_C)
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    assert term.wait_exit() == 0
    assert "Exiting via interrupt" not in term.text()


class Trickling(QuietHandler):
    """A page whose paragraphs come one every tenth of a second, for half a minute or until the client goes."""

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        try:
            self.wfile.write(b"<title>Trickle</title><h1>Trickling page</h1>\n")
            for n in range(300):
                self.wfile.write(b"<p>Paragraph %d of the trickling page.\n" % n)
                self.wfile.flush()
                time.sleep(0.1)
        except OSError:
            pass


@pytest.fixture
def trickling():
    with serving(Trickling) as base:
        yield base + "/"


@pytest.mark.parametrize("columns, rows", [(60, 16), (100, 34)])
def test_a_new_window_size_during_a_transfer_is_drawn_at_the_next_partial_display(screen, trickling, columns, rows):
    term = screen(trickling)
    term.wait_text("Paragraph 8 of")
    term.wait_text("Read ")
    term.resize(columns, rows)
    status_row = rows - 3  # two novice help lines stand below the status line

    def drawn_for_new_size(_):
        title = term.row(0)
        return (title.rstrip().endswith("→") and "Trickle" in title and len(title.rstrip()) == columns
                and term.row(status_row).startswith("Read "))

    term.wait_for(drawn_for_new_size, "the title and the status line at the new size")
    # The page fills the rows between, and the transfer's messages stand on the status line alone.
    assert "Trickling page" in term.row(1)
    for y in range(rows):
        if y != status_row:
            assert "Read " not in term.row(y) and "bytes/sec" not in term.row(y), term.text()
    assert "Paragraph 0 of" in term.text()


def test_the_terminal_gets_its_interrupt_key_back_after_a_scripted_run_that_drew_elsewhere(binary, environment, home,
                                                                                          tmp_path):
    """Keys from a command script, the screen sent to a file: the terminal on standard input is left as it was."""
    import subprocess
    import termios

    page = tmp_path / "page.html"
    page.write_text("<title>Scripted</title><p>A page.")
    script = tmp_path / "keys"
    script.write_text("key q\nkey y\n")
    leader, follower = os.openpty()
    try:
        before = termios.tcgetattr(follower)
        with open(tmp_path / "screen", "wb") as screen_file:
            result = subprocess.run([str(binary), f"-cmd_script={script}", str(page)], stdin=follower,
                                    stdout=screen_file, stderr=subprocess.STDOUT, env=environment, cwd=home,
                                    timeout=30)
        assert result.returncode == 0
        after = termios.tcgetattr(follower)
        assert after[6][termios.VINTR] == before[6][termios.VINTR]
    finally:
        os.close(leader)
        os.close(follower)
