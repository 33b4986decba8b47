"""A web server of the test's own on the loopback address, serving one handler class from a thread."""
import contextlib
import http.server
import threading


@contextlib.contextmanager
def serving(handler):
    """Serves `handler` on a free port until the block ends; gives the base address, "http://127.0.0.1:PORT"."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()


class QuietHandler(http.server.BaseHTTPRequestHandler):
    """A request handler that logs nothing, with the answers that the tests' servers have in common."""

    def log_message(self, *arguments):
        pass

    def reply(self, body, content_type="text/html", status=200):
        """Sends the body whole, with its type and length."""
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def ask_for_credentials(self):
        """Answers 401 with a Basic challenge for the realm "vault"."""
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="vault"')
        self.send_header("Content-Type", "text/plain")
        self.end_headers()
        self.wfile.write(b"Denied\n")
