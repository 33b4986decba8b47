"""News against Debian's sn: its NNTP server, run for each connection as an inetd would, on a spool made now."""
import os
import re
import socket
import subprocess

import pytest

import real_servers
from test_browsing import loaded, terminal  # noqa: F401 (a fixture)
from test_news import dump

ARTICLES = [
    ("local.test", "<first@example.org>", "Ann Example <ann@example.org>", "First article",
     "Hello from the spool.\r\n..A line that begins with a dot.\r\nSee http://example.org/x please.\r\n"),
    ("local.test", "<second@example.org>", "Bob <bob@example.org>", "Second article", "Another body.\r\n"),
    ("local.other", "<third@example.org>", "Ann Example <ann@example.org>", "Elsewhere", "Third body.\r\n"),
    ("local.other", "<long@example.org>", "Bob <bob@example.org>", "A long line",
     " ".join(f"word{n}" for n in range(600)) + "\r\nThe line after it.\r\n"),
]


@pytest.fixture(scope="session")
def sn(tmp_path_factory):
    """snntpd on a free port, with two local groups holding a few articles, that takes posts to them."""
    package = real_servers.unpacked("sn")
    sbin = package / "usr/sbin"
    spool = tmp_path_factory.mktemp("sn") / "spool"
    spool.mkdir()
    environment = {"SNROOT": str(spool), "PATH": f"{sbin}:{os.environ.get('PATH', '/usr/bin:/bin')}"}

    def tool(*command, input=None):
        subprocess.run([str(sbin / command[0]), *command[1:]], input=input, env=environment, check=True,
                       capture_output=True)

    tool("snprimedb", "-i")
    for group, description in (("local.test", "A group for tests"), ("local.other", "Another one")):
        tool("snnewgroup", group)
        (spool / group / ".info").write_text(description + "\n")
    for group, identifier, sender, subject, body in ARTICLES:
        article = (f"From: {sender}\r\nNewsgroups: {group}\r\nSubject: {subject}\r\nMessage-ID: {identifier}\r\n"
                   f"\r\n{body}.\r\n")
        tool("snstore", input=article.encode())
    # Posts go through the shipped posting script, which finds the spool's tools on the path.
    post = spool / ".SNPOST"
    post.write_text(f"#!/bin/sh\nPATH={sbin}:$PATH\nexport PATH\nexec {sbin}/SNPOST\n")
    post.chmod(0o755)
    log = spool.parent / "snntpd.log"
    server = real_servers.Spawner([sbin / "snntpd.bin", "-t", "30"], environment | {"POSTING_OK": "1"}, log)
    server.spool, server.log = spool, log
    yield server
    server.stop()


def base(server):
    return f"news://127.0.0.1:{server.port}/"


def test_group_list_with_descriptions(run, sn):
    page = dump(run, base(sn) + "local.*")
    assert "local.test" in page and "A group for tests" in page
    assert "local.other" in page and "Another one" in page


def test_group_page_lists_the_articles_and_offers_posting(run, sn):
    page = dump(run, base(sn) + "local.test")
    assert '"First article"' in page and '"Second article"' in page
    assert "Elsewhere" not in page
    assert f"newspost://127.0.0.1:{sn.port}/local.test" in page
    assert f"{base(sn)}first@example.org" in page


def test_article_is_read_whole(run, sn, environment):
    environment["NNTPSERVER"] = f"127.0.0.1:{sn.port}"
    page = dump(run, "news:first@example.org")
    assert "First article" in page and "Ann Example" in page
    assert "Hello from the spool." in page
    assert "\n.A line that begins with a dot.\n" in page
    assert "http://example.org/x" in page
    assert dump(run, base(sn) + "third@example.org").count("Third body.") == 1


def test_article_posted_from_the_group_page_can_be_read_back(terminal, run, sn):
    term = terminal(base(sn) + "local.test")
    term.wait_text("Second article")
    loaded(term)
    # The last link of the page is the one that posts; up from the first link wraps to it.
    term.send("\x1b[A\r")
    term.answer(("From:", "carol@example.org"), ("Subject:", "Posted from a terminal"), ("Organization:", "Test Lab"),
                ("single period", "A body line.\r..and one that begins with a dot\r."))
    term.wait_text("Post this message?")
    shown = [line.rstrip() for line in term.text().splitlines()]
    for line in ("From: carol@example.org", "Subject: Posted from a terminal", "Organization: Test Lab",
                 "A body line."):
        assert line in shown, term.text()
    term.send("y")
    term.wait_for(lambda _: "Posted to local.test" in sn.log.read_text(errors="replace"), "the server to take it")
    # Back on the group page, which is read again and lists the new article.
    term.wait_text('"Posted from a terminal"')
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    assert term.wait_exit() == 0

    page = dump(run, base(sn) + "local.test")
    listed = re.search(r'\[(\d+)\]"Posted from a terminal" - carol@example.org', page)
    assert listed, page
    number = listed.group(1)
    article = dump(run, re.search(rf"^ *{number}\. (news://\S+)$", page, re.M).group(1))
    assert "Posted from a terminal" in article and "Test Lab" in article
    assert "A body line." in article
    assert "..and one that begins with a dot" in article


def test_a_line_longer_than_a_reply_line_arrives_whole(run, sn):
    page = dump(run, "-width=200", base(sn) + "long@example.org")
    # The line is wrapped on the page; without the white space, it is all there, in order.
    assert "".join(f"word{n}" for n in range(600)) in re.sub(r"\s", "", page)
    assert "\nThe line after it.\n" in page


def nntp_article(server, identifier):
    """The article as the server keeps it, asked for over NNTP directly."""
    with socket.create_connection(("127.0.0.1", server.port), timeout=10) as connection:
        connection.sendall(f"ARTICLE <{identifier}>\r\nQUIT\r\n".encode())
        received = b""
        while chunk := connection.recv(65536):
            received += chunk
    return received.decode(errors="replace")


def test_follow_up_from_an_article_names_it_and_takes_its_subject(terminal, run, sn):
    term = terminal(base(sn) + "second@example.org")
    term.wait_text("Another body.")
    loaded(term)
    # The follow-up link is the article page's last one.
    term.send("\x1b[A\r")
    term.answer(("From:", "dave@example.org"), "Subject: Re: Second article", "Organization:",
                ("single period", "My reply.\r."))
    term.wait_text("Post this message?")
    posted = sn.log.read_text(errors="replace").count("Posted to")
    term.send("y")
    term.wait_for(lambda _: sn.log.read_text(errors="replace").count("Posted to") > posted, "the server to take it")

    page = dump(run, base(sn) + "local.test")
    listed = re.search(r'\[(\d+)\]"Re: Second article" - dave@example.org', page)
    assert listed, page
    address = re.search(rf"^ *{listed.group(1)}\. news://\S+/(\S+)$", page, re.M).group(1)
    article = nntp_article(sn, address)
    assert "\r\nReferences: <second@example.org>\r\n" in article
    assert "\r\nSubject: Re: Second article\r\n" in article and "\r\nMy reply.\r\n" in article
