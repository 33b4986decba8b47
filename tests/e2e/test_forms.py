"""Forms filled in on a terminal and submitted to a loopback server, which decodes what arrives with Python's own
parsers."""
import email.parser
import email.policy
import time
import urllib.parse

import pytest

from loopback import QuietHandler, serving
from test_browsing import DOWN, LEFT, answered, loaded, quit_program, ready, terminal  # noqa: F401  (the fixture)
from test_terminal import screen  # noqa: F401  (the fixture)

PAGES = {
    "/start": "<title>Start</title><a href=/post>to the login</a>",
    "/mapform": "<title>Map form</title><form method=post action=/mapped><input name=q value=x></form>",
    "/get": "<title>Search</title><form action=/found><input name=q value=old></form>",
    "/post": "<title>Login</title><form method=post action=/done><input name=user>"
             "<input type=password name=pw><input type=submit name=go value=Enter></form>",
    "/plain": "<title>Plain</title><form method=post enctype=text/plain action=/done><input name=user>"
              "<input type=submit name=go value=Enter></form>",
    "/colours": "<title>Colours</title><form action=/done><select name=c><option>Red<option selected>Green"
                "<option>Blue</select><input type=submit name=go value=Send></form>",
    "/multi": "<title>Upload</title><form method=post enctype=multipart/form-data action=/done>"
              "<input name=note><input type=submit name=go value=Send></form>",
    "/area": "<title>Area</title><form method=post action=/done><input name=q value=one>"
             "<textarea name=t rows=2 cols=20>given</textarea><input type=submit name=go value=Send></form>",
    # One field of each kind; with -popup the selection shows as a list of radio buttons.
    "/every": "<title>Every field</title><form method={method} enctype={enctype} action=/done>"
              "<input type=file name=up><input type=hidden name=h value='hid &amp; den'>"
              "<input type=checkbox name=c value=yes><input type=checkbox name=off value=no>"
              "<input type=radio name=r value=one checked><input type=radio name=r value=two>"
              "<select name=s><option>alpha<option>beta</select>"
              "<textarea name=t rows=3 cols=20></textarea><input type=password name=pw>"
              "<input type=submit name=go value=Send><input type=submit name=other value=Not></form>",
}


# The page of every field, by method and encoding.
EVERY = {"/every/post": ("post", "multipart/form-data"), "/every/get": ("get", "text/plain"),
         "/every/unknown": ("post", "x-unknown")}


class Recorder(QuietHandler):
    requests = []

    def answer(self, body):
        self.reply(f"<title>Answer</title><p>Received {body}".encode())

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        if path in PAGES:
            self.answer_page(PAGES[path])
            return
        if path in EVERY:
            self.answer_page(PAGES["/every"].format(method=EVERY[path][0], enctype=EVERY[path][1]))
            return
        Recorder.requests.append(("GET", self.path, self.headers.get("Content-Type"), b""))
        self.answer("a query")

    def answer_page(self, html):
        self.reply(html.encode())

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        Recorder.requests.append(("POST", self.path, self.headers.get("Content-Type"), body))
        if self.path == "/mapped":
            # An image whose map has no areas: its map page leads to this very result.
            self.reply(b"<title>Mapped</title><p>Posted result<p><img src=/p.png usemap=#empty alt=picture>"
                       b"<map name=empty></map>")
            return
        self.answer("a body")


@pytest.fixture
def server():
    Recorder.requests = []
    with serving(Recorder) as base:
        yield base


def test_the_only_text_field_submits_its_query(terminal, server):
    term = terminal(server + "/get")
    term.wait_text("old")
    loaded(term)
    # A current text field takes the keys typed on it.
    term.send("\x15new words")  # ^U erases the old text
    term.send("\r")          # Return in the only field submits
    term.wait_text("Received a query")
    method, path, _, _ = Recorder.requests[-1]
    assert method == "GET"
    assert urllib.parse.parse_qs(urllib.parse.urlsplit(path).query) == {"q": ["new words"]}
    quit_program(term)


def test_a_numbered_field_is_edited_after_its_label(terminal, server):
    term = terminal("-number_fields", server + "/get")
    term.wait_text("[1]old___")
    loaded(term)
    # The keys land in the field, which starts after its label; the label stays as it was.
    term.send("\x15new")
    term.wait_text("[1]new___")
    term.send("\r")
    term.wait_text("Received a query")
    assert urllib.parse.parse_qs(urllib.parse.urlsplit(Recorder.requests[-1][1]).query) == {"q": ["new"]}
    quit_program(term)


