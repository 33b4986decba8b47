"""Batch runs: -dump and -source of local files and directories, written to standard output."""
import re
import subprocess

import pytest

from loopback import QuietHandler, serving


@pytest.fixture
def text_file(tmp_path):
    path = tmp_path / "notes.txt"
    path.write_text("First line of the notes.\n\n  An indented line.\nLast line.\n", encoding="utf-8")
    return path


def test_dump_of_a_text_file(run, text_file):
    result = run("-dump", text_file)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines()[:4] == ["First line of the notes.", "", "  An indented line.", "Last line."]
    assert result.stderr == ""


def test_source_of_a_text_file_is_the_file_itself(run, text_file):
    result = run("-source", text_file)
    assert result.returncode == 0, result.stderr
    assert result.stdout == text_file.read_text()


def test_several_documents_in_command_line_order(run, tmp_path):
    names = []
    for word in ("alpha", "beta", "gamma"):
        (tmp_path / f"{word}.txt").write_text(f"{word} text\n")
        names.append(tmp_path / f"{word}.txt")
    result = run("-dump", *names)
    assert result.returncode == 0, result.stderr
    assert [part.strip() for part in result.stdout.split("\n\n\n")] == ["alpha text", "beta text", "gamma text"]


def test_each_document_of_a_batch_is_the_start_page_its_home_link_leads_to(run, tmp_path):
    names = []
    for word in ("alpha", "beta"):
        (tmp_path / f"{word}.html").write_text(f'<html><head><link rel="Home"></head><body><p>{word}</p></body></html>')
        names.append(tmp_path / f"{word}.html")
    result = run("-dump", *names)
    assert result.returncode == 0, result.stderr
    first, second = result.stdout.split("#[1]Home")[1:]
    assert f"1. file://{names[0]}" in first
    assert f"1. file://{names[1]}" in second


def test_a_missing_file(run, tmp_path):
    result = run("-dump", tmp_path / "absent.txt")
    assert result.returncode == 1
    assert result.stdout == ""
    assert "zorbel: Can't access startfile" in result.stderr


def test_a_missing_file_among_others_writes_nothing_of_its_own(run, tmp_path, text_file):
    result = run("-dump", text_file, tmp_path / "absent.txt", text_file)
    assert result.returncode == 0, "the status is that of the last document"
    notes = text_file.read_text().strip()
    assert [part.strip() for part in result.stdout.split("\n\n\n")] == [notes, notes]
    assert "Can't access startfile" in result.stderr


def test_output_that_cannot_be_written_fails_the_run(binary, environment, home, text_file):
    with open("/dev/full", "w") as full:
        result = subprocess.run([str(binary), "-dump", str(text_file)], stdout=full, stderr=subprocess.PIPE,
                                text=True, env=environment, cwd=home, timeout=30)
    assert result.returncode == 1


def test_a_batch_run_ended_by_sigterm_fails(binary, environment, home):
    import signal
    import socket

    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        listener.settimeout(30)
        process = subprocess.Popen([str(binary), "-dump", f"http://127.0.0.1:{listener.getsockname()[1]}/"],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                   text=True, env=environment, cwd=home)
        connection, _ = listener.accept()
        with connection:
            connection.settimeout(30)
            request = b""
            while b"\r\n\r\n" not in request:
                request += connection.recv(4096)
            # The program now waits for an answer that never comes.
            process.send_signal(signal.SIGTERM)
            stdout, _ = process.communicate(timeout=30)
    assert process.returncode == 1
    assert "Exiting via interrupt: 15" in stdout


def test_dump_of_a_directory_lists_its_files(run, tmp_path):
    folder = tmp_path / "folder"
    folder.mkdir()
    (folder / "inside.txt").write_text("x")
    (folder / "sub").mkdir()
    result = run("-dump", folder)
    assert result.returncode == 0, result.stderr
    assert "inside.txt" in result.stdout and "sub" in result.stdout
    assert "References" in result.stdout
    assert f"file://{folder}/inside.txt" in result.stdout


def test_dot_files_are_listed_only_when_allowed_and_asked_for(run, tmp_path, home):
    folder = tmp_path / "folder"
    folder.mkdir()
    (folder / ".hidden").write_text("x")
    (folder / "plain").write_text("x")
    config = tmp_path / "dots.cfg"
    config.write_text("NO_DOT_FILES:FALSE\n")
    assert ".hidden" not in run("-dump", f"-cfg={config}", folder).stdout, "show_dotfiles is off"
    (home / ".zorbelrc").write_text("show_dotfiles=on\n")
    assert ".hidden" in run("-dump", f"-cfg={config}", folder).stdout
    listing = run("-dump", f"-cfg={config}", "-restrictions=dotfiles", folder).stdout
    assert ".hidden" not in listing and "plain" in listing


