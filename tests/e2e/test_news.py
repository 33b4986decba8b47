"""Reading news from a scripted NNTP server on the loopback address, in dump mode."""
import socketserver
import ssl
import subprocess
import threading

import pytest

from test_browsing import DOWN, LEFT, highlighted, loaded, ready, terminal  # noqa: F401 (a fixture)

HEADERS = ("From: Ann Example <ann@example.org>\r\nSubject: Hello there\r\nMessage-ID: <a1@example.org>\r\n"
           "Newsgroups: test.one\r\nFollowup-To: poster\r\n")
BODY = "See article <a0@example.org> please.\r\n..dotted\r\nhttp://example.org/x) end\r\n"


class Handler(socketserver.StreamRequestHandler):
    """Answers as `self.server.script` says; records every command line."""

    def send(self, line):
        self.wfile.write(line.encode() + b"\r\n")

    def handle(self):
        server = self.server
        server.connections += 1
        if server.gateway:
            # A gateway is told which server to reach, by a request line and an empty line, before it greets.
            for raw in self.rfile:
                server.seen.append(raw.decode("latin-1"))
                if raw in (b"\r\n", b"\n"):
                    break
        self.send(server.greeting)
        logged_in = not server.login
        for raw in self.rfile:
            line = raw.decode("latin-1").rstrip("\r\n")
            server.seen.append(line)
            word = line.split(" ")[0].upper()
            if word == "AUTHINFO":
                if line.startswith("AUTHINFO USER"):
                    self.send("381 password please" if line == "AUTHINFO USER ann" else "482 who")
                else:
                    logged_in = line == "AUTHINFO PASS s3cret"
                    self.send("281 welcome" if logged_in else "481 no")
            elif not logged_in or (server.stubborn and word != "MODE"):
                self.send("480 Authentication required")
            elif word == server.drop_on:
                return
            elif word == "MODE":
                self.send("200 reader")
            elif word == "XGTITLE":
                self.send(server.xgtitle)
            elif word == "LIST":
                self.send("215 list follows")
                for group in ("test.one First group", "comp.two Second", "#comment", "TEST.three Third",
                              "test.four =?UTF-8?Q?Gr=C3=BCn?= things"):
                    self.send(group)
                self.send(".")
            elif word == "GROUP":
                self.send(f"211 {server.last} 1 {server.last} test.one")
            elif word == "HEAD":
                number = line.split(" ")[1]
                self.send(f"221 {number} <a{number}@example.org>")
                self.wfile.write(server.headers.replace("a1@", f"a{number}@").encode() + b".\r\n")
            elif word == "ARTICLE":
                self.send("220 1 <a1@example.org>")
                self.wfile.write((server.headers + "\r\n" + BODY + ".\r\n").encode())
            elif word == "POST":
                self.send("340 send it")
                for article_line in self.rfile:
                    if article_line == b".\r\n":
                        break
                self.send("441 posting failed")
            elif word == "QUIT":
                self.send("205 bye")
                return
            else:
                self.send("500 unknown command")


@pytest.fixture
def nntp():
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.seen, server.connections = [], 0
    server.greeting, server.xgtitle, server.login, server.last = "200 ready", "500 what", False, 1
    server.stubborn, server.drop_on, server.gateway = False, None, False
    server.headers = HEADERS
    threading.Thread(target=server.serve_forever, daemon=True).start()
    yield server
    server.shutdown()
    server.server_close()


def base(server):
    return f"news://127.0.0.1:{server.server_address[1]}/"


def dump(run, *arguments):
    result = run("-dump", *arguments)
    assert result.returncode == 0, result.stderr
    return result.stdout


def test_group_list_falls_back_to_the_full_list_and_filters_it(run, nntp):
    out = dump(run, base(nntp) + "test.*")
    assert nntp.seen.count("XGTITLE test.*") == 2 and "LIST NEWSGROUPS" in nntp.seen
    assert "test.one" in out and "TEST.three" in out and "First group" in out
    assert "comp.two" not in out and "#comment" not in out
    assert "No matches for: nomatch.*" in dump(run, base(nntp) + "nomatch.*")


