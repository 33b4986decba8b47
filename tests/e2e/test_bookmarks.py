"""Bookmarks, the information page, the rendering toggles and the shell, driven on a terminal."""
import os
import resource
import signal
import stat

import pytest

from test_browsing import DOWN, LEFT, UP, loaded, quit_program, site, terminal  # noqa: F401 (fixtures)


def add_link(term, title_suffix="", outcome="Done!"):
    """Saves the current link as a bookmark and waits for the message that ends it."""
    term.send("a")
    term.wait_text("Save D)ocument or L)ink to bookmark file or C)ancel?")
    term.send("l")
    term.wait_text("Title: ")
    term.send(title_suffix + "\r")
    term.wait_text(outcome)


def remove_current_bookmark(term, gone, kept):
    """Removes the bookmark of the current link, saying yes, and waits for the page without `gone` but with `kept`."""
    term.send("R")
    term.wait_text("Do you really want to delete this link from your bookmark file?")
    term.send("y")
    term.wait_for(lambda s: gone not in s and kept in s, f"the page without {gone!r}")


def test_add_view_and_remove_bookmarks(terminal, site, home):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    add_link(term, ' "<x>"')
    bookmarks = home / "zorbel_bookmarks.html"
    text = bookmarks.read_text()
    assert text.startswith("<head>\n")
    assert '<LI><a href="file://localhost' in text
    assert 'b.html">the bravo page &quot;&lt;x&gt;&quot;</a>\n' in text
    assert stat.S_IMODE(bookmarks.stat().st_mode) == 0o600
    term.send(DOWN)
    add_link(term)
    assert text in bookmarks.read_text(), "a second bookmark is appended"

    term.send("v")
    term.wait_for(lambda s: 'the bravo page "<x>"' in s and "the charlie page" in s, "both bookmarks listed")
    # The first link is current: it goes, the other line stays as it was.
    remove_current_bookmark(term, "bravo", "the charlie page")
    after = bookmarks.read_text()
    assert "b.html" not in after and 'c.html">the charlie page</a>\n' in after
    quit_program(term)


def test_removal_refuses_a_line_that_does_not_hold_the_link(terminal, site, home):
    bookmarks = home / "zorbel_bookmarks.html"
    # Two links on one line: the second cannot be taken out without the first.
    bookmarks.write_text('<title>Bookmark file</title>\n<ol>\n'
                         '<LI><a href="http://a.test/">A</a> <a href="http://b.test/">B</a>\n')
    before = bookmarks.read_text()
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("v")
    term.wait_text("Bookmark file")
    term.send(DOWN + "R")
    term.wait_text("Do you really want to delete this link")
    term.send("y")
    term.wait_text("Link is not by itself all on one line in bookmark file.")
    assert bookmarks.read_text() == before
    quit_program(term)


def test_an_unreadable_bookmark_file_is_never_replaced(terminal, site, home):
    bookmarks = home / "zorbel_bookmarks.html"
    bookmarks.write_text("<ol>\n<LI><a href=\"http://kept.test/\">kept</a>\n")
    if os.geteuid() == 0:
        pytest.skip("permissions do not stop this user")
    bookmarks.chmod(0)
    try:
        term = terminal(site / "a.html")
        term.wait_text("Alpha")
        add_link(term, outcome="ERROR - unable to open bookmark file.")
    finally:
        bookmarks.chmod(0o600)
    assert "kept.test" in bookmarks.read_text()


def test_an_entry_that_a_full_disk_cuts_short_leaves_the_file_as_it_was(terminal, site, home):
    bookmarks = home / "zorbel_bookmarks.html"
    bookmarks.write_text("<ol>\n<LI><a href=\"http://kept.test/\">kept</a>\n")
    before = bookmarks.read_bytes()
    # A file-size limit just past the file's end fails the write of the entry part of the way, as a full disk does.
    kept, handler = resource.getrlimit(resource.RLIMIT_FSIZE), signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (len(before) + 10, kept[1]))
    try:
        term = terminal(site / "a.html")
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, kept)
        signal.signal(signal.SIGXFSZ, handler)
    term.wait_text("Alpha")
    add_link(term, outcome="ERROR - unable to open bookmark file.")
    assert bookmarks.read_bytes() == before
    quit_program(term)


