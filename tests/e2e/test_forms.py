"""Forms filled in on a terminal and submitted to a loopback server, which decodes what arrives with Python's own
parsers."""
import email.parser
import email.policy
import http.server
import threading
import urllib.parse

import pytest

from test_browsing import quit_program, terminal  # noqa: F401  (the fixture)

PAGES = {
    "/get": "<title>Search</title><form action=/found><input name=q value=old></form>",
    "/post": "<title>Login</title><form method=post action=/done><input name=user>"
             "<input type=password name=pw><input type=submit name=go value=Enter></form>",
    "/multi": "<title>Upload</title><form method=post enctype=multipart/form-data action=/done>"
              "<input name=note><input type=submit name=go value=Send></form>",
}


class Recorder(http.server.BaseHTTPRequestHandler):
    requests = []

    def log_message(self, *args):
        pass

    def answer(self, body):
        data = f"<title>Answer</title><p>Received {body}".encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        if path in PAGES:
            self.answer_page(PAGES[path])
            return
        Recorder.requests.append(("GET", self.path, self.headers.get("Content-Type"), b""))
        self.answer("a query")

    def answer_page(self, html):
        data = html.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        Recorder.requests.append(("POST", self.path, self.headers.get("Content-Type"), body))
        self.answer("a body")


@pytest.fixture
def server():
    Recorder.requests = []
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Recorder)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    yield f"http://127.0.0.1:{httpd.server_address[1]}"
    httpd.shutdown()


def test_the_only_text_field_submits_its_query(terminal, server):
    term = terminal(server + "/get")
    term.wait_text("old")
    # Text fields take keys as soon as they are current.
    term.send("\x15new words")  # ^U erases the old text
    term.send("\r")          # Return in the only field submits
    term.wait_text("Received a query")
    method, path, _, _ = Recorder.requests[-1]
    assert method == "GET"
    assert urllib.parse.parse_qs(urllib.parse.urlsplit(path).query) == {"q": ["new words"]}
    quit_program(term)


def test_a_posted_login(terminal, server):
    term = terminal(server + "/post")
    term.wait_text("Enter")
    term.send("me & you")
    term.send("\t")
    term.send("s3cret=")
    term.send("\t")
    term.send("\r")
    term.wait_text("Received a body")
    method, path, content_type, body = Recorder.requests[-1]
    assert (method, path, content_type) == ("POST", "/done", "application/x-www-form-urlencoded")
    assert urllib.parse.parse_qs(body.decode(), keep_blank_values=True) == {
        "user": ["me & you"], "pw": ["s3cret="], "go": ["Enter"]}
    quit_program(term)


def test_a_multipart_form(terminal, server):
    term = terminal(server + "/multi")
    term.wait_text("Send")
    term.send("a--b\u00e9")
    term.send("\t")
    term.send("\r")
    term.wait_text("Received a body")
    method, _, content_type, body = Recorder.requests[-1]
    assert method == "POST"
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        f"Content-Type: {content_type}\r\n\r\n".encode() + body)
    parts = {part.get_param("name", header="content-disposition"): part.get_content()
             for part in message.iter_parts()}
    assert parts == {"note": "a--b\u00e9", "go": "Send"}
    quit_program(term)