def test_encoded_words_of_any_known_charset_are_decoded_for_the_display(run, nntp, binary, environment, home):
    nntp.headers = HEADERS.replace("Subject: Hello there", "Subject: Unicode subject =?UTF-8?B?w6nDqMOg?=").replace(
        "From: Ann Example", "From: =?iso-8859-1?q?J=F6rg?= =?ISO-8859-1?Q?_M=FCller?=")
    listing = dump(run, "-display_charset=utf-8", base(nntp) + "test.one")
    assert '"Unicode subject \u00e9\u00e8\u00e0"' in listing and "J\u00f6rg M\u00fcller" in listing
    article = dump(run, "-display_charset=utf-8", base(nntp) + "a1@example.org")
    assert "Unicode subject \u00e9\u00e8\u00e0" in article and "J\u00f6rg M\u00fcller" in article
    # Into another display charset; a charset that nobody knows is left as written.
    nntp.headers = HEADERS.replace("Subject: Hello there", "Subject: =?UTF-8?B?w6k=?= =?x-none?Q?ab?=")
    latin1 = subprocess.run([str(binary), "-dump", "-display_charset=iso-8859-1", base(nntp) + "a1@example.org"],
                            capture_output=True, env=environment, cwd=home, timeout=20).stdout
    assert b"\xe9 =?x-none?Q?ab?=" in latin1
    groups = dump(run, "-display_charset=utf-8", base(nntp) + "test.*")
    assert "Gr\u00fcn things" in groups


def test_article_list_with_chunks_and_posting_link(run, nntp):
    nntp.last = 100
    out = dump(run, base(nntp) + "test.one")
    assert "test.one, Articles 71-100" in out
    assert f"{base(nntp)}test.one/41-70" in out and "Later articles" not in out
    assert '"Hello there"' in out and f"{base(nntp)}a100@example.org" in out
    assert f"newspost://127.0.0.1:{nntp.server_address[1]}/test.one" in out
    assert [line for line in nntp.seen if line.startswith("HEAD")] == [f"HEAD {n}" for n in range(71, 101)]
    middle = dump(run, base(nntp) + "test.one/41-70")
    assert f"{base(nntp)}test.one/1-40" in middle and "Later articles" in middle


def test_article_page_links_its_references(environment, run, nntp):
    environment["NNTPSERVER"] = f"127.0.0.1:{nntp.server_address[1]}"
    out = dump(run, "news:a1@example.org")
    assert "ARTICLE <a1@example.org>" in nntp.seen
    assert "Hello there" in out and "Reply to: [1]Ann Example" in out
    assert "mailto:ann@example.org" in out
    assert "news:a0@example.org" in out, "a buried article id is a link"
    assert "\n.dotted\n" in out, "a doubled leading dot loses one"
    assert "http://example.org/x\n" in out or "]http://example.org/x" in out
    assert "Followup to: [3]poster" in out
    assert f"newsreply://127.0.0.1:{nntp.server_address[1]}/test.one;ref=a1@example.org" in out


def test_login_from_the_authorisation_file_never_traced(run, home, nntp):
    nntp.login = True
    (home / ".newsauth").write_text(f"127.0.0.1:{nntp.server_address[1]} s3cret ann\n")
    result = run("-dump", "-trace", base(nntp) + "test.one")
    assert result.returncode == 0
    assert "AUTHINFO USER ann" in nntp.seen and "AUTHINFO PASS s3cret" in nntp.seen
    assert "Hello there" in result.stdout
    assert "s3cret" not in result.stderr + result.stdout
    trace = "".join(path.read_text(errors="replace") for path in home.rglob("*trace*") if path.is_file())
    assert "s3cret" not in trace


def test_a_refused_login_gives_up_without_looping(run, home, nntp):
    nntp.login = True
    (home / ".newsauth").write_text(f"127.0.0.1:{nntp.server_address[1]} wrong ann\n")
    result = run("-dump", base(nntp) + "test.one")
    assert nntp.seen.count("AUTHINFO USER ann") <= 2
    assert nntp.connections <= 2
    assert "Hello there" not in result.stdout


@pytest.mark.parametrize("greeting, message", [
    ("400 go away", "News host 127.0.0.1"),
    ("", "empty response from host"),
])
def test_a_bad_greeting_is_tried_twice_then_reported(run, nntp, greeting, message):
    nntp.greeting = greeting
    result = run("-dump", base(nntp) + "test.one")
    assert nntp.connections == 2
    assert message in result.stdout + result.stderr


def make_certificate(tmp_path, name):
    key, certificate = tmp_path / f"{name}.key", tmp_path / f"{name}.pem"
    made = subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                           f"/CN={name}", "-addext", f"subjectAltName=IP:{name}" if name[0].isdigit() else
                           f"subjectAltName=DNS:{name}", "-keyout", key, "-out", certificate], capture_output=True)
    if made.returncode != 0:
        pytest.skip("openssl req could not make a certificate")
    return key, certificate