@pytest.mark.parametrize("style, order", [
    ("DIRECTORIES_FIRST", ["Subdirectories:", "sub", "Files:", "file.txt"]),
    ("FILES_FIRST", ["Files:", "file.txt", "Subdirectories:", "sub"]),
    ("MIXED_STYLE", ["file.txt", "sub/"]),
])
def test_a_listing_groups_directories_and_files_by_the_style(run, tmp_path, home, style, order):
    folder = tmp_path / "folder"
    folder.mkdir()
    (folder / "file.txt").write_text("x")
    (folder / "sub").mkdir()
    (home / ".zorbelrc").write_text(f"dir_list_style={style}\n")
    result = run("-dump", folder)
    assert result.returncode == 0, result.stderr
    words = [re.sub(r"^\[\d+\]", "", line.split()[-1]) for line in result.stdout.splitlines() if line.strip()]
    wanted = {"Subdirectories:", "Files:", "sub", "sub/", "file.txt"}
    assert [word for word in words if word in wanted] == order, result.stdout


def test_directory_browsing_can_be_refused_or_left_to_each_directory(run, tmp_path):
    folder = tmp_path / "folder"
    folder.mkdir()
    (folder / "file.txt").write_text("x")
    refused = run("-nobrowse", "-dump", folder)
    assert "Directory browsing is not allowed." in refused.stdout + refused.stderr
    assert "file.txt" not in refused.stdout
    selective = run("-selective", "-dump", folder)
    assert "Selective access is not enabled for this directory" in selective.stdout + selective.stderr
    (folder / ".www_browsable").write_text("")
    assert "file.txt" in run("-selective", "-dump", folder).stdout


def test_a_listing_puts_the_parent_first_and_its_source_is_markup(run, tmp_path):
    folder = tmp_path / "folder"
    folder.mkdir()
    (folder / "a<b>&c.txt").write_text("x")
    result = run("-dump", f"{folder}/")
    assert result.returncode == 0, result.stderr
    entries = [line for line in result.stdout.splitlines() if re.search(r" \[\d+\]\S+$", line)]
    assert entries[0].endswith(" [1]..") and entries[1].endswith(" [2]a<b>&c.txt"), result.stdout
    source = run("-source", f"{folder}/").stdout
    assert source.startswith("<!DOCTYPE HTML PUBLIC"), source
    assert '\n<meta http-equiv="Content-Type" content="text/html; charset=' in source
    assert ">a&lt;b>&amp;c.txt</A>" in source, source


def test_packed_files_are_unpacked_for_a_dump_and_kept_for_a_source(run, tmp_path):
    import gzip

    packed = tmp_path / "notes.txt.gz"
    packed.write_bytes(gzip.compress(b"packed words\n"))
    result = run("-dump", packed)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "packed words"
    assert run("-source", packed).stdout == "packed words\n"


def test_dump_of_an_html_page_with_its_references(run, tmp_path):
    page = tmp_path / "page.html"
    page.write_text('<title>T</title><p>See <a href="http://a.test/x">the first</a> and '
                    '<a href="other.html">the second</a>.')
    result = run("-dump", page)
    assert result.returncode == 0, result.stderr
    text, _, references = result.stdout.partition("\nReferences\n\n")
    assert "See [1]the first and [2]the second." in text
    assert references.splitlines() == ["   1. http://a.test/x", f"   2. file://{tmp_path}/other.html"]
    nolist = run("-dump", "-nolist", page)
    assert "References" not in nolist.stdout and "See the first and the second." in nolist.stdout


def test_a_link_without_text_is_listed_once_among_the_hidden_links(run, tmp_path):
    page = tmp_path / "page.html"
    page.write_text('<p><a href="a.html">A</a> <a href="hidden.html"></a> <a href="b.html">B</a>')
    references = run("-dump", page).stdout.partition("\nReferences\n\n")[2]
    assert references.splitlines() == [
        "   Visible links:", f"   1. file://{tmp_path}/a.html", f"   2. file://{tmp_path}/b.html", "",
        "   Hidden links:", f"   3. file://localhost{tmp_path}/hidden.html"]
    merged = run("-dump", "-hiddenlinks=merge", page).stdout.partition("\nReferences\n\n")[2]
    assert merged.splitlines()[1] == f"   2. file://{tmp_path}/hidden.html"


