"""The directory editor, printing, downloads and uploads on a terminal, acting on a real scratch directory with names
that a shell or a program would otherwise take apart."""
import filecmp
import os
import stat
import sys
import urllib.parse

import pytest

from loopback import QuietHandler, serving
from test_browsing import DOWN, LEFT, UP, Terminal, highlighted, quit_program, ready, terminal  # noqa: F401  (the fixture)

CTRL_U = "\x15"


@pytest.fixture
def scratch(tmp_path):
    path = tmp_path / "scratch"
    path.mkdir()
    return path


def listing(terminal, directory, *options):
    """The program on the listing of `directory`, its first entry ("..") current."""
    term = terminal(*options, f"file://localhost{urllib.parse.quote(str(directory))}/")
    term.wait_text("Current directory is")
    ready(term)
    # A move down and back, each seen on the screen, before the test's own keys: the first keys of a run can be
    # lost even once the page looks ready, so the first move is sent again until it is seen. A move that was only
    # slow and is made twice does no harm here: the way back goes up to ".." whatever the number of steps.
    if not os.listdir(directory):
        return term
    for _ in range(5):
        ready(term)
        before = highlighted(term)
        term.send(DOWN)
        try:
            term.wait_for(lambda screen: highlighted(term) not in ("", before), "the next link", timeout=4)
            break
        except AssertionError:
            continue
    else:
        pytest.fail(f"no move to the next link; the screen:\n{term.text()}")
    for _ in range(60):
        if highlighted(term).strip() == "..":
            break
        moved(term, UP, "the previous link")
    return term


def moved(term, key, what):
    """Sends a movement key once the program reads keys again, and waits for another link to be drawn current. A key
    sent while the program is still busy with a page would be read as an interrupt; one sent twice would move on
    too far, onto a link that may act on files."""
    ready(term)
    before = highlighted(term)
    term.send(key)
    term.wait_for(lambda screen: highlighted(term) not in ("", before), what)


def step_down(term, count=1):
    """Moves the current link down, each step seen on the screen before the next key."""
    for _ in range(count):
        moved(term, DOWN, "the next link")


def go_to(term, text):
    """Moves down to the link whose text holds `text`."""
    for _ in range(60):
        if text in highlighted(term):
            return
        step_down(term)
    pytest.fail(f"no link {text!r}; the screen:\n{term.text()}")


def tag_entries(term, number):
    """Tags the first `number` entries of a listing: tagging moves on to the next entry."""
    step_down(term)
    for count in range(1, number + 1):
        term.send("t")
        term.wait_for(lambda screen: screen.count("  + ") == count, f"{count} tags")


def choose(term, text):
    go_to(term, text)
    term.send("\r")


def answer(term, prompt, text):
    term.wait_text(prompt)
    term.send(CTRL_U + text + "\r")


def config(tmp_path, *lines):
    path = tmp_path / "zorbel.cfg"
    path.write_text("".join(line + "\n" for line in lines))
    return f"-cfg={path}"


def test_create_and_rename_take_names_as_they_are(terminal, scratch):
    (scratch / "-lead").write_text("x")
    (scratch / "a b").write_text("x")
    os.symlink("nowhere", scratch / "zz-link")
    term = listing(terminal, scratch)
    term.send("c")
    term.wait_text("Create file or directory (f or d):")
    term.send("f")
    answer(term, "Enter name of file to create:", "new 'one' $(touch pwned) [1]")
    term.wait_text("new 'one' $(touch pwned) [1]")
    ready(term)
    assert (scratch / "new 'one' $(touch pwned) [1]").is_file()
    assert not any(path.name == "pwned" for path in scratch.parent.rglob("pwned"))

    go_to(term, "-lead")
    term.send("m")
    term.wait_text("Modify name, location, or permission")
    term.send("n")
    answer(term, "Enter new name for file: -lead", "-renamed \"q\"")
    term.wait_text("-renamed \"q\"")
    ready(term)
    assert (scratch / "-renamed \"q\"").read_text() == "x"
    assert not (scratch / "-lead").exists()
    quit_program(term)


