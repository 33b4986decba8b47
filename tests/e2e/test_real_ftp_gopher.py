"""FTP against a real pyftpdlib server and Gopher against a real pygopherd, both on the loopback address."""
import random
import sys

import pytest

import real_servers
from test_browsing import terminal  # noqa: F401 (a fixture)

# Bytes that a text transfer would change: every value, line ends of both kinds, and no pattern.
BINARY = bytes(range(256)) + b"\r\n\n\r\x00\x1a" + random.Random(7).randbytes(70000)

FTP_SERVER = """
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

port, public, private = int(sys.argv[1]), sys.argv[2], sys.argv[3]
logging.basicConfig(level=logging.DEBUG, stream=sys.stderr)
authorizer = DummyAuthorizer()
authorizer.add_user("ann", "s3cret", private, perm="elr")
authorizer.add_anonymous(public)
FTPHandler.authorizer = authorizer
FTPServer(("127.0.0.1", port), FTPHandler).serve_forever()
"""


@pytest.fixture(scope="session")
def ftpd(tmp_path_factory):
    """pyftpdlib on a free port: anonymous users see a public tree, ann (password s3cret) a private one."""
    path = real_servers.python_path("python3-pyftpdlib")
    base = tmp_path_factory.mktemp("ftpd")
    public, private = base / "public", base / "private"
    (public / "pub" / "sub dir").mkdir(parents=True)
    private.mkdir()
    (public / "pub" / "data.bin").write_bytes(BINARY)
    (public / "pub" / "read me.txt").write_text("Read me over FTP\n")
    (public / "pub" / "sub dir" / "deep.txt").write_text("Deep down\n")
    (private / "secret.txt").write_text("For ann only\n")
    script = base / "ftpd.py"
    script.write_text(FTP_SERVER)

    def start(port):
        return [sys.executable, script, port, public, private], {"PYTHONPATH": path}

    server = real_servers.Server("pyftpdlib", start, base / "ftpd.log")
    server.log = base / "ftpd.log"
    yield server
    server.stop()


def ftp(server, path="/", user=""):
    return f"ftp://{user}127.0.0.1:{server.port}{path}"


@pytest.fixture
def active(home):
    config = home / "active.cfg"
    config.write_text("ftp_passive:FALSE\n")
    return f"-cfg={config}"


def test_ftp_listings_show_directories_and_files(run, ftpd):
    top = run("-dump", ftp(ftpd))
    assert top.returncode == 0, top.stderr
    assert "Directory        [1]pub" in top.stdout
    listing = run("-dump", ftp(ftpd, "/pub/"))
    assert listing.returncode == 0, listing.stderr
    assert "Directory        [4]sub dir" in listing.stdout
    assert "text/plain       [3]read me.txt" in listing.stdout
    assert "data.bin" in listing.stdout
    deep = run("-dump", ftp(ftpd, "/pub/sub%20dir/"))
    assert "deep.txt" in deep.stdout


@pytest.mark.parametrize("mode", ["passive", "active"])
def test_ftp_binary_file_byte_for_byte_anonymous_and_with_a_login(source, ftpd, active, mode):
    options = [active] if mode == "active" else []
    assert source(ftp(ftpd, "/pub/data.bin"), *options) == (BINARY, 0)
    assert source(ftp(ftpd, "/pub/read%20me.txt"), *options) == (b"Read me over FTP\n", 0)
    assert source(ftp(ftpd, "/secret.txt", "ann:s3cret@"), *options) == (b"For ann only\n", 0)
    log = ftpd.log.read_text()
    assert "USER 'ann' logged in" in log and "USER 'anonymous' logged in" in log
    tail = log[log.rfind("USER 'ann'"):]
    assert ("<- PORT 127,0,0,1," in tail or "<- EPRT |1|127.0.0.1|" in tail) == (mode == "active")
    assert ("<- EPSV" in tail or "<- PASV" in tail) == (mode == "passive")


def test_ftp_refused_login_is_tried_in_both_modes_and_the_next_load_works(run, ftpd):
    before = ftpd.log.read_text().count("USER 'ann' failed login")
    result = run("-dump", ftp(ftpd, "/secret.txt", "ann:wrong@"))
    assert result.returncode != 0
    assert "For ann only" not in result.stdout
    assert "Can't Access" in result.stderr
    # The server answers the refusal before it logs it; the load is tried once more in the other passive mode.
    failed = ftpd.wait_log(lambda log: log.count("USER 'ann' failed login") > before + 1, "the refused logins")
    assert failed.count("USER 'ann' failed login") == before + 2
    assert "Read me over FTP" in run("-dump", ftp(ftpd, "/pub/read%20me.txt")).stdout
    assert ftpd.log.read_text().count("USER 'ann' failed login") == before + 2


