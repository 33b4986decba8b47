"""A session saved at the end of one run and restored at the start of the next."""
import stat

from test_browsing import DOWN, LEFT, loaded, quit_program, site, terminal  # noqa: F401 (fixtures)


def test_history_and_visited_links_come_back_in_the_next_run(terminal, site, tmp_path):
    session = tmp_path / "session"
    term = terminal(f"-session={session}", site / "a.html")
    term.wait_text("Alpha")
    loaded(term)
    term.send("\r")
    term.wait_text("Bravo")
    quit_program(term)
    text = session.read_text()
    assert text.startswith("# zorbel session\n")
    assert "\nh 1 0 file://localhost" in text and "a.html\tPage Alpha\n" in text
    assert "\nV 1 file://localhost" in text and "b.html\tPage Bravo\n" in text
    assert stat.S_IMODE(session.stat().st_mode) == 0o600

    # The next run starts elsewhere, and can go back to where the last one had been.
    term = terminal(f"-session={session}", site / "c.html")
    term.wait_text("Charlie")
    loaded(term)
    term.send(LEFT)
    term.wait_text("Alpha")
    term.send("V")
    term.wait_for(lambda s: "Page Bravo" in s and "Page Charlie" in s, "the visited links of both runs")
    quit_program(term)



def test_a_session_that_cannot_be_written_says_so(terminal, site, tmp_path):
    term = terminal(f"-session={tmp_path / 'missing' / 'session'}", site / "a.html")
    term.wait_text("Alpha")
    quit_program(term)
    assert "Cannot write to file." in term.text()
