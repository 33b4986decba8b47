"""The program on a real terminal: a pseudo-terminal whose output an emulator reads back."""
import os
import pty
import select
import termios
import time

import pyte
import pytest


def on_terminal(binary, environment, home, *arguments, columns=80, rows=24, timeout=30):
    """Runs the program on a pseudo-terminal of the given size until it ends. Returns the emulated screen, the exit
    status and the terminal's modes after the run."""
    environment = environment | {"TERM": "xterm", "COLUMNS": str(columns), "LINES": str(rows)}
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(home)
        os.execve(str(binary), [str(binary), *map(str, arguments)], environment)
    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            stream.feed(data)
        elif os.waitpid(pid, os.WNOHANG)[0]:
            break
    else:
        os.kill(pid, 9)
        pytest.fail("the program did not end")
    modes = termios.tcgetattr(master)
    _, status = os.waitpid(pid, 0)
    os.close(master)
    return screen, os.waitstatus_to_exitcode(status), modes


def test_a_broken_style_sheet_ends_the_run_after_leaving_the_screen(binary, environment, home, tmp_path):
    sheet = tmp_path / "broken.zss"
    sheet.write_text("default:normal:default:default\nem\n")
    screen, status, modes = on_terminal(binary, environment, home, f"-zss={sheet}", tmp_path / "none.html")
    text = "\n".join(screen.display)
    assert status == 1
    assert "Syntax Error parsing style in zss file:" in text
    assert "[em]" in text
    # The terminal is back in its ordinary mode: lines are read whole and echoed.
    local_modes = modes[3]
    assert local_modes & termios.ICANON and local_modes & termios.ECHO


def test_a_missing_style_sheet_is_named(run, tmp_path):
    result = run(f"-zss={tmp_path / 'missing.zss'}", tmp_path / "none.html")
    assert result.returncode == 1
    assert "missing.zss\" is not available." in result.stderr


# The screen as an emulator sees it: text, colours and video attributes, drawn by the program on a terminal of its
# own. Links, the status line, prompts and popups are all read back cell by cell.

import fcntl
import functools
import http.server
import signal
import struct

from conftest import ROOT
from loopback import QuietHandler, serving
from test_browsing import COLUMNS, ROWS, Terminal, quit_program, terminals

SHEET = ROOT / "data" / "zorbel.zss"
DOWN, UP = "\x1b[B", "\x1b[A"


class Screen(Terminal):
    """The program on a pseudo-terminal, with what it wrote kept as bytes and the cells of its screen."""

    def __init__(self, *arguments, **keywords):
        self.raw = bytearray()
        super().__init__(*arguments, **keywords)

    def received(self, data):
        self.raw += data
        super().received(data)

    def row(self, y):
        return "".join(self.screen.buffer[y][x].data for x in range(self.screen.columns))

    def find(self, text):
        """The (column, row) of the first cell of `text` on the screen; wide characters fill two columns."""
        for y in range(self.screen.lines):
            row = self.screen.buffer[y]
            cells = [row[x].data for x in range(self.screen.columns)]
            for x in range(self.screen.columns):
                if "".join(cells[x:x + len(text)]) == text:
                    return x, y
        raise AssertionError(f"{text!r} is not on the screen:\n{self.text()}")

    def cell(self, text, offset=0):
        x, y = self.find(text)
        return self.screen.buffer[y][x + offset]

    def drain(self):
        """Reads what the program wrote until it closed the terminal."""
        while self.pump(0.5):
            ready, _, _ = select.select([self.fd], [], [], 0)
            if not ready:
                break

    def resize(self, columns, rows):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.screen.resize(rows, columns)
        os.kill(self.pid, signal.SIGWINCH)


@pytest.fixture
def screen(binary, environment, home):
    yield from terminals(Screen, binary, environment, home)