def test_ftp_missing_file_is_an_error(run, ftpd):
    result = run("-dump", ftp(ftpd, "/pub/nothing.txt"))
    assert "Read me" not in result.stdout
    assert result.returncode != 0 or "nothing.txt" not in result.stdout


@pytest.fixture(scope="session")
def gopherd(tmp_path_factory):
    """pygopherd on a free port, serving a small tree: a text file, a directory, and a menu file of its own."""
    package = real_servers.unpacked("pygopherd")
    path = real_servers.python_path("pygopherd", "python3-simpletal")
    base = tmp_path_factory.mktemp("gopherd")
    root = base / "root"
    (root / "docs").mkdir(parents=True)
    (root / "hello.txt").write_text("Plain text from a real gopher server\nSecond line <b>as is</b>\n")
    (root / "docs" / "inner.txt").write_text("Inside the docs directory\n")
    (root / "map").mkdir()
    (root / "map" / "gophermap").write_text("iWelcome to the map\tfake\t(NULL)\t0\n0Hello text\t/hello.txt\n"
                                            "9A binary\t/map/data.bin\nhA page\t/page.html\n")
    (root / "map" / "data.bin").write_bytes(BINARY)
    (root / "page.html").write_text("<title>Gopher HTML</title><h1>Marked up</h1><p>A <a href=/x>link</a>.")
    shipped = (package / "etc/pygopherd/pygopherd.conf").read_text()

    def start(port):
        settings = {"port": port, "root": root, "usechroot": "no", "pidfile": base / "pid", "logmethod": "none",
                    "servertype": "ThreadingTCPServer", "detach": "no"}
        lines = []
        for line in shipped.splitlines():
            key = line.split("=", 1)[0].strip()
            if key in settings and "=" in line and not line.startswith((" ", "\t", "#")):
                line = f"{key} = {settings[key]}"
            lines.append(line)
        config = "\n".join(lines).replace("[pygopherd]", "[pygopherd]\nservername = 127.0.0.1\ninterface = 127.0.0.1",
                                          1)
        (base / "pygopherd.conf").write_text(config + "\n")
        return [sys.executable, package / "usr/sbin/pygopherd", base / "pygopherd.conf"], {"PYTHONPATH": path}

    server = real_servers.Server("pygopherd", start, base / "pygopherd.log")
    yield server
    server.stop()


def test_gopher_menu_leads_to_a_directory_and_a_text(run, gopherd):
    top = run("-dump", f"gopher://127.0.0.1:{gopherd.port}/")
    assert top.returncode == 0, top.stderr
    assert "(DIR) [1]docs" in top.stdout and "(FILE) [2]hello" in top.stdout
    assert f"gopher://127.0.0.1:{gopherd.port}/1/docs" in top.stdout
    assert f"gopher://127.0.0.1:{gopherd.port}/0/hello.txt" in top.stdout
    inner = run("-dump", f"gopher://127.0.0.1:{gopherd.port}/1/docs")
    assert "(FILE) [1]inner" in inner.stdout
    text = run("-dump", f"gopher://127.0.0.1:{gopherd.port}/0/hello.txt")
    assert text.returncode == 0
    assert "Plain text from a real gopher server" in text.stdout
    assert "Second line <b>as is</b>" in text.stdout


def test_ftp_password_asked_on_the_terminal(terminal, ftpd):
    term = terminal(ftp(ftpd, "/secret.txt", "ann@"))
    term.wait_text(f"Enter password for user ann@127.0.0.1:{ftpd.port}:")
    term.send("s3cret\r")
    term.wait_text("For ann only")
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    assert term.wait_exit() == 0


def test_gopher_menu_file_of_the_server_with_binary_and_html_items(run, source, gopherd):
    menu = run("-dump", f"gopher://127.0.0.1:{gopherd.port}/1/map")
    assert menu.returncode == 0, menu.stderr
    for line in ("       Welcome to the map", "(FILE) [1]Hello text", " (BIN) [2]A binary", "(HTML) [3]A page"):
        assert line in menu.stdout
    assert source(f"gopher://127.0.0.1:{gopherd.port}/9/map/data.bin") == (BINARY, 0)
    page = run("-dump", f"gopher://127.0.0.1:{gopherd.port}/h/page.html").stdout
    assert "Marked up" in page and "A [1]link." in page
