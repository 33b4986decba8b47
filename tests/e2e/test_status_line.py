"""What stands on the status line between commands: the current link's status, drawn over every message once the
message has had its pause, except the answer to a key that is bound to nothing."""
import gzip

import pytest

from loopback import QuietHandler, serving
from test_browsing import LEFT, quit_program, site, terminal  # noqa: F401  (the fixtures)

# The pages of `site` fit on one screen: in novice mode their status line, two rows above the help lines, says so.
PAGE_STATUS = "Commands: Use arrow keys to move"


def status_row(term, from_bottom=3):
    return term.text().splitlines()[-from_bottom]


def settle(term, seconds):
    """Reads what the program draws for a while without waiting for anything in particular."""
    for _ in range(int(seconds * 10)):
        term.pump(0.1)


def wait_for_page_status(term, timeout=8):
    term.wait_for(lambda s: s.splitlines()[-3].startswith(PAGE_STATUS), "the page's status line", timeout)


@pytest.mark.parametrize("keys, message", [
    ("-", "You are already at the beginning of this document."),
    (LEFT, "You are already at the first document"),
    ("/nowhere\r", "'nowhere' not found!"),
    ("/\x07", "Cancelled!!!"),
    ("qn", "Excellent!!!"),
    ("099\r", "You have entered an invalid link number."),
])
def test_a_message_gives_way_to_the_page_status_after_its_pause(terminal, site, keys, message):
    term = terminal(site / "a.html")
    wait_for_page_status(term)
    term.send(keys)
    term.wait_text(message)
    # The message was shown for its pause and is in the ring; then the loop draws the page's status over it.
    wait_for_page_status(term)
    quit_program(term)


def test_forward_with_nothing_ahead_says_so_at_every_press(terminal, site):
    term = terminal(site / "a.html")
    wait_for_page_status(term)
    for _ in range(2):
        term.send("\x15")
        term.wait_text("No next document present")
        wait_for_page_status(term)
    quit_program(term)


def test_an_unmapped_key_keeps_its_hint_through_the_next_turn(terminal, site, tmp_path):
    # For an advanced user the status line names the current link, so the hint that stays is told apart from it.
    config = tmp_path / "advanced.cfg"
    config.write_text("default_user_mode:ADVANCED\n")
    term = terminal(f"-cfg={config}", site / "a.html")
    term.wait_for(lambda s: s.splitlines()[-1].strip().endswith("b.html"), "the current link on the status line")
    term.send("~")
    term.wait_text("Commands: Use arrow keys to move")
    # Long after the information pause the hint still stands; the next command's turn draws the link again.
    settle(term, 2.5)
    assert status_row(term, 1).startswith("Commands: Use arrow keys to move"), term.text()
    term.send("\x0c")
    term.wait_for(lambda s: s.splitlines()[-1].strip().endswith("b.html"), "the current link again")
    quit_program(term)


class Transfers(QuietHandler):
    """A page sent compressed, and a page that is not there."""

    def do_GET(self):
        if self.path == "/packed":
            body = gzip.compress(b"<title>Packed</title><p>Packed words <a href=/missing>missing link</a>" * 3)
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            self.reply(b"<title>Missing</title><p>No such page here.", status=404)


@pytest.mark.parametrize("path, text", [("/packed", "Packed words"), ("/missing", "No such page here.")])
def test_no_transfer_message_stays_after_a_load(terminal, path, text):
    with serving(Transfers) as base:
        term = terminal(f"{base}{path}")
        term.wait_text(text)
        wait_for_page_status(term)
        screen = term.text()
        # Neither the last progress message nor the command that unpacked the page into a temporary file is left.
        for left in ("Data transfer complete", "gzip", "TMP"):
            assert left not in screen, screen
        quit_program(term)


def test_nostatus_leaves_the_page_status_out_but_shows_messages(terminal, site):
    term = terminal("-nostatus", site / "a.html")
    term.wait_text("Alpha")
    term.wait_text("Arrow keys: Up and Down to move.")
    settle(term, 1)
    assert status_row(term).strip() == "", term.text()
    # A message is drawn all the same.
    term.send(LEFT)
    term.wait_text("You are already at the first document")
    quit_program(term)
