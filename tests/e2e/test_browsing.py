"""Browsing on a terminal: the program runs in a pseudo-terminal whose output an emulator turns back into a screen."""
import os
import pty
import re
import select
import signal
import time

import pyte
import pytest

COLUMNS, ROWS = 100, 30


class Emulator(pyte.Screen):
    """The emulator's screen, which also scrolls its region by a count of lines, as the terminal the program is told
    of can (SU and SD)."""

    def scroll_up(self, count=1):
        top, bottom = self.margins or pyte.screens.Margins(0, self.lines - 1)
        for y in range(top, bottom + 1):
            self._take_line(y, y + max(count, 1), top, bottom)

    def scroll_down(self, count=1):
        top, bottom = self.margins or pyte.screens.Margins(0, self.lines - 1)
        for y in range(bottom, top - 1, -1):
            self._take_line(y, y - max(count, 1), top, bottom)

    def _take_line(self, y, source, top, bottom):
        if top <= source <= bottom:
            self.buffer[y] = self.buffer[source]
        else:
            self.buffer.pop(y, None)
        self.dirty.add(y)


class EmulatorStream(pyte.ByteStream):
    csi = {**pyte.ByteStream.csi, "S": "scroll_up", "T": "scroll_down"}


class Terminal:
    """The program on a pseudo-terminal of its own, and the screen it drew."""

    def __init__(self, binary, arguments, environment, cwd):
        self.screen = Emulator(COLUMNS, ROWS)
        self.stream = EmulatorStream(self.screen)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execve(str(binary), [str(binary), *map(str, arguments)],
                      environment | {"COLUMNS": str(COLUMNS), "LINES": str(ROWS)})
        self.status = None

    def text(self):
        return "\n".join(self.screen.display)

    def pump(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            return False
        self.received(data)
        return True

    def received(self, data):
        """Takes bytes that the program wrote."""
        self.stream.feed(data)

    def wait_for(self, predicate, what, timeout=20):
        """Reads the screen until `predicate(text)` holds; fails with the screen after `timeout` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if predicate(self.text()):
                return
            if not self.pump(0.1):
                break
        assert predicate(self.text()), f"waiting for {what}; the screen:\n{self.text()}"

    def wait_text(self, text, timeout=20):
        self.wait_for(lambda screen: text in screen, repr(text), timeout)

    def send(self, keys):
        os.write(self.fd, keys.encode() if isinstance(keys, str) else keys)

    def answer(self, *questions):
        """For each question, a (prompt, text) pair or a bare prompt for an empty answer: waits for the prompt and
        types the text and Return."""
        for question in questions:
            prompt, text = (question, "") if isinstance(question, str) else question
            self.wait_text(prompt)
            self.send(text + "\r")

    def wait_exit(self, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
            self.pump(0.1)
        pytest.fail(f"the program did not end; the screen:\n{self.text()}")

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
        os.close(self.fd)


def terminals(kind, binary, environment, home):
    """For a fixture to yield from: start(*arguments, extra=None) runs the program on a terminal of `kind`, with
    `extra` added to its environment; every one started is closed at the end of the test."""
    started = []

    def start(*arguments, extra=None):
        term = kind(binary, arguments, environment | {"TERM": "xterm"} | (extra or {}), home)
        started.append(term)
        return term

    yield start
    for term in started:
        term.close()


@pytest.fixture
def terminal(binary, environment, home):
    yield from terminals(Terminal, binary, environment, home)


@pytest.fixture
def site(tmp_path):
    """Three small pages: the first links to the other two, each of which links back."""
    pages = {
        "a.html": "<title>Page Alpha</title><h1>Alpha</h1><p>Go to <a href=b.html>the bravo page</a> or "
                  "<a href=c.html>the charlie page</a>.",
        "b.html": "<title>Page Bravo</title><h1>Bravo</h1><p>Back to <a href=a.html>alpha</a>.",
        "c.html": "<title>Page Charlie</title><h1>Charlie</h1><p>Back to <a href=a.html>alpha</a>.",
    }
    for name, html in pages.items():
        (tmp_path / name).write_text(html, encoding="utf-8")
    return tmp_path


DOWN, LEFT, UP = "\x1b[B", "\x1b[D", "\x1b[A"


def highlighted(term):
    """The text of the current link: what the screen shows in reverse video."""
    rows = term.screen.buffer
    return "\n".join("".join(rows[y][x].data for x in range(term.screen.columns) if rows[y][x].reverse).strip()
                     for y in range(term.screen.lines))


def ready(term):
    """Waits until the program reads keys again: the status line shows the page's help (or the current field's)
    and the current link is drawn. Keys typed while a page loads are read as interrupts."""
    term.wait_for(lambda screen: screen.splitlines()[-3].startswith(("Commands:", "("))
                  and highlighted(term), "the page's status line and current link")


def loaded(term):
    """Waits until the first page of a run has loaded: its text shows while it is still loading, and a key typed then
    is taken by the transfer; the status line tells of the page (its help, its current field, or that it has more
    pages but no links) only once it is shown."""
    term.wait_for(lambda screen: screen.splitlines()[-3].startswith(("Commands:", "(", "-- press space")),
                  "the page's status line")


def answered(term, trace, keys, command):
    """Sends `keys` and waits until the program has handled the last of them as `command` and drawn the current link
    again, as the trace of a run with -trace -tlog tells (it is written line by line): for a key whose answer leaves
    the screen as it was. The trace runs ahead of the screen: what the screen should show is waited for after."""
    start = trace.stat().st_size if trace.exists() else 0
    term.send(keys)

    def done(_):
        told = trace.read_bytes()[start:].decode(errors="replace")
        handled = told.rfind(f"Handling key as {command}\n")
        return handled >= 0 and re.search(r"^ZBhighlight at\(.*\) on ", told[handled:], re.MULTILINE) is not None

    term.wait_for(done, f"the key handled as {command} and the current link drawn again")


def quit_program(term):
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    assert term.wait_exit() == 0


def test_move_follow_go_back_and_quit(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    term.wait_text("Commands: Use arrow keys to move")
    # The second link is the one followed: the down arrow moved there.
    term.send(DOWN)
    term.send("\r")
    term.wait_text("Charlie")
    term.send(LEFT)
    term.wait_text("Alpha")
    # Back at the first page, the current link is still the one that was followed.
    term.send("\r")
    term.wait_text("Charlie")
    quit_program(term)


def test_force_html_takes_only_the_first_document_as_html(terminal, tmp_path):
    (tmp_path / "start.txt").write_text("<h1>Start</h1><p>On to <a href=next.txt>the next one</a>.\n")
    (tmp_path / "next.txt").write_text("<b>raw markup</b>\n")
    term = terminal("-force_html", tmp_path / "start.txt")
    term.wait_text("the next one")
    assert "<h1>" not in term.text()
    term.send("\r")
    term.wait_text("<b>raw markup</b>")


def test_forward_undoes_every_step_back_the_first_one_included(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("\r")
    term.wait_text("Bravo")
    term.send(LEFT)
    term.wait_text("Alpha")
    term.send("\x15")  # Control-U: forward again
    term.wait_text("Bravo")
    term.send("\x15")
    term.wait_text("No next document present")
    quit_program(term)


def test_history_page_lists_the_documents_left_and_jumps_back(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("\r")
    term.wait_text("Bravo")
    term.send("\x7f")
    term.wait_text("History Page")
    term.wait_for(lambda s: "Page Bravo" in s and "Page Alpha" in s, "both pages on the history page")
    # The newest entry is current; the next one down is entry 0, the first page.
    term.send(DOWN)
    term.send("\r")
    term.wait_for(lambda s: "Alpha" in s and "History Page" not in s, "the first page again")
    quit_program(term)


def test_back_on_the_first_document_says_so_and_quit_can_be_declined(terminal, site):
    term = terminal(site / "b.html")
    term.wait_text("Bravo")
    loaded(term)
    term.send(LEFT)
    term.wait_text("You are already at the first document")
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("n")
    term.wait_text("Excellent!!!")
    quit_program(term)


def test_next_link_wraps_on_a_one_page_document_and_up_wraps_back(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    # Two links: down twice comes back to the first, up from the first goes to the last.
    term.send(DOWN + DOWN)
    term.send("\r")
    term.wait_text("Bravo")
    term.send(LEFT)
    term.wait_text("Alpha")
    term.send(UP + UP)
    term.send("\r")
    term.wait_text("Bravo")
    quit_program(term)


def test_a_hang_up_keeps_the_cookies_gathered(terminal, tmp_path):
    import http.server
    import threading

    from test_cookies import Handler

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        jar = tmp_path / "cookies"
        config = tmp_path / "hangup.cfg"
        config.write_text("persistent_cookies:TRUE\n")
        term = terminal(f"-cfg={config}", f"-cookie_file={jar}", f"-cookie_save_file={jar}",
                        "-accept_all_cookies", f"http://127.0.0.1:{server.server_address[1]}/set")
        term.wait_text("Path /set")
        os.kill(term.pid, signal.SIGHUP)
        term.wait_exit()
        assert "\tkept\tyes" in jar.read_text()
    finally:
        server.shutdown()


@pytest.mark.parametrize("signal_number", [signal.SIGTERM, signal.SIGINT])
def test_an_interrupt_leaves_the_screen_and_ends_the_run(terminal, site, signal_number):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    os.kill(term.pid, signal_number)
    assert term.wait_exit() == 0
    term.wait_text(f"Exiting via interrupt: {int(signal_number)}")



def test_a_repaint_a_form_reset_and_a_grown_text_area_keep_the_current_link(terminal, tmp_path, home):
    page = tmp_path / "form.html"
    page.write_text("<title>Form</title><p><a href=a.html>first</a> <a href=b.html>second</a>"
                    "<form><textarea name=t rows=1 cols=20>one</textarea><input type=reset value=Clear></form>")
    term = terminal("-trace", "-tlog", page)
    ready(term)
    term.send(DOWN)
    term.wait_for(lambda s: highlighted(term).strip() == "second", "the second link current")
    term.send("\x0c")  # ^L repaints
    term.send(DOWN + DOWN)
    term.wait_for(lambda s: highlighted(term).strip() == "Clear", "the reset button current")
    # The reset ends with the screen as it was: the trace tells when it is done, and the screen then follows.
    answered(term, home / "Zorbel.trace", "\r", "ACTIVATE")
    term.wait_for(lambda s: highlighted(term).strip() == "Clear"
                  and s.splitlines()[-3].startswith("(Form reset button)"), "the reset button still current")
    # Return on the last line of a text area adds a line and moves the cursor onto it.
    term.send(UP)
    term.wait_text("(Textarea)")
    term.send("\r")
    term.send("two")
    term.wait_for(lambda s: "two___" in s and "one___" in s, "the text typed into the new line")
    term.send(DOWN)
    term.wait_text("(Form reset button)")
    quit_program(term)


def test_the_trace_toggle_starts_the_log_and_the_log_command_shows_it(terminal, site, home):
    term = terminal("-tlog", site / "a.html")
    ready(term)
    term.send(";")
    term.wait_text("No trace log has been started for this session.")
    term.send("\x14")  # ^T
    term.wait_text("Trace ON!")
    term.send(DOWN + ";")
    term.wait_text("Zorbel Trace Log")
    term.wait_text("Handling key as NEXT_LINK")
    term.send(LEFT)
    term.wait_text("Alpha")
    quit_program(term)
    log = (home / "Zorbel.trace").read_text()
    # Tracing stood still while the log was read, and went on after.
    assert "Turning off TRACE for fetch of log." in log and "Turning TRACE back on." in log
    assert "Handling key as PREV_DOC" in log
