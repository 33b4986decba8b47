"""Sending mail from a page on a terminal, through a stub mailer that keeps what it was given."""
import os
import signal

import pytest

from test_browsing import loaded, terminal  # noqa: F401 (a fixture)


def mailer_config(stub, tmp_path, script, *lines):
    """A configuration file whose mailer is a stub running `script`, with further lines of its own."""
    config = tmp_path / "mail.cfg"
    config.write_text("".join(f"{line}\n" for line in (f"system_mail:{stub('mailer', script)}", *lines)))
    return config


@pytest.mark.parametrize("status", [0, 1])
def test_mail_link_sends_the_headers_and_body_typed_and_the_program_ends_cleanly(terminal, home, tmp_path, stub,
                                                                                 status):
    sent = tmp_path / "sent"
    config = mailer_config(stub, tmp_path, f'echo "arguments: $*" > {sent}\ncat >> {sent}\nexit {status}\n',
                           "system_mail_flags:-t -oi")
    page = tmp_path / "page.html"
    page.write_text('<title>Mail page</title><p><a href="mailto:owner@example.org?subject=Hello">Write</a>')
    term = terminal(f"-cfg={config}", page)
    term.wait_text("Write")
    loaded(term)
    term.send("\r")
    # A long answer leaves the cursor far to the right: the next question still starts its own line, whole.
    name = "Carol Example of the Society for Rather Long Names in Mail Headers"
    term.answer(("X-Personal_Name:", name), ("From:", "carol@example.org"), "Subject:", "Cc:",
                ("single period", "A body line.\r."))
    term.wait_text("Send this comment?")
    # Each answer stays on the composing screen, on its own line below its question.
    shown = [line.rstrip() for line in term.text().splitlines()]
    for question, answer in (
            (" Please enter your name, or leave it blank to remain anonymous", f"X-Personal_Name: {name}"),
            (" Please enter a mail address or some other", "From: carol@example.org"),
            (" means to contact you, if you desire a response.", "From: carol@example.org"),
            (" Use Control-U to erase the default.", "Subject: Hello"),
            (" on a line and press enter again.", "A body line.")):
        assert question in shown and answer in shown and shown.index(question) < shown.index(answer), term.text()
    term.send("y")
    term.wait_for(lambda _: sent.exists() and "A body line." in sent.read_text(), "the mailer to be given the text")
    if status:
        # A mail program that fails is reported on one line, whole, and the message is kept where it outlives the
        # program's temporary files.
        term.wait_text("Alert!: Mail failed; your message is kept in ~/dead.letter")
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    # The text's temporary file is closed once, whether it was sent or not.
    assert term.wait_exit() == 0
    lines = sent.read_text().splitlines()
    assert lines[:2] == ["arguments: -t -oi", "To: owner@example.org"]
    for line in (f"X-Personal_Name: {name}", "From: carol@example.org", "Subject: Hello", "A body line."):
        assert line in lines
    assert lines.index("Subject: Hello") < lines.index("") < lines.index("A body line.")
    kept = home / "dead.letter"
    assert kept.exists() == bool(status)
    if status:
        assert kept.read_text().splitlines() == lines[1:] + [""]
        assert kept.stat().st_mode & 0o077 == 0


@pytest.mark.parametrize("preparsed, question, first", [
    (False, "Do you wish to include the original message?", "Owned page"),
    (True, "Do you wish to include the preparsed source?", "<TITLE>Owned page</TITLE>"),
])
def test_a_comment_in_the_editor_starts_from_the_document_or_its_parsed_source(terminal, tmp_path, stub, preparsed,
                                                                                question, first):
    edited = tmp_path / "edited"
    editor = stub("editor", f'cp "$1" {edited}\n')
    config = tmp_path / "mail.cfg"
    config.write_text(f"system_mail:{tmp_path / 'mailer'}\n")
    page = tmp_path / "page.html"
    page.write_text('<title>Owned page</title><link rev=made href="mailto:owner@example.org"><h1>Owned page</h1>'
                    '<p>The text.')
    term = terminal(f"-cfg={config}", f"-editor={editor}", "-nocc", *(["-preparsed"] if preparsed else []), page)
    term.wait_text("The text.")
    if preparsed:
        term.send("\\")
        term.wait_text("<TITLE>Owned page")
    term.send("c")
    term.wait_text("Do you wish to send a comment?")
    term.send("y")
    term.answer("X-Personal_Name:", "From:", "Subject:")
    term.wait_text(question)
    term.send("y")
    term.wait_text("Send this comment?")
    # The parsed source goes in as it is; the document goes in quoted.
    lines = edited.read_text().splitlines()
    assert first in lines[0], lines
    assert all(line.startswith(">") for line in lines if line) != preparsed, lines
    term.send("n")


def test_a_line_break_in_a_subject_from_the_page_never_adds_a_header_line(terminal, tmp_path, stub):
    sent = tmp_path / "sent"
    config = mailer_config(stub, tmp_path, f"cat > {sent}\n")
    page = tmp_path / "page.html"
    page.write_text('<p><a href="mailto:owner@example.org" title="Hi&#10;Bcc: evil@example.org">Write</a>')
    term = terminal(f"-cfg={config}", "-nocc", page)
    term.wait_text("Write")
    loaded(term)
    term.send("\r")
    term.answer("X-Personal_Name:", "From:", "Subject: Hi?Bcc:", ("single period", "Text.\r."))
    term.wait_text("Send this comment?")
    term.send("y")
    term.wait_for(lambda _: sent.exists() and "Text." in sent.read_text(), "the mailer to be given the text")
    lines = sent.read_text().splitlines()
    assert "Subject: Hi?Bcc: evil@example.org" in lines, lines
    assert not any(line.startswith("Bcc:") for line in lines), lines


@pytest.mark.parametrize("interrupt", ["signal", "Control-C"])
def test_an_interrupt_while_composing_cancels(terminal, tmp_path, stub, interrupt):
    """A SIGINT from outside cancels at the next key; Control-C typed on the screen is that key."""
    sent = tmp_path / "sent"
    config = mailer_config(stub, tmp_path, f"cat > {sent}\n")
    page = tmp_path / "page.html"
    page.write_text('<p><a href="mailto:owner@example.org">Write</a>')
    term = terminal(f"-cfg={config}", page)
    term.wait_text("Write")
    loaded(term)
    term.send("\r")
    term.wait_text("X-Personal_Name:")
    if interrupt == "signal":
        os.kill(term.pid, signal.SIGINT)
        term.send("a")
    else:
        term.send("\x03")
    term.wait_text("Cancelled!!!")
    assert "X-Personal_Name: a" not in term.text()
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    assert term.wait_exit() == 0
    assert not sent.exists()