@pytest.fixture
def pages(tmp_path):
    """A page of styled text, links and fields, a sheet that adds a style for a class, and the pages linked."""
    (tmp_path / "page.html").write_text(
        "<title>Styled</title><h1>Big heading</h1><p class=intro>Intro text.</p>"
        "<p>Some <em>stressed</em> words, <span class=warn>a warning</span>, <a href=b.html>first link</a> and "
        "<a href=c.html>second link</a>.<p>Wide 日本語 then <a href=b.html>third link</a>."
        "<form><select name=s><option>alpha<option>beta<option>gamma</select></form>", encoding="utf-8")
    (tmp_path / "b.html").write_text("<title>Bravo</title><p>Page bravo.", encoding="utf-8")
    (tmp_path / "c.html").write_text("<title>Charlie</title><p>Page charlie.", encoding="utf-8")
    sheet = tmp_path / "classes.zss"
    sheet.write_text(f"include:{SHEET}\np.intro:bold:bold+red:default\nspan.warn:underline:underline+red:default\n")
    return tmp_path


def test_the_page_is_drawn_in_the_colours_of_its_sheet_and_the_highlight_follows_the_current_link(screen, pages):
    term = screen(f"-zss={pages / 'classes.zss'}", pages / "page.html")
    term.wait_text("Commands: Use arrow keys")
    # The current link is highlighted last.
    term.wait_for(lambda _: term.cell("first link").reverse, "the highlight on the first link")
    heading = term.cell("Big heading")
    assert (heading.fg, heading.bold) == ("magenta", True)
    assert term.cell("stressed").underscore
    plain = term.cell("Some")
    assert (plain.fg, plain.bold, plain.underscore, plain.reverse) == ("default", False, False, False)
    # Classes that the sheet names take their own style; others keep the element's.
    assert (term.cell("Intro text").fg, term.cell("Intro text").bold) == ("red", True)
    assert (term.cell("a warning").fg, term.cell("a warning").underscore) == ("red", True)
    # The other links are in bold blue; the status line is white on blue to its end.
    second = term.cell("second link")
    assert (second.fg, second.bold, second.reverse) == ("blue", True, False)
    status_x, status_y = term.find("Commands: Use arrow keys")
    assert {term.screen.buffer[status_y][x].bg for x in range(COLUMNS)} == {"blue"}
    term.send(DOWN)
    term.wait_for(lambda _: term.cell("second link").reverse, "the highlight on the second link")
    first = term.cell("first link")
    assert (first.fg, first.reverse) == ("blue", False)
    quit_program(term)


def test_a_link_left_by_the_cursor_keeps_the_search_target_emphasised(screen, pages):
    term = screen(f"-zss={SHEET}", pages / "page.html")
    term.wait_text("Commands: Use arrow keys")
    links = ["first link", "second link", "third link"]

    def target_emphasised(link):
        x, y = term.find(link)
        return all(term.screen.buffer[y][x + len(link) - 4 + i].bg == "brown" for i in range(4))

    def current():
        return [link for link in links if term.cell(link).reverse]

    def drawn(screen):
        # While the page is drawn again, a link may not be on the screen yet.
        return all(link in screen for link in links)

    term.send("/link\r")
    term.wait_for(lambda s: drawn(s) and all(map(target_emphasised, links)) and current(), "the target in every link")
    left = current()
    term.send(DOWN)
    term.wait_for(lambda s: drawn(s) and current() and current() != left, "the highlight on the next link")
    # The link drawn normal again shows the target as the page does.
    assert all(map(target_emphasised, links))
    quit_program(term)


def test_wide_characters_take_two_columns_and_links_after_them_are_highlighted_in_place(screen, pages):
    term = screen(f"-zss={SHEET}", pages / "page.html")
    term.wait_text("third link")
    x, y = term.find("日")
    row = term.screen.buffer[y]
    assert [row[x + i].data for i in range(6)] == ["日", "", "本", "", "語", ""]
    # Two links down from the first, the highlight stands exactly on the third link's cells.
    term.send(DOWN + DOWN)
    link_x, link_y = term.find("third link")
    term.wait_for(lambda _: term.screen.buffer[link_y][link_x].reverse, "the highlight on the third link")
    assert all(term.screen.buffer[link_y][link_x + i].reverse for i in range(len("third link")))
    assert not term.screen.buffer[link_y][link_x - 1].reverse
    assert not term.screen.buffer[link_y][link_x + len("third link")].reverse
    quit_program(term)


