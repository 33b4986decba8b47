"""The options screens on a real terminal: the form and the key-driven menu change settings, save them to the settings
file, and what was saved is in force at the next start."""
import http.server
import threading

import pytest

from loopback import QuietHandler
from test_browsing import DOWN, LEFT, UP, loaded, quit_program, ready, site, terminal  # noqa: F401  (the fixtures)


def open_options_form(term):
    """Opens the form and waits until it is loaded: keys typed while a page still loads are taken by the transfer.
    The status line tells of the current field, the Accept button, only once the main loop shows the page. A page
    with a form of its own may show the same words before: its button, unlike the menu's, offers to pass the cache."""
    term.send("o")
    term.wait_for(lambda s: "Options Menu" in s and s.splitlines()[-3].startswith("(Form submit button)")
                  and "no cache" not in s.splitlines()[-3], "the options menu shown by the main loop")


def back_at_alpha(screen):
    return "Alpha" in screen and "Options Menu" not in screen


def settings(home):
    text = (home / ".zorbelrc").read_text()
    return dict(line.split("=", 1) for line in text.splitlines() if line and not line.startswith("#"))


def test_the_options_form_saves_what_stays_in_force(terminal, site, home):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    open_options_form(term)
    # The links: Accept, Reset, HELP!, the save box, the user mode, the editor.
    term.send(DOWN * 3 + "\r")
    term.wait_text("[X]")
    term.send(DOWN * 2)
    term.send('vi "q" & <b>\r')
    term.send(UP * 6 + "\r")
    term.wait_for(back_at_alpha, "the page the options were opened from")
    assert settings(home)["file_editor"] == 'vi "q" & <b>'
    quit_program(term)

    # The value is back, whole, in the next run's form; a second Accept keeps it.
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    open_options_form(term)
    assert 'vi "q" & <b>' in term.text()
    term.send("\r")
    term.wait_for(back_at_alpha, "the page again")
    open_options_form(term)
    assert 'vi "q" & <b>' in term.text()
    quit_program(term)