@pytest.mark.parametrize("name, served", [("127.0.0.1", True), ("elsewhere.example", False)])
def test_secure_news_checks_the_certificate_against_the_host(run, environment, nntp, tmp_path, name, served):
    key, certificate = make_certificate(tmp_path, name)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    nntp.socket = context.wrap_socket(nntp.socket, server_side=True)
    environment["SSL_CERT_FILE"] = str(certificate)
    result = run("-dump", f"snews://127.0.0.1:{nntp.server_address[1]}/test.one")
    assert ("Hello there" in result.stdout) == served
    assert ("GROUP test.one" in nntp.seen) == served
    if served:
        assert f"snewspost://127.0.0.1:{nntp.server_address[1]}/test.one" in result.stdout


def test_a_server_cannot_keep_the_client_logging_in_or_reconnecting(run, home, nntp):
    nntp.login = nntp.stubborn = True
    (home / ".newsauth").write_text(f"127.0.0.1:{nntp.server_address[1]} s3cret ann\n")
    run("-dump", base(nntp) + "test.one")
    assert nntp.seen.count("AUTHINFO PASS s3cret") <= 3 and nntp.connections <= 2

    nntp.login = nntp.stubborn = False
    nntp.seen.clear()
    nntp.connections, nntp.drop_on = 0, "GROUP"
    run("-dump", base(nntp) + "test.one")
    assert nntp.seen.count("GROUP test.one") == 2 and nntp.connections == 2


def test_secure_news_never_rides_an_open_plain_connection(terminal, nntp, tmp_path):
    port = nntp.server_address[1]
    page = tmp_path / "links.html"
    page.write_text(f'<p><a href="news://127.0.0.1:{port}/test.one">plain</a> '
                    f'<a href="snews://127.0.0.1:{port}/test.one">secure</a>')
    term = terminal(page)
    term.wait_text("secure")
    loaded(term)
    term.send("\r")
    term.wait_text("Hello there")
    term.send(LEFT)
    term.wait_text("secure")
    ready(term)
    term.send(DOWN)
    term.wait_for(lambda _: highlighted(term).strip() == "secure", "the secure link current")
    term.send("\r")
    # The same host and port over TLS is a new connection, whose handshake a plain server cannot finish.
    term.wait_text("Unable to make secure connection")
    assert nntp.connections == 2 and nntp.seen.count("GROUP test.one") == 1


def test_a_secure_server_is_asked_of_a_news_gateway(run, environment, nntp):
    nntp.gateway = True
    environment["snews_proxy"] = base(nntp)
    out = dump(run, "snews://secure.example/test.one")
    assert nntp.seen[:3] == ["GET snews://secure.example\r\n", "\r\n", "mode reader"], nntp.seen
    assert "GROUP test.one" in nntp.seen and '"Hello there"' in out
    # The page's links are the secure server's, reached through the gateway again.
    assert "snews://secure.example/a1@example.org" in out
    assert "snewspost://secure.example/test.one" in out
    assert f"127.0.0.1:{nntp.server_address[1]}" not in out


def test_an_article_the_server_refuses_is_kept_for_the_user(terminal, home, nntp):
    term = terminal(f"newspost://127.0.0.1:{nntp.server_address[1]}/test.one")
    term.answer(("From:", "carol@example.org"), ("Subject:", "Refused"), "Organization:",
                ("single period", "Words worth keeping.\r."))
    term.wait_text("Post this message?")
    term.send("y")
    term.wait_text("441 posting failed")
    term.wait_text("Your article is kept in ~/dead.article")
    kept = (home / "dead.article").read_text().splitlines()
    assert "Subject: Refused" in kept and "Words worth keeping." in kept, kept
    assert (home / "dead.article").stat().st_mode & 0o077 == 0


def test_a_line_break_in_the_address_never_makes_a_second_command(run, nntp):
    run("-dump", base(nntp) + "test.one\r\nQUIT")
    assert "QUIT" not in nntp.seen and "GROUP test.one%0D%0AQUIT" in nntp.seen, nntp.seen


def test_an_interrupt_while_composing_an_article_cancels_it_at_the_next_key(terminal, nntp):
    term = terminal(f"newspost://127.0.0.1:{nntp.server_address[1]}/test.one")
    term.wait_text("From:")
    term.send("\x03")
    term.send("a")
    term.wait_text("News Post Cancelled!!!")
    assert "POST" not in nntp.seen
