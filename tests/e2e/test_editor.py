"""The external editor, run with the screen stopped around it: here on the body of a comment to a page's owner."""
import os

from test_browsing import loaded, quit_program, terminal  # noqa: F401  (the fixture)


def test_a_comment_is_written_in_the_editor_and_its_backup_goes(terminal, tmp_path, stub):
    page = tmp_path / "owned.html"
    page.write_text('<title>Owned Page</title><link rev="made" href="mailto:owner@h.test"><h1>Owned</h1>')
    # The stub editor appends a line to the file it is given, notes its arguments and leaves a backup, as many do.
    editor = stub("editor.sh", 'for f; do last=$f; done\necho "written in the editor" >> "$last"\n'
                  f'echo "$@" > {tmp_path}/editor-args\necho old > "$last~"\n')
    mailer = stub("mailer.sh", f"cat > {tmp_path}/sent\n")
    config = tmp_path / "mail.cfg"
    config.write_text(f"SYSTEM_MAIL:{mailer}\n")

    term = terminal(f"-cfg={config}", f"-editor={editor}", page)
    term.wait_text("Owned")
    loaded(term)
    term.send("c")
    term.wait_text("Do you wish to send a comment?")
    term.send("y")
    term.answer("X-Personal_Name:", "From:", "Subject:", "Cc:")
    term.wait_text("Do you wish to include the original message?")
    term.send("n")
    term.wait_text("Send this comment?")
    term.send("y")
    term.wait_for(lambda s: "Owned" in s and "Send this comment?" not in s, "the page again")
    sent = (tmp_path / "sent").read_text()
    assert "To: owner@h.test" in sent
    assert sent.rstrip().endswith("written in the editor")
    # The editor got the message file as one word; its backup beside the browser's temporary file is gone.
    edited = (tmp_path / "editor-args").read_text().split()
    assert len(edited) == 1
    assert not os.path.exists(edited[0] + "~")
    quit_program(term)


def test_a_text_area_is_edited_in_the_editor_from_inside_the_field(terminal, tmp_path):
    page = tmp_path / "area.html"
    page.write_text("<title>Area</title><form><textarea name=t rows=2 cols=30>first line</textarea></form>")
    editor = tmp_path / "editor.sh"
    editor.write_text('#!/bin/sh\nfor f; do last=$f; done\necho "added in the editor" >> "$last"\n')
    os.chmod(editor, 0o755)
    term = terminal(f"-editor={editor}", page)
    term.wait_text("(Textarea) Enter text.")
    # ^X e in the default edit map: the prefix key, then the key of the editor command.
    term.send("\x18e")
    term.wait_text("added in the editor")
    assert "first line" in term.text()
    # The program goes on: the area takes more keys, and none typed ahead is lost once the screen is back.
    term.send("xy")
    term.wait_text("first linexy")