@pytest.mark.parametrize("kind, name, alert", [
    ("f", "a b", "There is already a file with that name!"),
    ("d", "a b", "There is already a file with that name!"),
    ("f", "zz-link", "The specified name is already in use!"),
    ("d", "sub", "There is already a directory with that name!"),
    ("d", ".hidden", "Illegal filename; request ignored."),
    ("f", "x//y", "Illegal redirection \"//\" found! Request ignored."),
])
def test_create_refuses_what_is_there_and_illegal_names(terminal, scratch, kind, name, alert):
    (scratch / "a b").write_text("keep")
    (scratch / "sub").mkdir()
    os.symlink("nowhere", scratch / "zz-link")
    term = listing(terminal, scratch)
    term.send("c")
    term.wait_text("Create file or directory (f or d):")
    term.send(kind)
    answer(term, "Enter name", name)
    term.wait_text(alert)
    ready(term)
    assert (scratch / "a b").read_text() == "keep"
    assert os.readlink(scratch / "zz-link") == "nowhere"
    assert sorted(os.listdir(scratch)) == ["a b", "sub", "zz-link"]
    quit_program(term)


def test_a_rename_onto_a_dangling_link_is_refused(terminal, scratch):
    (scratch / "a").write_text("x")
    os.symlink("nowhere", scratch / "b")
    term = listing(terminal, scratch)
    go_to(term, "a")
    term.send("m")
    term.wait_text("Modify name, location, or permission")
    term.send("n")
    answer(term, "Enter new name for file: a", "b")
    term.wait_text("The specified name is already in use!")
    ready(term)
    assert (scratch / "a").read_text() == "x"
    assert os.readlink(scratch / "b") == "nowhere"
    quit_program(term)


def test_tagged_removal_takes_files_directories_and_dangling_links(terminal, scratch):
    (scratch / "a file").write_text("x")
    (scratch / "b dir").mkdir()
    os.symlink("nowhere", scratch / "c link")
    (scratch / "d kept").write_text("x")
    term = listing(terminal, scratch)
    # A listing being edited shows the directory editor's keys on the novice help line.
    term.wait_text("C)reate  D)ownload  E)dit  F)ull menu  M)odify  R)emove  T)ag  U)pload")
    tag_entries(term, 3)
    ready(term)
    term.send("r")
    answer(term, "Remove all tagged files and directories?", "y")
    term.wait_for(lambda screen: "a file" not in screen, "the listing without the removed entries")
    ready(term)
    assert os.listdir(scratch) == ["d kept"]
    quit_program(term)


# A listing whose own name holds an escape sequence: its address is decoded once, not twice.
@pytest.mark.parametrize("folder", ["", "at 100%41"])
def test_tagged_items_move_through_the_menu(terminal, scratch, folder):
    scratch = scratch / folder
    scratch.mkdir(exist_ok=True)
    (scratch / "$(x) one").write_text("1")
    (scratch / "[two]").write_text("2")
    (scratch / "to").mkdir()
    term = listing(terminal, scratch)
    tag_entries(term, 2)
    ready(term)
    term.send("f")
    term.wait_text("2 tagged items:")
    term.wait_text("Move all tagged items to another location.")
    ready(term)
    choose(term, "Move all tagged items")
    answer(term, "Enter new location for tagged items:", "to")
    term.wait_text("Current directory is")
    term.wait_for(lambda screen: "[two]" not in screen, "the listing after the move")
    ready(term)
    assert sorted(os.listdir(scratch / "to")) == ["$(x) one", "[two]"]
    quit_program(term)


def test_a_tagged_move_never_replaces_a_name_in_the_destination(terminal, scratch):
    (scratch / "a").write_text("a")
    (scratch / "b").write_text("new")
    (scratch / "to").mkdir()
    (scratch / "to" / "b").write_text("old")
    term = listing(terminal, scratch)
    tag_entries(term, 2)
    ready(term)
    # The newest tag goes first; its refusal ends the move before anything has moved.
    term.send("m")
    answer(term, "Enter new location for tagged items:", "to")
    # The refusal clears the tags; its alert may be gone before the screen is read.
    term.wait_for(lambda screen: "  + " not in screen, "the listing without tags")
    ready(term)
    assert (scratch / "to" / "b").read_text() == "old"
    assert sorted(os.listdir(scratch)) == ["a", "b", "to"]
    quit_program(term)


def test_the_menu_shows_names_as_text(terminal, scratch):
    name = "<b>&amp;\"x\""
    (scratch / name).write_text("x")
    term = listing(terminal, scratch)
    go_to(term, name)
    term.send("f")
    term.wait_text("Current selection:")
    term.wait_text("<b>&amp;")
    ready(term)
    quit_program(term)