def test_a_numbered_select_popup_shows_each_option_number_once(terminal, server):
    term = terminal("-number_fields", server + "/colours")
    term.wait_text("[1][(2)__Green]")
    loaded(term)
    term.send("\r")
    term.wait_text("(3)__Blue")
    assert "1: (1)" not in term.text() and "| (1)__Red" in term.text()
    # The number chooses the option it shows.
    term.send("3\r")
    term.wait_text("[1][(3)__Blue_]")
    term.send("\t\r")
    term.wait_text("Received a query")
    assert urllib.parse.parse_qs(urllib.parse.urlsplit(Recorder.requests[-1][1]).query) == {
        "c": ["Blue"], "go": ["Send"]}
    quit_program(term)


def test_a_posted_login(terminal, server):
    term = terminal(server + "/post")
    term.wait_text("Enter")
    loaded(term)
    # Keys go straight into the current field; the down arrow leaves it for the next one, as Tab does.
    term.send("me & you")
    term.send("\x1b[B")
    term.send("s3cret=")
    term.send("\t")
    term.send("\r")
    term.wait_text("Received a body")
    method, path, content_type, body = Recorder.requests[-1]
    assert (method, path, content_type) == ("POST", "/done", "application/x-www-form-urlencoded")
    assert urllib.parse.parse_qs(body.decode(), keep_blank_values=True) == {
        "user": ["me & you"], "pw": ["s3cret="], "go": ["Enter"]}
    quit_program(term)


def form_parts(content_type, body):
    """The parts of a multipart form body, in order, by the field name of each."""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        f"Content-Type: {content_type}\r\n\r\n".encode() + body)
    return {part.get_param("name", header="content-disposition"): part for part in message.iter_parts()}


def test_a_multipart_form(terminal, server):
    term = terminal(server + "/multi")
    term.wait_text("Send")
    loaded(term)
    term.send("a--b\u00e9")
    term.send("\t")
    term.send("\r")
    term.wait_text("Received a body")
    method, _, content_type, body = Recorder.requests[-1]
    assert method == "POST"
    parts = {name: part.get_content() for name, part in form_parts(content_type, body).items()}
    assert parts == {"note": "a--b\u00e9", "go": "Send"}
    quit_program(term)


# Bytes that a multipart body must carry untouched: NUL, CR LF, 8-bit bytes and the boundary's own text.
UPLOAD = bytes(range(256)) + b"\r\n--ZORBEL9\r\n--ZORBELa\x00\xff"


def fill_every_field(term, upload, answer="Received a body"):
    """Fills in the page of every field: the file, the first box, the second radio button and option, two lines of
    the text area and the password, then presses the first submit button."""
    term.wait_text("Send")
    term.wait_text("[ ] [ ] (*) ( )")  # every field is drawn with the page
    # Text fields take what is typed on them; Return moves on to the next link.
    term.send(f"{upload}\r")   # the file field; Return moves on to the box
    term.send("\r")            # checks it
    term.wait_text("[X]")
    term.send(DOWN * 3 + "\r")  # the second radio button; the first loses its mark at once
    term.wait_text("[ ] ( ) (*)")
    term.send(DOWN * 2 + "\r")  # beta
    term.send(DOWN)
    term.send("first & line\r")  # onto the text area's second line
    term.send("second=line\r")
    term.send(DOWN)
    term.send("p+w%\r")
    term.send("\r")
    term.wait_text(answer)


def test_every_field_in_a_multipart_upload(terminal, server, tmp_path):
    upload = tmp_path / "data.bin"
    upload.write_bytes(UPLOAD)
    term = terminal("-popup", server + "/every/post")
    fill_every_field(term, upload)
    method, _, content_type, body = Recorder.requests[-1]
    assert method == "POST"
    parts = form_parts(content_type, body)
    assert list(parts) == ["up", "h", "c", "r", "s", "t", "pw", "go"]
    # The file's own name: where it lies on this machine is no business of the server.
    assert parts["up"].get_filename() == upload.name
    assert parts["up"].get_payload(decode=True) == UPLOAD
    texts = {name: part.get_payload(decode=True).decode() for name, part in parts.items() if name != "up"}
    assert texts == {"h": "hid & den", "c": "yes", "r": "two", "s": "beta", "t": "first & line\r\nsecond=line",
                     "pw": "p+w%", "go": "Send"}
    quit_program(term)


