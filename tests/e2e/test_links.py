"""Following links by number, moving by text area, the link check on every road to a link, and a traversal of a small
site, on a terminal."""
import pytest

from loopback import QuietHandler, serving
from test_browsing import DOWN, loaded, quit_program, terminal  # noqa: F401  (the fixture)


@pytest.fixture
def numbered(tmp_path):
    """A page whose third link leads to one of the program's own actions, and a long page of many lines."""
    (tmp_path / "a.html").write_text(
        "<title>Start</title><p><a href=b.html>bravo</a> <a href=c.html>charlie</a> "
        "<a href='ZORBELHIST:/0'>history entry</a>", encoding="utf-8")
    (tmp_path / "b.html").write_text("<title>Bravo page</title><p>This is bravo.", encoding="utf-8")
    (tmp_path / "c.html").write_text("<title>Charlie page</title><p>This is charlie.", encoding="utf-8")
    (tmp_path / "long.html").write_text(
        "<title>Long</title>" + "".join(f"<p>Paragraph {i}\n" for i in range(1, 80)), encoding="utf-8")
    return tmp_path


def test_links_followed_by_number_and_the_refused_special_link(terminal, numbered):
    term = terminal("-number_links", numbered / "a.html")
    term.wait_text("[1]bravo")
    loaded(term)
    # The number of a link to the program's own action from a served page is refused like its key would be.
    term.send("3\r")
    term.wait_text("This special URL is not allowed in external documents!")
    # The refused number changed nothing on the page: Return follows the current link, the first one.
    term.send("\r")
    term.wait_text("This is bravo.")
    term.send("\x1b[D")
    term.wait_text("[2]charlie")
    term.send("2\r")
    term.wait_text("This is charlie.")
    quit_program(term)


def test_pages_by_number_and_a_cancelled_prompt(terminal, numbered):
    term = terminal(numbered / "long.html")
    term.wait_text("Paragraph 2")
    loaded(term)
    term.send("0")
    term.wait_text("Follow link (or goto link or page) number:")
    term.send("3p\r")
    term.wait_for(lambda s: "(p3 of" in s, "the third page")
    term.send("0")
    term.wait_text("Follow link (or goto link or page) number:")
    term.send("3p\r")
    term.wait_text("You are already at page 3 of this document.")
    term.send("0\x07")
    term.wait_text("Cancelled!!!")
    quit_program(term)


def test_a_list_page_gives_no_rights_to_the_links_of_a_served_page(terminal, numbered):
    term = terminal(numbered / "a.html")
    term.wait_text("charlie")
    loaded(term)
    term.send("l")
    term.wait_text("References in")
    term.wait_text("ZORBELHIST:/0")
    # The list's own help link comes first, then the three links of the page.
    term.send(DOWN * 3 + "\r")
    term.wait_text("This special URL is not allowed in external documents!")
    quit_program(term)


def test_tab_passes_a_text_area_and_fields_show_their_help(terminal, tmp_path):
    (tmp_path / "form.html").write_text(
        "<title>Form</title><form action=/x><input type=checkbox name=c><select name=s><option>one</select>"
        "<textarea name=t rows=3 cols=20></textarea><input type=submit></form>"
        "<p><a href=done.html>after the area</a>", encoding="utf-8")
    (tmp_path / "done.html").write_text("<title>Done</title><p>Past the text area.", encoding="utf-8")
    term = terminal(tmp_path / "form.html")
    term.wait_text("after the area")
    # Every kind of field tells on the status line what it takes.
    for help in ("(Checkbox Field)", "(Option list)", "(Textarea) Enter text.", "(Form submit button)"):
        term.wait_text(help)
        term.send("\t")
    term.send("\r")
    term.wait_text("Past the text area.")
    quit_program(term)


SITE = {
    "/index.html": '<title>Home</title><a href=one.html>one</a> <a href=two.html>two</a> '
                   '<a href="http://127.0.0.2:9/away.html">away</a> <a href=missing.html>missing</a>',
    "/one.html": "<title>One</title><a href=index.html>home</a> <a href=two.html>two</a> "
                 "<a href=three.html#part>three</a>",
    "/two.html": "<title>Two</title><a href=one.html>one</a> <a href=index.html>home</a>",
    "/three.html": "<title>Three</title><a name=part>part</a> <a href=one.html>one</a>",
}