def test_the_menu_offers_every_keypad_mode_and_checks_the_bookmark_path(terminal, site, home):
    term = terminal("-forms_options", site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("o")
    term.wait_text("(K)eypad mode")
    term.send("K")
    term.wait_text("Form fields are numbered")
    term.send(DOWN * 3 + "\r")
    term.wait_text("(K)eypad mode                : Form fields are numbered")
    # The menu drawn again after the popup still tells that the value was taken.
    term.wait_text("Value accepted!")
    # A cancelled choice leaves the menu up.
    term.send("K")
    term.wait_text("Links are numbered")
    term.send("\x07")
    term.wait_text("Cancelled!!!")
    term.send("B")
    term.wait_text("Hit RETURN to accept entered data.")
    # The prompt starts with the current file; ^U erases it.
    term.send("\x15/etc/passwd\r")
    term.wait_text("Use a filepath off your home directory!")
    term.send(">")
    term.wait_for(lambda s: "Alpha" in s and "Options Menu" not in s, "the page after saving")
    saved = settings(home)
    assert saved["keypad_mode"] == "FIELDS_ARE_NUMBERED"
    # The refused path left the default file in place.
    assert saved["bookmark_file"] == "zorbel_bookmarks.html"
    quit_program(term)

    term = terminal("-forms_options", site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("o")
    term.wait_text("(K)eypad mode                : Form fields are numbered")
    term.send("r")
    term.wait_for(lambda s: "Alpha" in s and "Options Menu" not in s, "the page after leaving the menu")
    quit_program(term)


class PageHandler(QuietHandler):
    """A page with an image, a form and the form's answer; keeps the language each fetch asked for, and each address
    with the Pragma header it came with."""

    def do_GET(self):
        self.server.languages.append(self.headers.get("Accept-Language"))
        self.server.requests.append((self.path, self.headers.get("Pragma")))
        body = b"<title>Page Delta</title><h1>Delta</h1><p>one <img src=pic.png> two"
        if self.path.startswith("/form"):
            body = b"<title>Page Echo</title><h1>Echo</h1><form action=/sent><input type=submit value=Send></form>"
        elif self.path.startswith("/sent"):
            body = b"<title>Page Foxtrot</title><h1>Foxtrot</h1><p>Sent."
        self.reply(body)


@pytest.fixture
def page_server():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PageHandler)
    server.languages = []
    server.requests = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    yield server
    server.shutdown()


def highlight(term):
    rows = term.screen.buffer
    return [(y, x) for y in range(term.screen.lines) for x in range(term.screen.columns) if rows[y][x].reverse]


def highlighted_text(term):
    return "".join(term.screen.buffer[y][x].data for y, x in highlight(term))


def settled(term):
    """The row of the current field once the program has drawn a move, or None while it is still drawing (a move
    onto another page of the form redraws it row by row, with the cursor passing over every row). A field is done
    when it is highlighted and the cursor parked on the last row, or, for a text field being edited, when nothing is
    highlighted and the cursor is in the field on its row."""
    screen = term.screen
    body = range(1, screen.lines - 3)
    shown = [y for y in body if any(screen.buffer[y][x].reverse for x in range(screen.columns))]
    y, x = screen.cursor.y, screen.cursor.x
    if shown and y == screen.lines - 1:
        return "\n".join(screen.display[row] for row in shown)
    if not shown and screen.display[-3].startswith("(Textfield") and y in body and 0 <= screen.display[y].find(":") < x:
        return screen.display[y]
    return None


def move_to(term, label, key=DOWN, on_link=False):
    """Moves from link to link until the current link is on the row of `label`, or is `label` itself. Each move is
    seen drawn in full before the row is read or the next key sent."""
    for _ in range(80):
        term.wait_for(lambda s: settled(term) is not None, "the current field drawn")
        if label in (highlighted_text(term) if on_link else settled(term)):
            return
        before = term.text(), highlight(term)
        term.send(key)
        term.wait_for(lambda s: (s, highlight(term)) != before and settled(term) is not None,
                      f"a move towards {label!r}")
    pytest.fail(f"no link on the row of {label!r}; the screen:\n{term.text()}")


def test_a_display_change_renders_again_and_a_header_change_fetches_again(terminal, page_server):
    term = terminal(f"http://127.0.0.1:{page_server.server_address[1]}/delta.html")
    term.wait_text("one [pic.png] two")
    open_options_form(term)
    move_to(term, "Show images")
    # Images are shown as labels unless told otherwise: "ignore" is the entry above.
    term.send("\r")
    term.wait_text("as links")
    term.send(UP + "\r")
    move_to(term, "Accept Changes", UP, on_link=True)
    term.send("\r")
    term.wait_for(lambda s: "one two" in s and "Options Menu" not in s, "the page without the image's label")
    # Rendered again from what was fetched: the server saw one request.
    assert len(page_server.languages) == 1

    open_options_form(term)
    move_to(term, "Preferred document language")
    term.send("\x15fr\r")
    # Return takes the typed language and moves on: only then may the next moves start.
    term.wait_for(lambda s: ": fr___" in s and "HTTP protocol" in (settled(term) or ""),
                  "the language typed and the next field current")
    move_to(term, "Accept Changes", UP, on_link=True)
    term.send("\r")
    term.wait_for(lambda s: "Delta" in s and "Options Menu" not in s, "the page again")
    term.wait_for(lambda s: len(page_server.languages) == 2, "a second fetch")
    assert "fr" in page_server.languages[1]
    quit_program(term)


def test_a_visit_to_the_options_leaves_the_next_submission_as_it_was(terminal, page_server):
    term = terminal(f"http://127.0.0.1:{page_server.server_address[1]}/form.html")
    term.wait_text("Echo")
    open_options_form(term)
    term.send(LEFT)
    term.wait_for(lambda s: "Echo" in s and "Options Menu" not in s, "the page with the form again")
    ready(term)
    term.send("\r")
    term.wait_text("Foxtrot")
    # An ordinary submission: nothing asked the caches along the way to be passed by.
    assert page_server.requests[-1] == ("/sent?", None)
    quit_program(term)
