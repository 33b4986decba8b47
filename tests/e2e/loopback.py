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
