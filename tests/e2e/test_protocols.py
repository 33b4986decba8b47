"""Gopher, finger, CSO/PH and FTP against small servers on the loopback address, in dump mode."""
import errno
import socket
import socketserver
import subprocess
import threading

import pytest

import ftp_server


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
    assert " (DIR) Docs[1]" in page
    assert "(FILE) Read <me>[2]" in page
    assert "       Just information" in page
    assert " (BIN) Packed[3]" in page
    assert " (TEL) Session[4]" in page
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
    ("unix", ["Jan  5 12:30  Directory        pub", "Mar 15  2019  text/plain       notes <b>.txt", "2Kb",
              "Symbolic Link    bin", "-> usr/bin"]),
    ("windows", ["Directory        pub", "data.bin", "1Kb"]),
    ("eplf", ["Directory        pub", "README", "10Kb"]),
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


@pytest.fixture
def source(binary, environment, home):
    """source(address, *options): the bytes that `zorbel -source` writes, and its status."""

    def source(url, *options):
        result = subprocess.run([str(binary), "-source", *map(str, options), url], capture_output=True,
                                env=environment, cwd=home, timeout=30, stdin=subprocess.DEVNULL)
        return result.stdout, result.returncode

    return source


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
    # A refused login is not tried again in the other mode.
    assert server.commands == ["USER ann", "PASS wrong"]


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
    result = run("-dump", address(server, "/pub/cut.txt"))
    assert result.returncode != 0
    assert "line" in result.stdout
    whole = run("-dump", address(server, "/pub/hello.txt"))
    assert whole.returncode == 0 and "Hello over FTP" in whole.stdout


def test_ftp_path_with_a_line_break_is_not_sent(ftp, run):
    server = ftp()
    run("-dump", address(server, "/pub/x%0d%0aDELE%20y"))
    assert not any(command.startswith("DELE") for command in server.commands)
    assert not any("x" in command and "RETR" in command for command in server.commands)


def test_wais_source_file_becomes_a_page_with_a_direct_link(ftp, run):
    page = run("-dump", address(ftp(), "/pub/db.wsrc")).stdout
    assert "x description" in page
    assert "Direct access[1] (or via proxy server, if defined)" in page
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