def change_permissions(term, scratch, name, toggles):
    """Opens the permission form of `name`, toggles the boxes at the given positions and submits it."""
    go_to(term, name)
    term.send("m")
    term.wait_text("Modify name, location, or permission")
    term.send("p")
    term.wait_text(f"Permissions for {name}")
    term.wait_text("Specify permissions below:")
    ready(term)
    position = 0
    for box in toggles:
        step_down(term, box - position)
        before = highlighted(term)
        term.send("\r")
        term.wait_for(lambda screen: highlighted(term) != before, "the toggled box")
        position = box
    return position


def test_permissions_change_through_the_form(terminal, scratch):
    path = scratch / "file x"
    path.write_text("x")
    path.chmod(0o644)
    term = listing(terminal, scratch)
    # Boxes: owner read, write, execute, group read, write, execute, others read, write, execute; then Submit.
    change_permissions(term, scratch, "file x", [2, 6])
    choose(term, "Submit")
    term.wait_text("-rwxr-----")
    ready(term)
    assert stat.S_IMODE(path.stat().st_mode) == 0o740
    quit_program(term)


def test_without_execute_changes_a_file_keeps_its_execute_bits(terminal, scratch):
    path = scratch / "tool"
    path.write_text("x")
    path.chmod(0o755)
    term = listing(terminal, scratch, "-restrictions=change_exec_perms")
    # Without the execute boxes: owner read, write, group read, write, others read, write; then Submit.
    change_permissions(term, scratch, "tool", [1])
    term.wait_for(lambda screen: "Execute" not in screen, "a form without execute boxes")
    ready(term)
    choose(term, "Submit")
    term.wait_text("-r-xr-xr-x")
    ready(term)
    assert stat.S_IMODE(path.stat().st_mode) == 0o555
    quit_program(term)


def test_pack_and_unpack_with_tar_and_gzip(terminal, scratch):
    folder = scratch / "-my dir's $(x)"
    folder.mkdir()
    (folder / "inside").write_text("content")
    term = listing(terminal, scratch)
    go_to(term, folder.name)
    term.send("f")
    term.wait_text("Tar and compress")
    ready(term)
    choose(term, "Tar and compress")
    archive = scratch / (folder.name + ".tar.gz")
    term.wait_text(archive.name)
    ready(term)
    assert archive.stat().st_size > 0

    # Packing again would replace the archive: refused.
    go_to(term, folder.name + "/")
    term.send("f")
    term.wait_text("Tar and compress")
    ready(term)
    choose(term, "Tar and compress")
    term.wait_text("There is already a file with that name!")
    ready(term)

    (folder / "inside").unlink()
    folder.rmdir()
    term.wait_text("Current directory is")
    ready(term)
    term.send("\x12")  # reload the listing
    term.wait_for(lambda screen: f"{folder.name}/" not in screen, "the listing without the directory")
    ready(term)
    go_to(term, archive.name)
    term.send("f")
    term.wait_text("Expand")
    ready(term)
    choose(term, "Expand")
    term.wait_text(f"{folder.name}/")
    ready(term)
    assert (folder / "inside").read_text() == "content"
    assert not (scratch / "x").exists()
    quit_program(term)


@pytest.mark.parametrize("lines, alert", [
    ([], "The command failed:"),
    (["gzip_path:"], "This action needs gzip_path, which is not configured."),
])
def test_an_archive_command_that_fails_or_is_missing_says_so(terminal, scratch, tmp_path, lines, alert):
    (scratch / "plain.gz").write_text("not gzip data")
    term = listing(terminal, scratch, config(tmp_path, *lines))
    go_to(term, "plain.gz")
    term.send("f")
    term.wait_text("Uncompress")
    ready(term)
    choose(term, "Uncompress")
    term.wait_text(alert)
    ready(term)
    assert (scratch / "plain.gz").read_text() == "not gzip data"
    quit_program(term)


def test_upload_runs_in_the_directory_with_a_checked_name(terminal, scratch, tmp_path):
    cfg = config(tmp_path, "uploader:Make it:printf up > %s:FALSE")
    term = listing(terminal, scratch, cfg)
    term.send("u")
    term.wait_text("Upload To:")
    term.wait_text("Make it")
    ready(term)
    choose(term, "Make it")
    answer(term, "Enter a filename:", "up $(x).txt")
    term.wait_text("Current directory is")
    ready(term)
    target = scratch / "up $(x).txt"
    term.wait_text(target.name)
    ready(term)
    assert target.read_text() == "up"
    assert stat.S_IMODE(target.stat().st_mode) == 0o600

    term.send("u")
    term.wait_text("Make it")
    ready(term)
    choose(term, "Make it")
    answer(term, "Enter a filename:", "../escape")
    term.wait_text("Illegal redirection \"../\" found! Request ignored.")
    ready(term)
    assert not (scratch.parent / "escape").exists()
    quit_program(term)