def test_a_select_list_opens_as_a_popup_and_the_choice_fills_the_field(screen, pages):
    term = screen(f"-zss={SHEET}", pages / "page.html")
    term.wait_text("third link")
    # The whole page, its field and the help lines are drawn before the keys: keys typed while the page is still
    # being shown are taken for interrupts.
    term.wait_text("[alpha]")
    term.wait_text("Arrow keys")
    term.send(DOWN * 3)
    term.wait_for(lambda _: term.cell("[alpha]", 1).reverse, "the list field made current")
    term.send("\r")
    term.wait_text("gamma")
    # A framed list in the menu colours, the current entry in the active colours.
    x, y = term.find("alpha")
    assert term.screen.buffer[y - 1][x - 2].data == "/"
    term.wait_for(lambda _: term.cell("alpha").reverse or term.cell("alpha").bg == "blue", "alpha current")
    entry = term.cell("beta")
    assert (entry.fg, entry.bg) == ("black", "white")
    term.send(DOWN + DOWN)
    term.wait_for(lambda _: term.cell("gamma").reverse or term.cell("gamma").bg == "blue", "gamma made current")
    term.send("\r")
    term.wait_for(lambda s: "[gamma]" in s and "alpha" not in s, "the choice in the field")
    quit_program(term)


class Guarded(QuietHandler):
    """Wants the credentials joe and p@ss, and sets a cookie on the page behind them."""

    def do_GET(self):
        if self.headers.get("Authorization") != "Basic am9lOnBAc3M=":
            self.ask_for_credentials()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Set-Cookie", "flavour=mint; Path=/")
        self.end_headers()
        self.wfile.write(b"<title>Vault</title><p>Inside the vault.")


@pytest.fixture
def guarded():
    with serving(Guarded) as base:
        yield base + "/vault"


def test_prompts_ask_for_credentials_hide_the_password_and_ask_about_cookies(screen, guarded, tmp_path):
    trace = tmp_path / "trace.log"
    term = screen(f"-zss={SHEET}", "-tlog", "-trace", guarded, extra={"ZORBEL_TRACE_FILE": str(trace)})
    term.wait_text("Username for 'vault' at server")
    term.send("joe\r")
    term.wait_text("Password:")
    term.send("p@ss")
    term.wait_text("Password: ****")
    assert "p@ss" not in term.text()
    term.send("\r")
    term.wait_text("127.0.0.1 cookie: flavour=mint Allow? (Y/N/Always/neVer)")
    # A key that is no answer is passed over; V refuses the domain for good.
    term.send("x")
    term.send("v")
    term.wait_text("ne'V'er allowing from domain")
    term.wait_text("Inside the vault.")
    quit_program(term)
    log = trace.read_text(errors="replace")
    # The password prompt was traced as hidden, and neither its text nor its keys were.
    assert "ZBgetBString hidden 1" in log and "p@ss" not in log
    for secret in "@s":
        assert f"->{secret} (" not in log


def test_after_refused_credentials_the_password_prompt_starts_empty_and_the_user_name_stays(screen, guarded):
    term = screen(f"-zss={SHEET}", guarded)
    term.answer(("Username for 'vault' at server", "joe"), ("Password:", "wrong"))
    term.wait_text("Authorization failed. Retry?")
    term.send("y")
    term.wait_text("Username for 'vault' at server")
    term.wait_text("joe")
    term.send("\r")
    # The refused password is not offered again: what is typed now is the whole password.
    term.wait_text("Password:")
    term.pump(0.3)
    assert term.row(term.find("Password:")[1]).rstrip() == "Password:"
    term.send("p@ss\r")
    term.wait_text("cookie: flavour=mint")
    term.send("n")
    term.wait_text("Inside the vault.")
    quit_program(term)


