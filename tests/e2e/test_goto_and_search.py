"""Going to typed addresses and jump shortcuts, searching the page, and the source view, on a real terminal."""
import http.server
import threading
import time
import urllib.parse

import pytest

from loopback import serving
from test_browsing import DOWN, LEFT, UP, loaded, quit_program, site, terminal  # noqa: F401  (the fixtures)
from test_forms import Recorder, server  # noqa: F401  (the fixture)


@pytest.fixture
def long_page(site):
    lines = "".join(f"<p>Line {n} of filler." + (" A needle here." if n in (40, 70) else "") for n in range(1, 90))
    (site / "long.html").write_text(f"<title>Long</title><h1>Long</h1>{lines}", encoding="utf-8")
    return site / "long.html"


def whereis(term, query):
    """Searches the page for `query` from the whereis prompt."""
    term.send("/")
    term.answer(("Enter a whereis query:", query))


def test_goto_a_typed_address_and_recall_it(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("g")
    term.wait_text("URL to open:")
    term.send(f"{site / 'b.html'}\r")
    term.wait_text("Bravo")
    # The address typed is offered again with the up arrow; ^G leaves everything as it was.
    term.send("g")
    term.wait_text("URL to open:")
    term.send(UP)
    term.wait_for(lambda s: "previous Goto URL:" in s and "b.html" in s, "the recalled address")
    term.send("\x07")
    term.wait_text("Cancelled!!!")
    assert "Bravo" in term.text()
    quit_program(term)


def test_a_typed_address_is_sent_escaped_as_one_from_the_command_line(terminal, site, server):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("g")
    term.answer(("URL to open:", f"{server}/typed?x=日本"))
    term.wait_text("Received a query")
    assert Recorder.requests[-1][1] == "/typed?x=%E6%97%A5%E6%9C%AC"
    quit_program(term)


def test_an_address_pasted_over_two_lines_is_joined(terminal, environment, site, tmp_path):
    clipboard = tmp_path / "clipboard.txt"
    clipboard.write_text(f"<URL:file://localhost{site}/\n   b.html>\n")
    environment["RL_PASTE_CMD"] = f"cat {clipboard}"
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send(":")
    term.wait_for(lambda s: s.splitlines()[-3].startswith(":"), "the command prompt on the status line")
    term.send("paste_url\r")
    term.wait_text("Bravo")
    quit_program(term)


def test_search_finds_the_text_on_later_pages_and_next_goes_on(terminal, long_page):
    term = terminal(long_page)
    term.wait_text("Line 1 of filler.")
    whereis(term, "needle")
    term.wait_text("Line 40 of filler. A needle here.")
    term.send("n")
    term.wait_text("Line 70 of filler. A needle here.")
    assert "Line 40 of" not in term.text()
    # From the last match the search wraps to the first.
    term.send("n")
    term.wait_text("Line 40 of filler. A needle here.")
    whereis(term, "haystack")
    term.wait_text("'haystack' not found!")
    quit_program(term)


def test_search_on_a_utf8_display_folds_case_and_marks_the_whole_match(terminal, site):
    page = site / "folded.html"
    page.write_text('<meta charset="utf-8"><title>Folded</title><p>Un café noir.<p>Привет mir.'
                    "<p>On the \u212aelvin scale.", encoding="utf-8")
    term = terminal(page)
    term.wait_text("scale.")

    def marked(row_text):
        """The marked characters of the row that holds `row_text`."""
        row = next(n for n, line in enumerate(term.screen.display) if row_text in line)
        cells = term.screen.buffer[row]
        return "".join(cells[x].data for x in sorted(cells) if cells[x].reverse or cells[x].bold)

    # Each query is found in its other case, and all of what it matched is marked, also where the two differ in
    # length (the Kelvin sign takes three bytes, the k one).
    for query, row_text, shown in (("CAFÉ", "noir", "café"), ("ПРИВЕТ", "mir", "Привет"),
                                   ("kelvin", "scale", "\u212aelvin")):
        whereis(term, query)
        term.wait_for(lambda s: shown in marked(row_text), f"{shown} marked")
        assert f"'{query}' not found!" not in term.text()
    quit_program(term)


def test_fragments_move_the_page_and_going_back_does_not(terminal, site):
    filler = "".join(f"<p>Line {n} of filler." for n in range(1, 60))
    (site / "frag.html").write_text(f"<title>Fragments</title><p><a href=b.html>to bravo</a> <a href=#far>to the far "
                                    f"end</a>{filler}<p><a name=far>The far end.</a>", encoding="utf-8")

    def far(screen):
        return "The far end." in screen and "to bravo" not in screen

    def top(screen):
        return "to bravo" in screen and "The far end." not in screen

    # A page opened at a fragment starts there.
    term = terminal(f"file://localhost{site}/frag.html#far")
    term.wait_for(far, "the new page at its fragment")
    # Left from its top and come back to, it is shown where it was left, not at its fragment again.
    term.send("\x01")  # ^A
    term.wait_for(top, "the top of the page")
    term.send("\r")
    term.wait_text("Back to alpha")
    term.send(LEFT)
    term.wait_for(top, "the page where it was left")
    term.send(DOWN + "\r")
    term.wait_for(far, "the page at the fragment of its link")
    term.send("\x01")
    term.wait_for(top, "the top of the page")
    term.send("g")
    term.wait_text("URL to open:")
    term.send("#far\r")
    term.wait_for(far, "the typed fragment")
    quit_program(term)


def test_whereis_makes_a_matching_link_current(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    whereis(term, "CHARLIE")
    # The second link became current: following it leads to its page.
    term.send("\r")
    term.wait_text("Back to alpha")
    assert "Charlie" in term.text()
    quit_program(term)


def test_whereis_on_a_later_page_makes_the_link_nearest_the_match_current(terminal, site):
    filler = "".join(f"<p>Line {n} of filler. <a href=b.html>bravo {n}</a>" for n in range(1, 40))
    (site / "links.html").write_text(f"<title>Links</title>{filler}<p>Last: <a href=b.html>plain</a> "
                                     "<a href=c.html>the needle link</a>", encoding="utf-8")
    term = terminal(site / "links.html")
    term.wait_text("Line 1 of filler.")
    whereis(term, "needle")
    term.wait_text("the needle link")
    # The matching link is current, not the first link of the new page: following it leads to its page.
    term.send("\r")
    term.wait_text("Back to alpha")
    assert "Charlie" in term.text()
    quit_program(term)


def test_source_view_and_back(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("\\")
    term.wait_text("<h1>Alpha</h1>")
    term.wait_text("Currently viewing document source.")
    # A reload of the source view gives the source again.
    (site / "a.html").write_text("<title>Page Alpha</title><h1>Alpha</h1><p>Reloaded <a href=b.html>bravo</a>.")
    term.send("\x12")  # ^R
    term.wait_text("<p>Reloaded")
    term.send("\\")
    term.wait_for(lambda s: "Alpha" in s and "<h1>" not in s, "the rendered page again")
    quit_program(term)


def test_jump_shortcuts_and_their_query_parameter(terminal, site, server, tmp_path):
    jumps = tmp_path / "jumps.html"
    # Not sorted in the file: each shortcut is still found, in any case.
    jumps.write_text("<dl>\n"
                     f'<dt>zz<dd><a href="{server}/search?q=%s">search</a>\n'
                     f'<dt>Bravo<dd><a href="file://localhost{site}/b.html">bravo</a>\n'
                     f'<dt>tt<dd><a href="file://localhost{site}/t.html">target</a>\n'
                     "</dl>\n")
    config = tmp_path / "jump.cfg"
    config.write_text(f"JUMPFILE:{jumps}\n")
    term = terminal(f"-cfg={config}", site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("j")
    term.wait_text("Jump to (use '?' for list):")
    term.send("bravo\r")
    term.wait_text("Back to alpha")
    term.send("j")
    term.wait_text("Jump to")
    term.send("zz\r")
    term.wait_text("Query parameter 1:")
    term.send("50% off & %s\r")
    term.wait_text("Received a query")
    _, path, _, _ = Recorder.requests[-1]
    assert urllib.parse.urlsplit(path).query == "q=50%25+off+%26+%25s"
    # A link on the page a shortcut led to may ask for its parameters too.
    (site / "t.html").write_text(f'<title>Target</title><p><a href="{server}/search?q=%s">find</a>', encoding="utf-8")
    term.send("j")
    term.wait_text("Jump to")
    term.send("tt\r")
    term.wait_text("find")
    term.send("\r")
    term.wait_text("Query parameter 1:")
    term.send("more\r")
    term.wait_for(lambda screen: Recorder.requests[-1][1].endswith("q=more"), "the filled-in link")
    term.send("j")
    term.wait_text("Jump to")
    term.send("nothing\r")
    term.wait_text("Unknown target 'nothing'")
    quit_program(term)


class HeadRecorder(http.server.BaseHTTPRequestHandler):
    methods = []

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer(b"<title>Plain</title><h1>No links here</h1>")

    def do_HEAD(self):
        self.answer(b"")

    def answer(self, body):
        HeadRecorder.methods.append(self.command)
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("X-Marker", "head-seen")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def test_head_on_a_page_without_links_asks_nothing_and_a_reload_sends_head_again(terminal):
    HeadRecorder.methods = []
    with serving(HeadRecorder) as base:
        term = terminal(f"{base}/")
        term.wait_text("No links here")
        loaded(term)
        term.send("]")
        term.wait_text("X-Marker: head-seen")
        assert HeadRecorder.methods == ["GET", "HEAD"]
        term.send("\x12")  # ^R
        term.wait_for(lambda s: HeadRecorder.methods == ["GET", "HEAD", "HEAD"], "a second HEAD request")
        quit_program(term)


def test_the_highlighted_source_keeps_the_current_link_on_its_row(terminal, site, tmp_path):
    rows = "".join(f'<p>Row {n} <a href="r{n}.html">link {n}</a>\n' for n in range(1, 80))
    (site / "links.html").write_text(f"<title>Links</title><h1>Links</h1>\n{rows}")

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=str(site), **kwargs)

        def log_message(self, *args):
            pass

    config = tmp_path / "kept.cfg"
    config.write_text("SOURCE_CACHE:MEMORY\n")
    with serving(Quiet) as base:
        term = terminal("-prettysrc", f"-cfg={config}", f"{base}/links.html")
        term.wait_text("Row 1 link 1")
        loaded(term)
        term.send(" ")
        term.wait_text("(p2 of")
        term.send("\x1b[B\x1b[B\x1b[B")

        def current_row():
            for number in range(term.screen.lines):
                if any(char.reverse for char in term.screen.buffer[number].values()):
                    return number
            return None

        term.wait_for(lambda s: current_row() is not None and "link 16" in term.screen.display[current_row()],
                      "link 16 current")
        row = current_row()
        term.send("\\")
        term.wait_for(lambda s: 'HREF="r16.html"' in term.screen.display[row], "the link's source on the same row")
        term.send("\\")
        term.wait_for(lambda s: "Row 16 link 16" in term.screen.display[row], "the link on the same row again")
        quit_program(term)


class HeldPage(http.server.BaseHTTPRequestHandler):
    """Sends the first part of a long page at once and the rest only when the test says so."""
    release = threading.Event()

    def log_message(self, *args):
        pass

    first = b"<title>Held</title>" + b"".join(b"<p>held line %d\n" % n for n in range(60))
    rest = b"<p>the last line\n"

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        self.wfile.write(self.first)
        self.wfile.flush()
        type(self).release.wait(20)
        self.wfile.write(self.rest)


def test_whereis_while_a_page_arrives_moves_the_part_shown(terminal):
    HeldPage.release.clear()
    with serving(HeldPage) as base:
        try:
            term = terminal(f"{base}/")
            term.wait_text("held line 0")
            whereis(term, "line 50")
            term.wait_for(lambda s: "held line 50" in s
                          and "held line 0" not in [row.strip() for row in s.splitlines()], "the page moved to the match")
            HeldPage.release.set()
            # The whole page is shown where the search moved it.
            term.wait_text("the last line")
            assert "held line 50" in term.text()
            quit_program(term)
        finally:
            HeldPage.release.set()


class HeldLink(HeldPage):
    """A long page held right after its last link, which begins at the end of a line and has its text two lines
    further down, on the line that is still open."""
    release = threading.Event()
    first = (b"<title>Held</title>" + b"".join(b"held line %d<br>" % n for n in range(30))
             + b'x<a href="c"><br>&nbsp;<br>far link</a>')
    rest = b" tail\n"


def test_a_link_shown_while_its_line_is_open_is_marked_at_that_line_s_indent(terminal):
    HeldLink.release.clear()
    with serving(HeldLink) as base:
        try:
            term = terminal(f"{base}/")
            term.wait_text("held line 0")
            # Control-E: the end of the page, while the rest of it has not come.
            term.send("\x05")
            term.wait_text("held line 29")
            HeldLink.release.set()
            # The end of the page again, once the rest has come and the link's line is finished.
            end = time.monotonic() + 20
            while "tail" not in term.text() and time.monotonic() < end:
                term.send("\x05")
                term.pump(0.2)
            term.wait_for(lambda s: "   far link tail" in [row.rstrip() for row in s.splitlines()],
                          "the link at its indent, its text whole")
            quit_program(term)
        finally:
            HeldLink.release.set()