def test_references_keep_escapes_that_would_forge_lines(run, tmp_path):
    page = tmp_path / "page.html"
    page.write_text('<a href="http://a.test/%1B%5B2J%0A%20%20%202.%20http://forged.test/">x</a> '
                    '<a href="http://a.test/caf%C3%A9">y</a>')
    result = run("-dump", page)
    references = result.stdout.partition("\nReferences\n\n")[2].splitlines()
    assert references == ["   1. http://a.test/%1B[2J%0A   2. http://forged.test/", "   2. http://a.test/café"]
    assert "\x1b" not in result.stdout


def test_references_in_a_link_address_are_read_as_in_an_address(run, tmp_path):
    page = tmp_path / "page.html"
    # "&copy=2" is a query parameter, not the copyright sign; a line feed from a reference stays escaped.
    page.write_text('<a href="http://a.test/q?a=1&copy=2&amp;b=&#65;&#10;x">x</a>')
    result = run("-dump", page)
    references = result.stdout.partition("\nReferences\n\n")[2].splitlines()
    assert references == ["   1. http://a.test/q?a=1&copy=2&b=A%0Ax"]


def test_a_user_agent_without_the_programs_name_is_warned_about(run, text_file):
    result = run("-useragent=Other/1.0", "-dump", text_file)
    assert result.returncode == 0
    assert 'Warning: User-Agent string does not contain "Zorbel" or "Z_o_r_b_e_l"!' in result.stderr
    assert result.stdout.startswith("First line of the notes.")


def test_crawl_output_names_the_page(run, tmp_path):
    page = tmp_path / "page.html"
    page.write_text("<title>Crawled</title><p>Body text.")
    result = run("-crawl", "-dump", page)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:2] == [f"THE_URL:file://localhost{page}", "THE_TITLE:Crawled"]
    assert "Body text." in result.stdout


def test_width_sets_where_lines_wrap(run, tmp_path):
    page = tmp_path / "page.html"
    page.write_text("<p>" + " ".join(["word"] * 40))
    result = run("-dump", "-width=30", page)
    assert result.returncode == 0, result.stderr
    lines = [line for line in result.stdout.splitlines() if line.strip()]
    assert len(lines) > 5 and max(len(line) for line in lines) <= 30


@pytest.mark.parametrize("arguments, message", [
    (["-localhost", "http://remote.invalid/"], "Only files and servers on the local host can be accessed."),
    (["http://localhost:19/"], "Alert!: Port 19 not permitted in URLs."),
    (["http://localhost:65561/"], "Alert!: Port 25 not permitted in URLs."),
    (["data:text/plain,hello"], "Alert!: Unsupported data: URL!  Use SHOWINFO, for now."),
    (["-validate", "/etc/hostname"], "Not an http URL or form ACTION!"),
    (["-ftp", "ftp://127.0.0.1/file"], "Ftp access is disabled!"),
])
def test_a_refused_start_file_says_why(run, arguments, message):
    result = run("-dump", *arguments)
    assert result.returncode == 1
    assert result.stdout == ""
    assert message in result.stderr
    assert "zorbel: Start file could not be found or is not text/html or text/plain" in result.stderr


def test_local_files_pass_the_local_host_limit(run, text_file):
    result = run("-localhost", "-dump", text_file)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("First line of the notes.")