def test_a_mouse_click_on_a_link_follows_it(screen, pages):
    term = screen(f"-zss={SHEET}", "-use_mouse", pages / "page.html")
    term.wait_text("second link")
    term.wait_for(lambda _: b"1000h" in term.raw, "the mouse switched on")
    x, y = term.find("second link")
    # A press and a release of button 1 as the terminal reports them: button, column and row, counted from 1.
    term.send(f"\x1b[<0;{x + 3};{y + 1}M\x1b[<0;{x + 3};{y + 1}m")
    term.wait_text("Page charlie.")
    quit_program(term)


def test_a_click_in_a_text_field_puts_the_cursor_there(screen, tmp_path):
    page = tmp_path / "field.html"
    page.write_text("<title>Field</title><p><a href=x.html>a link</a><form><input name=q value=abcdef></form>")
    term = screen(f"-zss={SHEET}", "-use_mouse", page)
    term.wait_text("a link")
    term.wait_for(lambda _: b"1000h" in term.raw, "the mouse switched on")
    x, y = term.find("abcdef")

    def click(column):
        term.send(f"\x1b[<0;{column + 1};{y + 1}M\x1b[<0;{column + 1};{y + 1}m")

    # The click that makes the field current, and then one inside it while it is edited.
    click(x + 4)
    term.wait_text("(Form field) Enter text.")
    term.send("X")
    term.wait_text("abcdXef")
    click(x + 1)
    term.wait_for(lambda _: term.screen.cursor.x == x + 1, "the cursor at the click")
    term.send("Y")
    term.wait_text("aYbcdXef")
    term.send(DOWN)
    quit_program(term)


def test_a_new_window_size_redraws_the_page_and_moves_the_status_line(screen, pages):
    term = screen(f"-zss={SHEET}", pages / "page.html")
    term.wait_text("Commands: Use arrow keys")
    term.wait_for(lambda _: term.cell("first link").reverse, "the highlight on the first link")
    term.resize(60, 16)
    # In novice mode two help lines stand below the status line.
    term.wait_for(lambda _: term.row(16 - 3).startswith("Commands: Use arrow keys"), "the status line moved up")
    term.wait_text("Big heading")
    assert len(term.row(0)) == 60
    x, _ = term.find("Styled")
    assert x + len("Styled") <= 60
    quit_program(term)


@pytest.fixture
def served(tmp_path):
    """A loopback server for the files of the test's directory: pages from the network keep their source."""
    handler = functools.partial(Quiet, directory=str(tmp_path))
    with serving(handler) as base:
        yield base


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def test_a_fetched_page_shows_its_status_line_above_the_help_lines(screen, served, tmp_path):
    (tmp_path / "page.html").write_text("<title>Fetched</title><p><a href=b.html>first link</a>", encoding="utf-8")
    term = screen(f"-zss={SHEET}", f"{served}/page.html")
    term.wait_text("first link")
    # The page's status line is drawn over the transfer's last message, and the novice help lines below it.
    term.wait_text("Commands: Use arrow keys to move")
    term.wait_text("Arrow keys: Up and Down to move.")
    assert "Data transfer complete" not in term.text()
    quit_program(term)


def test_a_narrower_window_wraps_the_page_again(screen, served, tmp_path):
    words = [f"w{n:02d}" for n in range(40)]
    (tmp_path / "long.html").write_text(f"<title>Long</title><p>{' '.join(words)}</p><form><input type=submit></form>",
                                        encoding="utf-8")
    term = screen(f"-zss={SHEET}", f"{served}/long.html")
    term.wait_text("w39")
    term.resize(40, 16)
    # Every word is on the narrower screen again, none cut off at its right edge.
    term.wait_for(lambda _: all(word in term.text() for word in words), "the page wrapped to the new width")
    x, _ = term.find("w39")
    assert x + 3 <= 40
    # Nothing was typed into the form, so its entries are not said to be lost.
    assert b"form entries" not in term.raw
    quit_program(term)


