"""Fetching over HTTP and HTTPS from servers on the loopback address, in dump mode."""
import http.server
import socket
import socketserver
import ssl
import struct
import subprocess
import threading
import time

import pytest

from loopback import QuietHandler


class Handler(QuietHandler):
    """Serves the few documents of these tests and keeps every request line it was sent."""

    def do_GET(self):
        self.server.seen.append(self.requestline)
        if self.path == "/old":
            self.send_response(302)
            self.send_header("Location", "/new.txt")
            self.end_headers()
            return
        body = {"/new.txt": b"Moved here\n", "/doc.txt": b"Hello from loopback\n"}.get(self.path)
        if body is None:
            self.send_error(404)
            return
        self.reply(body, "text/plain")


def serve(context=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.seen = []
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


@pytest.fixture
def plain():
    server = serve()
    yield server
    server.shutdown()


@pytest.fixture
def secure(tmp_path):
    """An HTTPS server with a certificate for 127.0.0.1 made now, and the file that trusts it."""
    key, certificate = tmp_path / "server.key", tmp_path / "server.pem"
    made = subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out",
                           certificate], capture_output=True)
    if made.returncode != 0:
        pytest.skip("openssl req could not make a certificate")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server = serve(context)
    server.certificate = certificate
    yield server
    server.shutdown()


def address(server, path, scheme="http"):
    return f"{scheme}://127.0.0.1:{server.server_address[1]}{path}"


def test_dump_over_http_follows_redirections(run, plain):
    result = run("-dump", address(plain, "/doc.txt"))
    assert result.returncode == 0, result.stderr
    assert "Hello from loopback" in result.stdout
    result = run("-dump", address(plain, "/old"))
    assert "Moved here" in result.stdout
    assert [line.split()[1] for line in plain.seen[-2:]] == ["/old", "/new.txt"]


def test_https_trusts_the_system_store_and_refuses_a_stranger(run, environment, secure):
    environment["SSL_CERT_FILE"] = str(secure.certificate)
    result = run("-dump", address(secure, "/doc.txt", "https"))
    assert result.returncode == 0, result.stderr
    assert "Hello from loopback" in result.stdout

    del environment["SSL_CERT_FILE"]
    seen = len(secure.seen)
    result = run("-dump", address(secure, "/doc.txt", "https"))
    assert "Hello from loopback" not in result.stdout
    assert len(secure.seen) == seen


def test_https_batch_run_says_why_a_certificate_for_another_name_is_refused(run, environment, secure):
    environment["SSL_CERT_FILE"] = str(secure.certificate)
    result = run("-dump", f"https://localhost:{secure.server_address[1]}/doc.txt")
    assert "Hello from loopback" not in result.stdout
    assert "SSL error:host(localhost)!=cert(" in result.stderr and "127.0.0.1" in result.stderr


def test_the_tls_library_is_loaded_for_the_first_secure_load_only(run, environment, plain, secure):
    environment["LD_DEBUG"] = "files"
    result = run("-dump", address(plain, "/doc.txt"))
    assert "Hello from loopback" in result.stdout
    assert "libssl" not in result.stderr

    environment["SSL_CERT_FILE"] = str(secure.certificate)
    result = run("-dump", address(secure, "/doc.txt", "https"))
    assert result.returncode == 0
    assert "Hello from loopback" in result.stdout
    assert "file=libssl.so" in result.stderr and "dynamically loaded" in result.stderr


def test_a_server_that_is_not_there_fails_the_load(run, plain):
    port = plain.server_address[1]
    plain.shutdown()
    plain.server_close()
    result = run("-dump", f"http://127.0.0.1:{port}/doc.txt")
    assert result.returncode != 0
    assert "Hello" not in result.stdout


HEADERS_OF_A_LONGER_BODY = b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\nPart of it\n"


def reset(handler):
    handler.wfile.write(HEADERS_OF_A_LONGER_BODY)
    handler.wfile.flush()
    # Closing with a zero linger time resets the connection.
    handler.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))


PEERS = {
    "silent": lambda handler: handler.rfile.read(),
    "stalls-in-the-body": lambda handler: (handler.wfile.write(HEADERS_OF_A_LONGER_BODY), handler.wfile.flush(),
                                           handler.rfile.read()),
    "resets-in-the-body": reset,
    "hangs-up": lambda handler: None,
}


@pytest.mark.parametrize("scheme, peer, shown, message", [
    ("http", "silent", None, "Socket read failed (too many tries)."),
    ("http", "stalls-in-the-body", "Part of it", None),
    ("http", "resets-in-the-body", "Part of it", None),
    ("http", "hangs-up", None, "Unexpected network read error; connection aborted."),
    ("https", "silent", None, "Socket read failed (too many tries)."),
    ("https", "stalls-in-the-body", None, "Unable to make secure connection to remote host."),
    ("https", "hangs-up", None, "Unable to make secure connection to remote host."),
])
def test_a_peer_that_stalls_resets_or_talks_nonsense_fails_the_load(run, home, scheme, peer, shown, message):
    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            if peer != "silent" and scheme == "http":
                self.rfile.readline()
            PEERS[peer](self)

    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        config = home / "impatient.cfg"
        config.write_text("read_timeout:2\nconnect_timeout:2\n")
        result = run("-dump", f"-cfg={config}", f"{scheme}://127.0.0.1:{server.server_address[1]}/x", timeout=25)
    finally:
        server.shutdown()
    # A body cut short is shown as far as it came; the run fails either way.
    assert result.returncode != 0
    if shown:
        assert shown in result.stdout
    else:
        assert result.stdout.strip() == ""
    if message:
        assert message in result.stderr


@pytest.mark.parametrize("options, requests, shown", [
    ((), ["GET /doc.html HTTP/1.1", "GET /doc.html"], "from the simple request"),
    (("-post_data",), ["POST /doc.html HTTP/1.1"], None),
])
def test_a_reset_after_the_headers_asks_once_more_simply_unless_it_was_a_post(run, options, requests, shown):
    seen = []

    class Handler(socketserver.StreamRequestHandler):
        def handle(self):
            line = self.rfile.readline().decode().strip()
            seen.append(line)
            if not line.endswith("HTTP/1.1"):
                self.wfile.write(b"<p>from the simple request\n")
                return
            while self.rfile.readline().strip():
                pass
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n")
            self.wfile.flush()
            # The headers are read before the reset comes.
            time.sleep(0.3)
            self.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.request.close()

    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        result = run("-dump", *options, f"http://127.0.0.1:{server.server_address[1]}/doc.html",
                     input="a=1\n---\n" if options else None)
    finally:
        server.shutdown()
    assert seen == requests
    if shown:
        assert result.returncode == 0, result.stderr
        assert shown in result.stdout
    else:
        assert result.returncode != 0
        assert result.stdout.strip() == ""