@pytest.mark.parametrize("page", ["/every/post", "/every/get"])
def test_a_file_that_cannot_be_read_sends_nothing(terminal, server, tmp_path, page):
    term = terminal("-popup", server + page)
    fill_every_field(term, tmp_path / "missing.bin", "Can't open file for uploading")
    # The form stays, filled in as it was, and the server heard nothing.
    term.wait_text("Every field")
    term.wait_text("[X] [ ] ( ) (*)")
    term.wait_text("(*) beta")
    term.wait_text("first & line")
    assert Recorder.requests == []
    quit_program(term)
    assert Recorder.requests == []


def posted_login_and_back(term):
    """From the start page: follows the link to the login page, submits it once, and goes back to it."""
    term.wait_text("to the login")
    term.send("\r")
    term.wait_text("Enter")
    term.send("me")
    term.send("\t\t\r")
    term.wait_text("Received a body")
    assert [r[0] for r in Recorder.requests] == ["POST"]
    term.send(LEFT)
    term.wait_text("Login")


def test_forward_to_a_post_result_shows_the_kept_copy(terminal, server):
    term = terminal(server + "/start")
    posted_login_and_back(term)
    term.send("\x15")  # forward again
    term.wait_text("Received a body")
    time.sleep(0.5)
    assert [r[0] for r in Recorder.requests] == ["POST"]
    quit_program(term)


def test_forward_to_a_post_result_no_longer_kept_asks_first(terminal, server, tmp_path):
    config = tmp_path / "small.cfg"
    config.write_text("DEFAULT_CACHE_SIZE:2\n")
    term = terminal(f"-cfg={config}", server + "/start")
    posted_login_and_back(term)
    # Two steps back and one forward: the result has left the two documents kept.
    term.send(LEFT)
    term.wait_text("to the login")
    term.send("\x15")
    term.wait_text("Login")
    term.send("\x15")
    term.wait_text("Document with POST content not found in cache. Resubmit?")
    term.send("n")
    term.wait_text("Cancelled!!!")
    assert [r[0] for r in Recorder.requests] == ["POST"]
    term.send("\x15")
    term.wait_text("Document with POST content not found in cache. Resubmit?")
    term.send("y")
    term.wait_text("Received a body")
    assert [r[:2] for r in Recorder.requests] == [("POST", "/done")] * 2
    assert Recorder.requests[0][3] == Recorder.requests[1][3]
    quit_program(term)


def test_an_image_map_without_areas_on_a_post_result_leads_back_to_it(terminal, server, tmp_path, home):
    config = tmp_path / "track.cfg"
    config.write_text("TRACK_INTERNAL_LINKS:TRUE\n")
    term = terminal("-trace", "-tlog", f"-cfg={config}", server + "/mapform")
    term.wait_text("x___")
    loaded(term)
    term.send("\r")
    term.wait_text("Posted result")
    ready(term)
    # The picture's map leads back to the page on the screen, which stays as it was: the trace tells when.
    answered(term, home / "Zorbel.trace", "\r", "ACTIVATE")
    # The result shown again is the one the POST brought, and nothing was fetched for it.
    assert "Posted result" in term.text()
    assert [r[:2] for r in Recorder.requests] == [("POST", "/mapped")]
    quit_program(term)


@pytest.mark.parametrize("page, method", [("/every/get", "get"), ("/every/unknown", "post")])
def test_every_field_url_encoded(terminal, server, tmp_path, page, method):
    """A GET form goes in the address whatever its encoding, and an unknown encoding is URL-encoded; a file's
    contents are escaped like any value."""
    upload = tmp_path / "data.bin"
    upload.write_bytes(b"a&b=c\r\n\xff")
    term = terminal("-popup", server + page)
    fill_every_field(term, upload, "Received a query" if method == "get" else "Received a body")
    sent, path, content_type, body = Recorder.requests[-1]
    assert sent == method.upper()
    encoded = urllib.parse.urlsplit(path).query if method == "get" else body.decode()
    if method == "post":
        assert content_type == "application/x-www-form-urlencoded"
    fields = urllib.parse.parse_qs(encoded, keep_blank_values=True, encoding="latin-1")
    assert fields == {"up": ["a&b=c\r\n\xff"], "h": ["hid & den"], "c": ["yes"], "r": ["two"], "s": ["beta"],
                      "t": ["first & line\r\nsecond=line"], "pw": ["p+w%"], "go": ["Send"]}
    quit_program(term)


def test_a_plain_text_post(terminal, server):
    term = terminal(server + "/plain")
    term.wait_text("Enter")
    loaded(term)
    term.send("a b\r")
    term.send("\r")
    term.wait_text("Received a body")
    _, _, content_type, body = Recorder.requests[-1]
    assert content_type == "text/plain"
    assert body == b"user=\na b\n\ngo=\nEnter\n"
    quit_program(term)