def test_with_line_wrap_off_the_page_shifts_sideways_and_back(screen, tmp_path):
    (tmp_path / "wide.html").write_text("<title>Wide</title><p>Leftmost words of the page.", encoding="utf-8")
    term = screen(tmp_path / "wide.html")
    term.wait_text("Leftmost words")
    start, _ = term.find("Leftmost")
    term.send("}")
    term.wait_text("Shifting is disabled while line-wrap is in effect")
    term.send("|")
    term.wait_text("No line wrap in columns")
    term.send("\r")
    term.wait_text("Linewrap OFF!")

    def press_until(key, wanted, what):
        # The page is made again under the new setting, and a key that comes before it is shown may be taken.
        for _ in range(20):
            term.send(key)
            try:
                return term.wait_for(wanted, what, timeout=0.5)
            except AssertionError:
                pass
        term.wait_for(wanted, what)

    press_until("}", lambda s: "Leftmost" not in s or term.find("Leftmost")[0] < start, "the page shifted left")
    term.send("{")
    term.wait_for(lambda s: "Leftmost" in s and term.find("Leftmost")[0] == start, "the page back where it was")
    quit_program(term)


def test_the_paste_arrow_stands_above_the_scroll_bar_after_the_whole_page_number(screen, tmp_path):
    (tmp_path / "long.html").write_text(
        "<title>Long</title>" + "".join(f"<p>Paragraph {n}" for n in range(60)), encoding="utf-8")
    term = screen(f"-zss={SHEET}", "-scrollbar", tmp_path / "long.html")
    term.wait_text("Paragraph 1")
    # The click that pastes is read in the last column, so the arrow is drawn there, not over the ")".
    term.wait_for(lambda _: term.row(0).rstrip().endswith(")\u2192"), "the arrow after the page number")
    assert len(term.row(0).rstrip()) == COLUMNS
    quit_program(term)


def test_a_command_script_drives_the_program_and_the_log_records_the_keys(screen, pages, tmp_path):
    script = tmp_path / "keys.txt"
    script.write_text("# follow the second link, then quit\nkey Down Arrow\nkey ^J\nkey q\nkey y\n")
    log = tmp_path / "keys.log"
    term = screen(f"-zss={SHEET}", f"-cmd_script={script}", f"-cmd_log={log}", pages / "page.html")
    assert term.wait_exit() == 0
    term.drain()
    assert b"Page charlie." in term.raw
    keys = log.read_text()
    assert "key Down Arrow" in keys and "key q" in keys


def test_leaving_puts_the_terminal_back(screen, pages):
    term = screen(f"-zss={SHEET}", pages / "page.html")
    term.wait_text("Commands: Use arrow keys")
    modes_before = termios.tcgetattr(term.fd)
    assert not modes_before[3] & termios.ICANON
    local_modes = termios.tcgetattr(term.fd)[3]
    quit_program(term)
    term.drain()
    # The alternate screen is left, and lines are read whole and echoed again.
    assert b"\x1b[?1049l" in term.raw[-200:]
    local_modes = termios.tcgetattr(term.fd)[3]
    assert local_modes & termios.ICANON and local_modes & termios.ECHO


class Redirecting(QuietHandler):
    """A form whose POST is redirected with 307, and the page behind the redirection."""

    def do_GET(self):
        self.reply(b"<title>Form</title><form method=post action=/submit><input type=submit value=Send></form>")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if self.path == "/submit":
            self.send_response(307)
            self.send_header("Location", "/landing")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.reply(b"<title>Landing</title><p>Landed with POST.")


def test_a_redirected_post_is_explained_on_the_help_lines_in_novice_mode(screen):
    with serving(Redirecting) as base:
        term = screen(f"-zss={SHEET}", f"{base}/form")
        # The button's help on the status line: the page has loaded and keys are read.
        term.wait_text("(Form submit button)")
        term.send("\r")
        term.wait_text("P)roceed, or C)ancel")
        # The status line is sent before the help lines below it.
        term.wait_text("/landing")
        assert term.row(ROWS - 2).startswith("Server asked for 307 redirection of POST content to")
        assert term.row(ROWS - 1).startswith("URL: ") and "/landing" in term.row(ROWS - 1)
        # G)ET is offered for 301 only: here the key is passed over.
        term.send("g")
        term.send("p")
        term.wait_text("Landed with POST.")
        quit_program(term)
