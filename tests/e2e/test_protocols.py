"""Gopher, finger, CSO/PH and FTP against small servers on the loopback address, in dump mode."""
import errno
import socket
import socketserver
import threading
import time

import pytest

import ftp_server
from test_browsing import terminal  # noqa: F401 (a fixture)


class LineServer(socketserver.ThreadingTCPServer):
    """Reads one request line per connection, keeps it, and answers with what `answer` gives for it."""
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, answer, port=0):
        self.answer, self.requests = answer, []

        class Handler(socketserver.StreamRequestHandler):
            def handle(handler):
                line = handler.rfile.readline()
                self.requests.append(line)
                handler.wfile.write(self.answer(line))

        super().__init__(("127.0.0.1", port), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    @property
    def port(self):
        return self.server_address[1]


@pytest.fixture
def gopher():
    def answer(line):
        if line.startswith(b"/doc"):
            return b"Plain <b>text</b> from gopher\r\n"
        if line.startswith(b"find\t"):
            return b"0Found it\t/doc\t127.0.0.1\t%d\r\n.\r\n" % server.port
        return (b"1Docs\t/docs\th\t70\r\n"
                b"0Read <me>\t/doc a%%\t127.0.0.1\t%d\r\n"
                b"iJust information\t\t\t\r\n"
                b"0Packed\t9archive\th\t0\r\n"
                b"8Session\t\th\t23\r\n"
                b"Broken item without a port\r\n"
                b".\r\n"
                b"0After the end\t/x\th\t70\r\n" % server.port)

    server = LineServer(answer)
    yield server
    server.shutdown()


def test_gopher_menu_links_every_item_and_stops_at_the_dot(run, gopher):
    result = run("-dump", f"gopher://127.0.0.1:{gopher.port}/")
    assert result.returncode == 0, result.stderr
    page = result.stdout
    assert gopher.requests == [b"\r\n"]
    assert " (DIR) [1]Docs" in page
    assert "(FILE) [2]Read <me>" in page
    assert "       Just information" in page
    assert " (BIN) [3]Packed" in page
    assert " (TEL) [4]Session" in page
    assert "Broken item" in page and "After the end" not in page
    assert "gopher://h/1/docs" in page
    assert "/0/doc a%\n" in page
    assert "gopher://h/99archive" in page
    assert "telnet://h/" in page


def test_gopher_text_item_and_search(run, gopher):
    text = run("-dump", f"gopher://127.0.0.1:{gopher.port}/0/doc").stdout
    assert "Plain <b>text</b> from gopher" in text
    found = run("-dump", f"gopher://127.0.0.1:{gopher.port}/7find?a+b%21").stdout
    assert gopher.requests[-1] == b"find\ta b!\r\n"
    assert "Found it" in found


def test_gopher_search_without_words_asks_for_them(run, gopher):
    # The search page is written without asking the server anything.
    result = run("-dump", f"gopher://127.0.0.1:{gopher.port}/7find")
    assert result.returncode == 0
    assert gopher.requests == []


@pytest.mark.parametrize("address", ["gopher://127.0.0.1:{port}/0/a%0d%0aRETR", "gopher://127.0.0.1:{port}/0/a%00b"])
def test_gopher_selector_with_a_line_break_is_not_sent(run, gopher, address):
    result = run("-dump", address.format(port=gopher.port))
    assert result.returncode != 0
    assert gopher.requests == []


@pytest.mark.parametrize("selector", ["/1a:105/2", "/0b:79/0c"])
def test_gopher_selector_that_only_looks_like_a_gateway_goes_to_the_gopher_server(run, gopher, selector):
    run("-dump", f"gopher://127.0.0.1:{gopher.port}{selector}")
    assert gopher.requests == [selector[2:].encode() + b"\r\n"]


@pytest.fixture
def finger():
    try:
        server = LineServer(lambda line: b"Login: alice <x>\r\nPlan: see http://example.org/plan, gopher://h/1x)\r\n",
                            port=79)
    except OSError as error:
        if error.errno in (errno.EACCES, errno.EADDRINUSE):
            pytest.skip("port 79 cannot be bound here")
        raise
    yield server
    server.shutdown()
    server.server_close()


def test_finger_queries_and_links(run, finger):
    page = run("-dump", "finger://alice@127.0.0.1/").stdout
    assert finger.requests[-1] == b"alice\r\n"
    assert "Finger server on 127.0.0.1: alice" in page
    assert "Login: alice <x>" in page
    assert "http://example.org/plan\n" in page.split("References")[1] + "\n"
    assert "gopher://h/1x\n" in page.split("References")[1] + "\n"
    run("-dump", "finger://127.0.0.1/w/bob")
    assert finger.requests[-1] == b"/w bob\r\n"
    run("-dump", "finger://127.0.0.1")
    assert finger.requests[-1] == b"\r\n"
    # A Gopher item on port 79 is a finger query.
    run("-dump", "gopher://127.0.0.1:79/0carol")
    assert finger.requests[-1] == b"carol\r\n"


def test_finger_refuses_other_ports_and_line_breaks(run):
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        port = listener.getsockname()[1]
        assert run("-dump", f"finger://127.0.0.1:{port}/").returncode != 0
        assert run("-dump", "finger://127.0.0.1/a%0d%0ab").returncode != 0
        listener.settimeout(0.2)
        with pytest.raises(socket.timeout):
            listener.accept()


@pytest.fixture
def cso():
    fields = (b"-200:1:name:max 64 Indexed Lookup Public Default\r\n"
              b"-200:1:name:Full name\r\n"
              b"-200:2:phone:max 20 Lookup Public\r\n"
              b"-200:2:phone:Telephone <number>\r\n"
              b"200:Ok.\r\n")

    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            for line in self.rfile:
                server.requests.append(line)
                if line.startswith(b"fields"):
                    self.wfile.write(fields)
                elif line.startswith(b"query"):
                    self.wfile.write(b"-200:1: name: Smith <J>\r\n-200:1: phone: gopher://h/1x, ok\r\n200:Ok.\r\n")
                    return

    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.requests = []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    yield server
    server.shutdown()


def test_cso_form_lists_the_fields(run, cso):
    page = run("-dump", f"cso://127.0.0.1:{cso.server_address[1]}/").stdout
    assert "CSO/PH Query Form for 127.0.0.1" in page
    assert "Last:" in page and "First:" in page
    assert "Telephone <number>" in page
    assert cso.requests == [b"fields\r\n"]


def test_cso_query_from_posted_form_and_a_value_with_a_line_break(run, cso):
    where = f"cso://127.0.0.1:{cso.server_address[1]}/"
    page = run("-dump", "-post_data", where, input='q_1=sm"ith&return=all\n---\n').stdout
    assert cso.requests[-1] == b'query name="sm\\"ith" return all\r\n'
    assert "Entry 1:" in page and "Full name" in page and "Smith <J>" in page
    cso.requests.clear()
    result = run("-dump", "-post_data", where, input="q_1=a%0d%0aquit&return=all\n---\n")
    assert result.returncode != 0
    assert cso.requests == [b"fields\r\n"]


@pytest.fixture
def ftp():
    servers = []

    def start(**options):
        server = ftp_server.serve(**options)
        servers.append(server)
        return server

    yield start
    for server in servers:
        server.shutdown()


def address(server, path="/"):
    return f"ftp://127.0.0.1:{server.server_address[1]}{path}"


@pytest.mark.parametrize("style, lines", [
    ("unix", ["Jan  5 12:30  Directory        [3]pub", "Mar 15  2019  text/plain       [2]notes <b>.txt", "2Kb",
              "Symbolic Link    [1]bin", "-> usr/bin"]),
    ("windows", ["Directory        [2]pub", "[1]data.bin", "1Kb"]),
    ("eplf", ["Directory        [2]pub", "[1]README", "10Kb"]),
])
def test_ftp_listing_styles(run, ftp, style, lines):
    server = ftp(style=style)
    result = run("-dump", address(server))
    assert result.returncode == 0, result.stderr
    for line in lines:
        assert line in result.stdout
    assert "Welcome to the test server" in result.stdout
    assert server.commands[:2] == ["USER anonymous", "PASS WWWuser@"]
    assert "LIST" in server.commands


def test_ftp_long_banner_lines_are_read_whole(run, ftp):
    result = run("-dump", address(ftp(long_banner=True)))
    assert "x" * 600 + " end of a long line" in result.stdout.replace("\n", "")
    assert "Directory        [3]pub" in result.stdout


def test_ftp_guessed_server_kind_stays_with_its_server(run, ftp):
    guessed, msdos = ftp(style="guessed"), ftp(style="msdos")
    result = run("-dump", address(guessed), address(msdos))
    # The guessed server lists bare names; the next one, with Unix listings, is read as such.
    assert "-rw-r--r--   1 root  wheel  2048 Mar 15  2019 notes <b>.txt" in result.stdout
    assert "Jan  5 12:30  Directory        [3]pub" in result.stdout


@pytest.mark.parametrize("path, commands", [
    ("/dir1/dir2/file.txt", ["CWD [.dir1.dir2]", "RETR file.txt"]),
    ("//disk/dir/file.txt", ["CWD disk:[dir]", "CWD disk:", "CWD [.dir]", "RETR file.txt"]),
    ("//disk/file.txt", ["CWD disk:[file.txt]", "CWD disk:[000000]", "RETR file.txt"]),
])
def test_ftp_vms_paths_try_each_form_of_directory(ftp, source, path, commands):
    server = ftp(style="vms")
    assert source(address(server, path)) == (b"On VMS\n", 0)
    assert [c for c in server.commands if c.startswith(("CWD", "RETR"))] == commands


def test_ftp_vms_device_is_listed(run, ftp):
    server = ftp(style="vms")
    result = run("-dump", address(server, "//disk/"))
    assert result.returncode == 0, result.stderr
    assert [c for c in server.commands if c.startswith(("CWD", "LIST"))] == ["CWD disk", "CWD disk:", "LIST"]
    assert "Directory        [2]data" in result.stdout
    assert "[3]file.txt" in result.stdout and "6Kb" in result.stdout


def test_ftp_retrieves_bytes_unchanged_in_both_modes(ftp, source, home):
    server = ftp()
    expected = server.files["/pub/data.bin"]
    (home / "active.cfg").write_text("ftp_passive:FALSE\n")
    for options in ([], ["-cfg", home / "active.cfg"]):
        assert source(address(server, "/pub/data.bin"), *options) == (expected, 0)
    assert "TYPE I" in server.commands and "SIZE /pub/data.bin" in server.commands
    assert "EPSV" in server.commands
    assert any(command.startswith("PORT 127,0,0,1,") for command in server.commands)


def test_ftp_login_with_a_user_and_a_refused_one(ftp, source, run):
    server = ftp(user="ann", password="s3cret")
    body, status = source(address(server, "/pub/hello.txt").replace("//", "//ann:s3cret@", 1))
    assert (body, status) == (b"Hello over FTP\n", 0)
    assert server.commands[:2] == ["USER ann", "PASS s3cret"]
    server.commands.clear()
    result = run("-dump", address(server, "/pub/hello.txt").replace("//", "//ann:wrong@", 1))
    assert result.returncode != 0
    # A refused login fails the load, which is tried once more in the other mode, and then cannot be accessed.
    assert server.commands == ["USER ann", "PASS wrong"] * 2
    assert "Login failed: 530 Login incorrect." in result.stderr
    assert "Can't Access" in result.stderr and "Unable to access document." in result.stderr


def test_ftp_data_connection_goes_to_the_server_whatever_pasv_says(ftp, source):
    server = ftp(no_epsv=True, pasv_host="10,9,8,7")
    assert source(address(server, "/pub/hello.txt")) == (b"Hello over FTP\n", 0)
    assert "PASV" in server.commands


def test_ftp_final_reply_that_came_with_the_first_is_not_lost(ftp, run):
    server = ftp()
    result = run("-dump", address(server, "/pub/quick.txt"), timeout=10)
    assert result.returncode == 0 and "At once" in result.stdout


def test_ftp_transfer_the_server_calls_broken_is_partial(ftp, run):
    server = ftp()
    result = run("-dump", "-stderr", address(server, "/pub/cut.txt"))
    assert result.returncode != 0
    assert "line" in result.stdout
    assert "426 Connection closed; transfer aborted." in result.stderr
    whole = run("-dump", address(server, "/pub/hello.txt"))
    assert whole.returncode == 0 and "Hello over FTP" in whole.stdout


def test_ftp_path_with_a_line_break_is_not_sent(ftp, run):
    server = ftp()
    result = run("-dump", address(server, "/pub/x%0d%0aDELE%20y"))
    assert result.returncode != 0
    # Refused once, before the server is even asked to log in, and not tried again in the other mode.
    assert server.commands == []
    assert result.stderr.count("Refused to send a request") == 1


def test_wais_source_file_becomes_a_page_with_a_direct_link(ftp, run):
    page = run("-dump", address(ftp(), "/pub/db.wsrc")).stdout
    assert "x description" in page
    assert "[1]Direct access (or via proxy server, if defined)" in page
    assert "me <m>" in page and 'A "quoted" text' in page
    assert "wais://h" in page and "/x.src" in page


@pytest.mark.parametrize("scheme, answer", [
    ("ftp", b""),
    ("ftp", b"220 ready\r\n"),
    ("ftp", b"220 ready\r\n331 pass\r\n230 in\r\n215 UNIX\r\n229 (no port here)\r\n"),
    ("gopher", b""),
    ("cso", b""),
])
def test_a_peer_that_hangs_up_or_talks_nonsense_ends_the_load(run, scheme, answer):
    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            self.wfile.write(answer)

    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        result = run("-dump", f"{scheme}://127.0.0.1:{server.server_address[1]}/", timeout=15)
        assert result.returncode in (0, 1)
        assert "AddressSanitizer" not in result.stderr
    finally:
        server.shutdown()



@pytest.fixture
def impatient(home):
    """Options that give up on a silent peer after two seconds."""
    config = home / "impatient.cfg"
    config.write_text("read_timeout:2\nconnect_timeout:2\n")
    return f"-cfg={config}"


@pytest.mark.parametrize("behaviour, message", [
    ({"stall_on": "USER"}, "Socket read failed (too many tries)."),
    ({"stall_on": "RETR"}, "Socket read failed (too many tries)."),
    ({"data_stalls": True}, "Socket read failed (too many tries)."),
    ({"hang_up_on": "PASS"}, "Login failed"),
    ({"hang_up_on": "RETR"}, "Can't Access"),
], ids=["stall-at-login", "stall-at-retrieval", "silent-data-connection", "hang-up-at-login",
        "hang-up-at-retrieval"])
def test_ftp_peer_that_stalls_or_hangs_up_fails_the_load_with_a_message(run, ftp, impatient, behaviour, message):
    result = run("-dump", impatient, address(ftp(**behaviour), "/pub/hello.txt"), timeout=25)
    assert result.returncode != 0
    assert message in result.stderr
    assert "Hello over FTP" not in result.stdout


def test_ftp_after_a_silent_peer_the_next_document_loads_and_a_dead_data_port_is_survived(run, ftp, impatient):
    silent, good = ftp(data_stalls=True), ftp()
    result = run("-dump", impatient, address(silent, "/pub/hello.txt"), address(good, "/pub/quick.txt"), timeout=25)
    assert "At once" in result.stdout and "Hello over FTP" not in result.stdout
    # A passive port that nobody listens on: the second attempt, in active mode, gets the file.
    lying = ftp(dead_data_port=True)
    result = run("-dump", impatient, address(lying, "/pub/hello.txt"), timeout=25)
    assert result.returncode == 0 and "Hello over FTP" in result.stdout
    assert any(command.startswith("PORT ") for command in lying.commands)


def test_ftp_active_data_connection_only_from_the_server_and_not_waited_for_forever(ftp, source, home):
    (home / "active.cfg").write_text("ftp_passive:FALSE\nread_timeout:2\nconnect_timeout:2\n")
    server = ftp(intruder=True)
    assert source(address(server, "/pub/hello.txt"), "-cfg", home / "active.cfg") == (b"Hello over FTP\n", 0)
    # A server that never connects back: the wait ends, and passive mode gets the file.
    server = ftp(no_active_data=True)
    assert source(address(server, "/pub/hello.txt"), "-cfg", home / "active.cfg") == (b"Hello over FTP\n", 0)
    assert any(command.startswith("PORT ") for command in server.commands) and "EPSV" in server.commands


def wait_until(predicate, what, timeout=20):
    end = time.monotonic() + timeout
    while not predicate():
        assert time.monotonic() < end, f"waiting for {what}"
        time.sleep(0.05)


@pytest.mark.parametrize("stall_on", ["EPSV", "USER"])
def test_ftp_interrupted_load_is_not_tried_again(terminal, ftp, tmp_path, stall_on):
    server = ftp(stall_on=stall_on)
    page = tmp_path / "start.html"
    page.write_text(f'<title>Start</title><p><a href="{address(server, "/pub/hello.txt")}">the file</a>')
    term = terminal(page)
    term.wait_text("Commands: Use arrow keys to move")
    term.send("\r")
    wait_until(lambda: any(command.split()[0] == stall_on for command in server.commands), stall_on)
    term.send("z")
    # Back on the start page, idle: the quit question comes only from the main loop.
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    assert term.wait_exit() == 0
    assert server.commands.count("USER anonymous") == 1