def test_the_information_page_shows_the_document_and_goes_back(terminal, site):
    (site / "q.html").write_text('<title>Tom &amp; "Jerry" &lt;b&gt;</title><p><a href="a.html?x=&quot;1&quot;">x</a>')
    term = terminal(site / "q.html")
    term.wait_text("Tom")
    loaded(term)
    term.send("=")
    term.wait_text("Information about the current document")
    term.wait_for(lambda s: 'Linkname:Tom & "Jerry" <b>' in s and "q.html" in s, "the document's title and address")
    term.wait_text("Link that you currently have selected")
    term.wait_text('a.html?x="1"')
    # The same key on the page itself goes back.
    term.send("=")
    term.wait_for(lambda s: "Information about" not in s and "Tom" in s, "the document again")
    quit_program(term)


def test_toggles_say_what_they_switched(terminal, site):
    term = terminal(site / "a.html")
    term.wait_text("Alpha")
    # Each fetches the page again; the page's own status line comes back when it is shown.
    for key, message in (("\x11", "TABLE center disable."), ("`", "Minimal comment parsing "), ("'", "Historical comment parsing ON"),
                         ("\x11", "TABLE center enable.")):
        term.send(key)
        term.wait_text(message)
        term.wait_text("Commands: Use arrow keys")
    quit_program(term)


def test_the_shell_is_refused_under_its_restriction(terminal, site):
    term = terminal("-restrictions=shell", site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("!")
    term.wait_text("Spawning is currently disabled.")
    quit_program(term)


def test_book_starts_on_the_bookmark_page_and_the_start_page_is_offered_at_the_address_prompt(terminal, site, home):
    bookmarks = home / "zorbel_bookmarks.html"
    bookmarks.write_text('<title>Bookmark file</title>\n<ol>\n<LI><a href="http://kept.test/">kept mark</a>\n'
                         '<LI><a href="http://gone.test/">gone mark</a>\n')
    term = terminal("-book", site / "a.html")
    term.wait_text("kept mark")
    loaded(term)
    # The page is the bookmark file itself: removal acts on it.
    term.send(DOWN)
    remove_current_bookmark(term, "gone mark", "kept mark")
    assert "gone.test" not in bookmarks.read_text()
    term.send("g")
    term.wait_text("URL to open:")
    term.send(UP)
    term.wait_text("a.html")
    term.send("\x07")
    quit_program(term)


def test_a_bookmark_file_named_as_the_start_file_is_its_bookmark_page(terminal, home):
    bookmarks = home / "zorbel_bookmarks.html"
    bookmarks.write_text('<title>Bookmark file</title>\n<ol>\n<LI><a href="http://gone.test/">gone mark</a>\n'
                         '<LI><a href="http://kept.test/">kept mark</a>\n')
    term = terminal(bookmarks)
    term.wait_text("gone mark")
    remove_current_bookmark(term, "gone mark", "kept mark")
    assert "gone.test" not in bookmarks.read_text()
    quit_program(term)


def test_book_without_a_bookmark_file_starts_on_the_start_page(terminal, site):
    term = terminal("-book", site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send(LEFT)
    quit_program(term)


def test_a_hotlist_page_follows_its_file_after_a_removal_and_an_addition(terminal, site, home):
    bookmarks = home / "zorbel_bookmarks.html"
    bookmarks.write_text("ncsa-xmosaic-hotlist-format-1\nDefault\nhttp://gone.test/ Mon Dec 28 10:00:00 2026\nGone A\n"
                         "http://kept.test/ Mon Dec 28 10:00:00 2026\nKept B\n")
    term = terminal("-book", site / "a.html")
    term.wait_text("Converted Mosaic Hotlist")
    term.wait_text("Gone A")
    remove_current_bookmark(term, "Gone A", "Kept B")
    term.send("a")
    term.wait_text("Save L)ink to bookmark file or C)ancel?")
    term.send("l")
    term.wait_text("Title: ")
    term.send("\x15Again\r")
    term.wait_for(lambda s: "2. Again" in s, "the page with the new bookmark")
    lines = bookmarks.read_text().splitlines()
    assert lines[2].startswith("http://kept.test/ ") and lines[3] == "Kept B"
    assert lines[4].startswith("http://kept.test/ ") and lines[5] == "Again"
    quit_program(term)