def test_an_upload_into_a_directory_that_went_away_runs_nothing(terminal, scratch, tmp_path, home):
    gone = scratch / "gone"
    gone.mkdir()
    term = listing(terminal, gone, config(tmp_path, "uploader:Write here:printf up > up.txt:FALSE"))
    gone.rmdir()
    term.send("u")
    term.wait_text("Write here")
    ready(term)
    choose(term, "Write here")
    term.wait_text("The command failed:")
    assert not (home / "up.txt").exists()


# What a server may suggest as a download's name, and the one plain name offered for it: never a path, a hidden
# file or an option.
HOSTILE_NAMES = [
    ("../../.profile", "_profile"),
    ("/etc/passwd", "passwd"),
    ("..", "_."),
    ("-rf --no-preserve-root", "_rf---no-preserve-root"),
    ("$(touch pwned)`touch pwned`;x.dat", "$(touch-pwned)`touch-pwned`;x.dat"),
    ("|touch pwned", "_touch-pwned"),
]


class Named(QuietHandler):
    """A page that was itself served with a file name, linking to downloads with and without one of their own, and
    downloads whose names come from the address: /hostile/N names itself after HOSTILE_NAMES[N]."""

    def do_GET(self):
        if self.path == "/page":
            body = b"<title>Named</title><a href=/report>the report</a> <a href=/plain.bin>the plain file</a>"
            disposition = 'inline; filename="page-own.html"'
            kind = "text/html"
        else:
            body = b"data\n"
            kind = "application/octet-stream"
            disposition = {"/report": 'attachment; filename="report.dat"', "/plain.bin": None}.get(self.path)
            if self.path.startswith("/hostile/"):
                name = HOSTILE_NAMES[int(self.path.rsplit("/", 1)[1])][0]
                disposition = f'attachment; filename="{name}"'
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if disposition:
            self.send_header("Content-Disposition", disposition)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


@pytest.fixture
def named_server():
    with serving(Named) as base:
        yield base


def test_a_download_is_offered_under_its_own_name(terminal, named_server):
    term = terminal(named_server + "/page")
    term.wait_text("the plain file")
    ready(term)
    # The name the server gave the download, not the one it gave the page on the screen.
    choose(term, "the report")
    term.wait_text("D)ownload, or C)ancel")
    term.send("d")
    term.wait_text("Download Options")
    term.wait_text(f"Downloaded link: {named_server}/report")
    term.wait_text("Suggested file name: report.dat")
    ready(term)
    term.send(LEFT)
    term.wait_text("the plain file")
    ready(term)
    # A download without a name of its own is named after its address.
    choose(term, "the plain file")
    term.wait_text("D)ownload, or C)ancel")
    term.send("d")
    term.wait_text("Download Options")
    term.wait_text("Suggested file name: plain.bin")
    ready(term)
    quit_program(term)


@pytest.mark.parametrize("number", range(len(HOSTILE_NAMES)))
def test_a_hostile_suggested_name_is_one_plain_word(terminal, named_server, stub, tmp_path, home, number):
    arguments = tmp_path / "arguments"
    keeper = stub("keep", f'printf "%s\\n" "$#" "$2" > "{arguments}"\n')
    cfg = config(tmp_path, f"downloader:Keep it:{keeper} %s %s:FALSE")
    suggested = HOSTILE_NAMES[number][1]
    term = terminal(cfg, f"{named_server}/hostile/{number}")
    term.wait_text("D)ownload, or C)ancel")
    term.send("d")
    term.wait_text(f"Suggested file name: {suggested}")
    ready(term)
    choose(term, "Keep it")
    # The suggestion, taken as it is offered, reaches the command as one word.
    term.wait_text(f"Enter a filename: {suggested}")
    term.send("\r")
    term.wait_for(lambda screen: arguments.exists() and arguments.read_text().count("\n") == 2, "the command's run")
    assert arguments.read_text() == f"2\n{suggested}\n"
    assert not (home / "pwned").exists()
    ready(term)
    quit_program(term)


class Binary(QuietHandler):
    body = bytes(range(256)) * 40

    def do_GET(self):
        self.reply(self.body, "application/octet-stream")


@pytest.fixture
def binary_server():
    with serving(Binary) as base:
        yield base


