"""The options screens on a real terminal: the form and the key-driven menu change settings, save them to the settings
file, and what was saved is in force at the next start."""
from test_browsing import DOWN, UP, quit_program, site, terminal  # noqa: F401  (the fixtures)


def open_options_form(term):
    """Opens the form and waits until it is loaded: keys typed while a page still loads are taken by the transfer.
    The status line tells of the further pages only once the main loop shows the page."""
    term.send("o")
    term.wait_text("-- press space for next page --")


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
    term.send(DOWN * 2 + "\r")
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
    term.send("o")
    term.wait_text("(K)eypad mode                : Form fields are numbered")
    term.send("r")
    term.wait_for(lambda s: "Alpha" in s and "Options Menu" not in s, "the page after leaving the menu")
    quit_program(term)
