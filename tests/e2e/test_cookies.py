"""Cookies and credentials against a server on the loopback address, in dump mode."""
import pytest

from loopback import QuietHandler, serving

# "joe:p@ss", as the address "joe:p%40ss@host" gives it.
CREDENTIALS = "Basic am9lOnBAc3M="


class Handler(QuietHandler):
    """Sets cookies on /set, says which cookie it was sent on /echo, and wants credentials on /secret/."""

    def do_GET(self):
        if self.path.startswith("/secret/") and self.headers.get("Authorization") != CREDENTIALS:
            self.ask_for_credentials()
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        if self.path == "/set":
            self.send_header("Set-Cookie", "sid=1; SameSite=Lax; Secure")
            self.send_header("Set-Cookie", "kept=yes; Max-Age=100000; Path=/")
        self.end_headers()
        self.wfile.write(f"Path {self.path} cookie {self.headers.get('Cookie')}\n".encode())


@pytest.fixture
def server():
    with serving(Handler) as base:
        yield base.removeprefix("http://")


@pytest.fixture
def jar(tmp_path):
    """The options that keep cookies in a file of the test's own."""
    path = tmp_path / "cookies"
    config = tmp_path / "zorbel.cfg"
    config.write_text("persistent_cookies:TRUE\n")
    return path, [f"-cfg={config}", f"-cookie_file={path}", f"-cookie_save_file={path}"]


def test_lasting_cookies_come_back_in_the_next_run_and_secure_ones_never_travel_plain(run, server, jar):
    path, options = jar
    assert run(*options, "-dump", f"http://{server}/set").returncode == 0
    lines = [line for line in path.read_text().splitlines() if not line.startswith("#")]
    # The host is the one connected to, never the user part of the address.
    assert len(lines) == 1 and lines[0].startswith("127.0.0.1\t") and lines[0].endswith("\tkept\tyes")
    result = run(*options, "-dump", f"http://{server}/echo")
    assert "cookie kept=yes" in result.stdout
    assert "sid" not in result.stdout


def test_credentials_of_the_address_are_decoded_and_kept_to_their_host(run, server, jar):
    path, options = jar
    result = run("-dump", f"http://joe:p%40ss@{server}/secret/doc")
    assert "Path /secret/doc" in result.stdout
    assert "Path /secret/doc" not in run("-dump", f"http://joe:wrong@{server}/secret/doc").stdout
    run(*options, "-dump", f"http://bank:x@{server}/set")
    assert path.read_text().splitlines()[1].startswith("127.0.0.1\t")


def test_the_jar_page_shows_server_text_as_text(run, jar):
    path, options = jar
    path.write_text("evil.org\tFALSE\t/\tFALSE\t4102444800\t<b>n</b>\t<script>x</script>\n")
    result = run(*options, "-dump", "ZORBELCOOKIE:")
    assert result.returncode == 0
    assert "<b>n</b>=<script>x</script>" in result.stdout
    assert "Maximum Gobble Date:" in result.stdout and "2100" in result.stdout