def test_a_full_field_says_so_and_a_long_value_is_edited_by_its_tail(terminal, tmp_path):
    page = tmp_path / "limit.html"
    page.write_text("<title>Limit</title><form action=/x><input name=a value=abcdefgh maxlength=4>"
                    "<input type=submit></form>")
    term = terminal(page)
    term.wait_text('(Textfield "a")')
    term.send("X")
    # The status line shows a run of blanks as one.
    term.wait_text("Maximum length reached! Delete text or move off field.")
    # The tail shown is edited; on leaving, the head that was not shown is put back in front of it.
    term.send("\x7fZ" + DOWN)
    term.wait_text("Modified tail combined with head of form field value.")
    term.wait_text("abcdefgZ")
    quit_program(term)


def test_a_field_left_with_stop_needs_activation_on_its_page_only(terminal, tmp_path):
    config = tmp_path / "stop.cfg"
    config.write_text("KEYMAP:F5::STOP\n")
    (tmp_path / "one.html").write_text("<title>One</title><a href=two.html>to two</a><form><input name=a></form>")
    (tmp_path / "two.html").write_text("<title>Two</title><form><input name=b><input name=c></form>")
    term = terminal(f"-cfg={config}", tmp_path / "one.html")
    term.wait_text("to two")
    loaded(term)
    term.send(DOWN)
    term.wait_text("(Form field) Enter text.")
    term.send("\x1b[15~")  # F5
    term.wait_text("(Form field) Inactive.")
    # The next page starts with its fields active again: typing goes straight into the first.
    term.send("\x1b[A\r")
    term.wait_text('(Textfield "b") Enter text.')
    term.send("typed")
    term.wait_text("typed_")


def test_prefix_and_repeated_keys_work_in_a_field_as_in_a_prompt(terminal, tmp_path, home):
    (home / ".zorbelrc").write_text("lineedit_mode=Bash-like Bindings\n")
    page = tmp_path / "keys.html"
    page.write_text("<title>Keys</title><form><input name=a value='one two'><textarea name=t>x</textarea></form>")
    term = terminal(page)
    term.wait_text('(Textfield "a") Enter text.')
    # ^A, then ESC d: the next word goes.
    term.send("\x01\x1bd")
    term.wait_for(lambda s: " two___" in s and "one two" not in s, "the first word gone")
    # ^E twice in a row asks for the external editor.
    term.send(DOWN)
    term.wait_text("(Textarea) Enter text.")
    term.send("\x05\x05")
    term.wait_text("No editor is defined!")


def test_the_next_line_of_a_text_area_at_the_same_column(terminal, tmp_path):
    page = tmp_path / "column.html"
    page.write_text("<title>Column</title><form><textarea name=t rows=2 cols=20>line one\nline two</textarea></form>")
    term = terminal(page)
    term.wait_text("(Textarea) Enter text.")
    # ^X ^K in the default edit map moves to the next field at the cursor's column.
    row, start = next((y, line.index("line one")) for y, line in enumerate(term.text().splitlines())
                      if "line one" in line)
    term.send("\x01\x1b[C\x1b[C\x1b[C")
    term.wait_for(lambda s: (term.screen.cursor.y, term.screen.cursor.x) == (row, start + 3),
                  "the cursor three columns into the first line")
    term.send("\x18\x0b")
    term.wait_for(lambda s: term.screen.cursor.y == row + 1, "the cursor on the second line")
    term.send("Z")
    term.wait_text("linZe two")


def test_a_new_window_size_while_a_field_is_edited_is_not_typed_into_it(screen, server):
    def resized(columns):
        term.resize(columns, 24)
        term.wait_for(lambda _: len(term.row(0).rstrip()) == columns and "Area" in term.row(0),
                      f"the page drawn {columns} columns wide")

    term = screen(server + "/area")
    term.wait_text('(Textfield "q")')
    term.send(" two")
    term.wait_text("one two")
    # The edit ends and the page is laid out for the new width at once; the new layout starts from the page's own
    # values, as its alert says.
    resized(50)
    term.send(DOWN)
    term.wait_text("(Textarea)")
    term.send(" line")
    term.wait_text("given line")
    resized(90)
    assert "^N" not in term.text()
    term.send(DOWN + DOWN)
    term.wait_text("(Form submit button)")
    term.send("\r")
    term.wait_text("Received a body")
    assert urllib.parse.parse_qs(Recorder.requests[-1][3].decode(), keep_blank_values=True) == {
        "q": ["one"], "t": ["given"], "go": ["Send"]}
    quit_program(term)