def test_a_binary_download_is_saved_byte_for_byte(terminal, binary_server, tmp_path, home):
    copied = tmp_path / "by command.bin"
    cfg = config(tmp_path, f"downloader:Copy it:cp %s '{copied}':FALSE", "downloader:Name it:cp %s %s:FALSE",
                 "downloader:Fail it:false %s:FALSE")
    term = terminal(cfg, binary_server + "/data%252Fx.bin")
    term.wait_text("D)ownload, or C)ancel")
    term.send("d")
    term.wait_text("Download Options")
    # The suggested name is decoded once and stays one name.
    term.wait_text("Suggested file name: data%2Fx.bin")
    ready(term)
    choose(term, "Save to disk")
    term.wait_text("Enter a filename: data%2Fx.bin")
    saved = tmp_path / "saved copy.bin"
    answer(term, "Enter a filename:", str(saved))
    term.wait_for(lambda screen: saved.exists(), "the saved file")
    term.wait_text("Download Options")
    ready(term)
    # The page is still the shown one, with the link that was chosen still current; its other links work too.
    term.wait_for(lambda screen: "Save to disk" in highlighted(term), "the chosen link still current")
    choose(term, "Copy it")
    term.wait_for(lambda screen: copied.exists() and copied.stat().st_size == len(Binary.body), "the copy")
    ready(term)
    assert saved.read_bytes() == Binary.body
    assert filecmp.cmp(saved, copied, shallow=False)

    # A typed name is one word, and a file even when it begins with '-'.
    choose(term, "Name it")
    answer(term, "Enter a filename:", "-named $(x).bin")
    named = home / "-named $(x).bin"
    term.wait_for(lambda screen: named.exists() and named.stat().st_size == len(Binary.body), "the named copy")
    ready(term)
    choose(term, "Fail it")
    term.wait_text("The command failed:")
    ready(term)
    quit_program(term)


def test_save_to_disk_can_be_restricted(terminal, binary_server):
    term = terminal("-restrictions=disk_save", binary_server + "/data.bin")
    term.wait_text("D)ownload, or C)ancel")
    term.send("d")
    term.wait_text("Save to disk disabled.")
    ready(term)
    quit_program(term)


@pytest.fixture
def page(tmp_path):
    path = tmp_path / "page.html"
    path.write_text("<title>Printed Page</title><h1>Heading</h1><p>Some words to print.")
    return path


def test_print_to_a_file_and_to_a_command(terminal, page, tmp_path):
    printed = tmp_path / "printed.txt"
    cfg = config(tmp_path, f"printer:Copy printer:cp %s '{printed}':FALSE")
    term = terminal(cfg, page)
    term.wait_text("Heading")
    ready(term)
    term.send("p")
    term.wait_text("Printing Options")
    ready(term)
    # The links: save to a file, mail, the screen, the terminal's printer, the configured printer.
    term.send("\r")
    # The page is shown rendered: its name is offered with the suffix of text.
    term.wait_text("Enter a filename: page.txt")
    saved = tmp_path / "a copy.txt"
    answer(term, "Enter a filename:", str(saved))
    term.wait_for(lambda screen: saved.exists() and "Some words" in saved.read_text(), "the saved text")
    ready(term)
    term.wait_text("Heading")
    ready(term)
    term.send("p")
    term.wait_text("Copy printer")
    ready(term)
    choose(term, "Copy printer")
    term.wait_for(lambda screen: printed.exists() and "Some words" in printed.read_text(), "the printed text")
    ready(term)

    # A pipe is a command the user typed; one that fails says so.
    term.wait_text("Heading")
    ready(term)
    term.send("p")
    term.wait_text("Printing Options")
    ready(term)
    term.send("\r")
    answer(term, "Enter a filename:", "|exit 3")
    term.wait_text("The command failed: exit 3")
    ready(term)
    quit_program(term)


def recorded(term):
    """The bytes the program writes from now on, besides the screen they draw."""
    raw = bytearray()
    feed = term.stream.feed

    def record(data):
        raw.extend(data)
        feed(data)

    term.stream.feed = record
    return raw