class Site(QuietHandler):
    fetched = []

    def do_GET(self):
        Site.fetched.append(self.path)
        page = SITE.get(self.path)
        self.reply((page or "<title>Not here</title>").encode(), status=200 if page else 404)


def test_a_crawl_fetches_each_page_once_writes_it_once_and_ends(terminal, home):
    Site.fetched = []
    with serving(Site) as base:
        term = terminal("-crawl", "-traversal", base + "/index.html")
        assert term.wait_exit(timeout=60) == 1
    assert sorted(Site.fetched) == ["/index.html", "/missing.html", "/one.html", "/three.html", "/two.html"]
    assert (home / "traverse.dat").read_text().splitlines() == [
        base + path for path in ("/index.html", "/one.html", "/two.html", "/three.html", "/missing.html")]
    assert (home / "traverse2.dat").read_text().splitlines() == [
        f"{base}/index.html\tHome", f"{base}/one.html\tOne", f"{base}/two.html\tTwo", f"{base}/three.html\tThree"]
    assert (home / "reject.dat").read_text().splitlines() == ["http://127.0.0.2:9/away.html", base + "/missing.html"]
    assert (home / "traverse.errors").read_text() == f"{base}/missing.html missing\tin {base}/index.html\n"
    crawled = sorted(home.glob("lnk*.dat"))
    assert [path.name for path in crawled] == [f"lnk{n:08d}.dat" for n in range(4)]
    assert "THE_TITLE:Home" in crawled[0].read_text()


def test_with_activation_a_text_field_takes_keys_only_once_activated(terminal, tmp_path):
    (tmp_path / "form.html").write_text(
        "<title>Form</title><form action=/x><input name=q value=old><input name=r></form>", encoding="utf-8")
    term = terminal("-tna", tmp_path / "form.html")
    term.wait_text("old")
    loaded(term)
    # Not yet active: the key is a command, which has nothing to act on here.
    term.send("x")
    term.wait_text("You are not on a form submission button or normal link.")
    term.send("\r")
    term.send("\x15typed")
    term.wait_text("typed")
    # Return leaves the field for the next one, which is not active either.
    term.send("\r")
    term.send("x")
    term.wait_text("You are not on a form submission button or normal link.")
    assert "old" not in term.text()
    quit_program(term)


def test_up_and_down_keep_the_column_and_the_fixed_places(terminal, tmp_path):
    (tmp_path / "grid.html").write_text(
        "<title>Grid</title><pre>\n"
        "<a href=nw.html>north-west</a>                    <a href=ne.html>north-east</a>\n"
        "<a href=sw.html>south-west</a>                    <a href=se.html>south-east</a>\n</pre>",
        encoding="utf-8")
    (tmp_path / "se.html").write_text("<title>SE</title><p>The south-east page.", encoding="utf-8")
    term = terminal(tmp_path / "grid.html")
    term.wait_text("south-east")
    loaded(term)
    # Right along the row, then down: the link below, not the first one of the next row.
    term.send("\x1b[B")
    term.send(">")
    term.send("\r")
    term.wait_text("The south-east page.")
    term.send("\x1b[D")
    term.wait_text("north-west")
    term.send("m")
    term.wait_text("You are already at main screen!")
    term.send("h")
    term.wait_text("Zorbel help")
    quit_program(term)


class OwnedPage(QuietHandler):
    body = (b"<title>Owned</title><link rev=made href='ZORBELPRINT:/x'>"
            b"<p><a href='file:///etc/hostname'>a local file</a>")

    def do_GET(self):
        self.reply(self.body)


def test_a_download_and_the_owner_link_meet_the_link_check(terminal):
    with serving(OwnedPage) as base:
        term = terminal("-restrictions=file_url", f"{base}/")
        term.wait_text("a local file")
        loaded(term)
        term.send("d")
        term.wait_text("file: URLs via served links are disallowed!")
        term.send("c")
        term.wait_text("Do you wish to send a comment?")
        term.send("y")
        term.wait_text("This special URL is not allowed in external documents!")
        assert "Owned" in term.text()
        quit_program(term)