@pytest.fixture
def server(tmp_path):
    """A loopback HTTP server of a few fixed answers: /page.html, /gone (404), /cut (a body shorter than it said),
    /to-file (a redirection to a local file) and /echo (the request line and any body, as text). Yields its base
    address."""
    secret = tmp_path / "secret.txt"
    secret.write_text("local secret\n")

    class Handler(QuietHandler):
        def echo(self, body=b""):
            text = f"{self.command} {self.path} {body.decode()}"
            if self.path == "/echo-headers":
                text += f"referer={self.headers.get('Referer')}"
            text = text.encode()
            self.reply(text, "text/plain")

        def do_POST(self):
            self.echo(self.rfile.read(int(self.headers.get("Content-Length", 0))))

        def do_HEAD(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("X-Path", self.path)
            self.end_headers()

        def do_GET(self):
            if self.path.startswith("/echo"):
                self.echo()
            elif self.path == "/page.html":
                body = b"<title>Served</title><p>Hello from the server."
                self.reply(body)
            elif self.path == "/cut":
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", "1000")
                self.end_headers()
                self.wfile.write(b"only a part\n")
            elif self.path == "/to-file":
                self.send_response(302)
                self.send_header("Location", f"file://localhost{secret}")
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_error(404)

    with serving(Handler) as base:
        yield base


def test_http_pages_and_their_status(run, server):
    result = run("-dump", f"{server}/page.html")
    assert result.returncode == 0, result.stderr
    assert "Hello from the server." in result.stdout
    for mode in ("-dump", "-source"):
        assert run(mode, f"{server}/gone").returncode == 1, f"an answer of 404 fails a {mode} run"
    source = run("-source", f"{server}/page.html")
    assert source.returncode == 0 and "<p>Hello from the server." in source.stdout, source.stderr
    cut = run("-dump", f"{server}/cut")
    assert "only a part" in cut.stdout and cut.returncode == 1, "a document cut short fails the run"


def test_a_server_cannot_redirect_a_dump_to_a_local_file(run, server):
    result = run("-dump", f"{server}/to-file")
    assert "local secret" not in result.stdout
    assert "Illegal redirection URL received from server!" in result.stderr or "Illegal URL:" in result.stderr


def test_the_request_options_hold_for_every_document_named(run, server, text_file, home):
    head = run("-head", "-dump", f"{server}/echo-one", f"{server}/echo-two")
    assert "X-Path: /echo-one" in head.stdout and "X-Path: /echo-two" in head.stdout, head.stdout
    assert "GET" not in head.stdout
    # -book: the bookmark page stands in for the start file.
    (home / "zorbel_bookmarks.html").write_text('<title>Bookmark file</title><ul><li><a href="http://a.test/">Kept</a>')
    book = run("-book", "-dump", text_file)
    assert "Kept" in book.stdout and "First line" not in book.stdout, book.stdout
    # -validate lets only http through; with -startfile_ok the documents named on the command line pass too.
    assert "Not an http URL or form ACTION!" in run("-validate", "-dump", text_file).stderr
    allowed = run("-validate", "-startfile_ok", "-dump", text_file)
    assert allowed.stdout.startswith("First line of the notes."), allowed.stderr


def test_a_dump_converted_to_another_type_still_writes_the_document(run, tmp_path, server):
    page = tmp_path / "page.html"
    page.write_text("<title>Local</title><p>Hello from a file.")
    for address, text in ((page, "Hello from a file."), (f"{server}/page.html", "Hello from the server.")):
        result = run("-convert_to=text/plain", "-dump", address)
        assert text in result.stdout, result.stderr


def test_a_refused_first_address_leaves_the_others_as_they_are(run, text_file):
    result = run("-dump", "http://localhost:19/", text_file)
    assert result.returncode == 0
    assert result.stdout.count("First line of the notes.") == 1
    assert "Port 19 not permitted in URLs." in result.stderr


def test_the_home_page_of_the_command_line_stands_in_for_a_start_file_that_brought_nothing(run, text_file):
    result = run(f"-homepage={text_file}", "-dump", "http://localhost:19/")
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("First line of the notes.")


def test_with_no_address_the_start_page_is_dumped(run):
    result = run("-dump")
    assert result.returncode == 0, result.stderr
    assert "Welcome to Zorbel" in result.stdout
    assert "go back to the page before" in result.stdout


def test_the_configuration_pages(run, tmp_path):
    config = tmp_path / "small.cfg"
    config.write_text("JUSTIFY:TRUE\nVIEWER:image/png:show %s & <here>\n")
    result = run(f"-cfg={config}", "-dump", "ZORBELCFG:")
    assert result.returncode == 0, result.stderr
    assert "Zorbel.cfg Information" in result.stdout
    assert f"#Your primary configuration [4]{config}" in result.stdout.replace("\n", "")
    assert "JUSTIFY:TRUE\nVIEWER:image/png:show %s & <here>\n" in result.stdout, "values are shown as written"
    assert "compile time options" in result.stdout
    definitions = run("-dump", "ZORBELCOMPILEOPTS:")
    assert definitions.returncode == 0, definitions.stderr
    assert "Configuration Definitions" in definitions.stdout
    assert "ALT_CHAR_SET                        acs_map" in definitions.stdout
    refused = run("-restrictions=zorbelcfg_info", "-dump", "ZORBELCFG:")
    assert refused.returncode == 1
    assert "JUSTIFY" not in refused.stdout


@pytest.mark.parametrize("option, request_line", [
    ("-post_data", "POST /echo a=1&b=2"),
    ("-get_data", "GET /echo?a=1&b=2"),
])
def test_form_data_from_standard_input(run, server, option, request_line):
    result = run(option, f"{server}/echo", input="a=1&\nb=2\n---\nnot read\n")
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == request_line


def test_documents_of_one_run_send_no_referer_to_each_other(run, server):
    result = run("-dump", f"{server}/page.html", f"{server}/echo-headers")
    assert result.returncode == 0, result.stderr
    assert "GET /echo-headers referer=None" in result.stdout