def test_print_to_the_screen_and_to_the_terminals_printer(terminal, page):
    term = terminal(page)
    term.wait_text("Heading")
    ready(term)
    term.send("p")
    term.wait_text("Printing Options")
    ready(term)
    choose(term, "Print to the screen")
    term.wait_text("Press <return> to begin:")
    term.send("\r")
    term.wait_text("Press <return> to finish:")
    assert "Some words to print." in term.text()
    term.send("\r")
    # The printed text shows the heading too: the page is back once the prompt has gone.
    term.wait_for(lambda s: "Heading" in s and "Press <return> to finish:" not in s, "the page again")
    ready(term)

    term.send("p")
    term.wait_text("Printing Options")
    ready(term)
    raw = recorded(term)
    choose(term, "Print out on a printer attached to your vt100 terminal")
    term.wait_text("Be sure your printer is on-line.")
    term.send("\r")
    # The text goes between the escapes that switch the terminal's printer on and off.
    term.wait_for(lambda screen: b"\x1b[4i" in raw, "the printer switched off")
    printed = raw[raw.index(b"\x1b[5i") + 4:raw.index(b"\x1b[4i")]
    assert b"Some words to print." in printed
    assert printed.endswith(b"\n\f")
    term.wait_text("Heading")
    ready(term)
    quit_program(term)


@pytest.mark.parametrize("restriction, left_out, shown", [
    ("print", "Save to a local file", "Some print functions have been disabled!"),
    ("disk_save", "Save to a local file", "Save to disk disabled"),
    ("mail", "Mail the file", "Print to the screen"),
])
def test_print_restrictions_leave_out_what_they_name(terminal, page, restriction, left_out, shown):
    term = terminal(f"-restrictions={restriction}", page)
    term.wait_text("Heading")
    ready(term)
    term.send("p")
    term.wait_text(shown)
    ready(term)
    assert left_out not in term.text()
    quit_program(term)


def test_a_pipe_is_refused_while_spawning_is_restricted(terminal, page, tmp_path):
    term = terminal("-restrictions=shell", page)
    term.wait_text("Heading")
    ready(term)
    term.send("p")
    term.wait_text("Save to a local file")
    ready(term)
    term.send("\r")
    answer(term, "Enter a filename:", f"|touch {tmp_path / 'ran'}")
    term.wait_text("Spawning is currently disabled.")
    ready(term)
    assert not (tmp_path / "ran").exists()
    quit_program(term)


def test_restricted_downloaders_are_left_out(terminal, binary_server, tmp_path):
    cfg = config(tmp_path, "downloader:Ordinary:cp %s /dev/null:FALSE", "downloader:Always:cp %s /dev/null:TRUE")
    term = terminal(cfg, "-restrictions=download", binary_server + "/data.bin")
    term.wait_text("D)ownload, or C)ancel")
    term.send("d")
    term.wait_text("Always")
    ready(term)
    assert "Ordinary" not in term.text()
    quit_program(term)


LIMITED = """import os, resource, signal, sys
# As on a full disk: a write past the limit fails, and the program goes on.
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
os.execv(sys.argv[1], sys.argv[1:])
"""


def test_a_save_that_the_disk_cannot_hold_leaves_no_file(binary, environment, home, terminal, binary_server,
                                                         tmp_path):
    # The print's "Save to a local file" of a page larger than what may be written.
    page = tmp_path / "long.html"
    page.write_text("<title>Long</title><h1>Heading</h1><p><a href=long.html>Again</a><p>" + "Words to save. " * 120)
    launcher = tmp_path / "limited.py"
    launcher.write_text(LIMITED)
    term = Terminal(sys.executable, [launcher, binary, page], environment | {"TERM": "xterm"}, home)
    try:
        term.wait_text("Heading")
        ready(term)
        term.send("p")
        term.wait_text("Printing Options")
        ready(term)
        term.send("\r")
        saved = tmp_path / "saved.txt"
        answer(term, "Enter a filename:", str(saved))
        term.wait_text("Cannot write to file.")
        ready(term)
        assert not saved.exists()
        quit_program(term)
    finally:
        term.close()

    # A download whose copy writes part of the file and fails.
    partial = tmp_path / "partial-copy"
    partial.write_text('#!/bin/sh\nhead -c 100 "$1" > "$2"\nexit 1\n')
    partial.chmod(0o755)
    term = terminal(config(tmp_path, f"COPY_PATH:{partial}"), binary_server + "/data.bin")
    term.wait_text("D)ownload, or C)ancel")
    term.send("d")
    term.wait_text("Download Options")
    ready(term)
    choose(term, "Save to disk")
    copy = tmp_path / "copy.bin"
    answer(term, "Enter a filename:", str(copy))
    term.wait_text("Cannot write to file.")
    ready(term)
    assert not copy.exists()
    quit_program(term)
