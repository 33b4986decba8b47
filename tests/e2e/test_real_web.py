"""The web against a real nginx, plain and over TLS, and through a real tinyproxy, all on the loopback address."""
import base64
import gzip
import socket
import subprocess

import pytest

import real_servers
from test_browsing import terminal  # noqa: F401 (a fixture)

def has_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as probe:
            probe.bind(("::1", 0))
        return True
    except OSError:
        return False


IPV6 = has_ipv6_loopback()
LONG_TEXT = "".join(f"Line {n} of a long text that the server compresses.\n" for n in range(2000))
PAGE = "<title>Real Page</title><h1>Served by nginx</h1><p>See <a href=/long.txt>the long text</a>.\n"


@pytest.fixture(scope="session")
def nginx(tmp_path_factory):
    """nginx on two free ports, plain and TLS, with a certificate for 127.0.0.1 made now. Its documents: a page, a long
    text (compressed when the client accepts it, and then chunked), the same text chunked and not compressed, a chain
    of redirections, a place behind Basic authorisation, and two places that set and echo cookies."""
    binary = real_servers.unpacked("nginx") / "usr/sbin/nginx"
    base = tmp_path_factory.mktemp("nginx")
    root = base / "html"
    (root / "vault").mkdir(parents=True)
    (root / "chunked").mkdir()
    (root / "index.html").write_text(PAGE)
    (root / "long.txt").write_text(LONG_TEXT)
    (root / "chunked" / "long.txt").write_text(LONG_TEXT)
    (root / "vault" / "inside.txt").write_text("Inside the vault\n")
    (root / "data.bin").write_bytes(bytes(range(256)) * 64)
    key, certificate = base / "server.key", base / "server.pem"
    names = "subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost"
    made = subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                           "/CN=127.0.0.1", "-addext", names, "-keyout", key, "-out", certificate], capture_output=True)
    if made.returncode != 0:
        pytest.skip(f"openssl req could not make a certificate: {made.stderr.decode(errors='replace')}")
    password = subprocess.run(["openssl", "passwd", "-apr1", "p@ss word"], capture_output=True, text=True,
                              check=True).stdout.strip()
    (base / "htpasswd").write_text(f"joe:{password}\n")
    for name in ("body", "proxy", "fastcgi", "uwsgi", "scgi"):
        (base / "temp" / name).mkdir(parents=True)

    def start(plain, secure):
        config = base / "nginx.conf"
        temp = base / "temp"
        config.write_text(f"""
daemon off;
master_process off;
worker_processes 1;
pid {base}/nginx.pid;
error_log {base}/error.log;
events {{ worker_connections 64; }}
http {{
    log_format served '"$request" $status [$sent_http_content_encoding] [$sent_http_transfer_encoding]';
    access_log {base}/access.log served;
    client_body_temp_path {temp}/body;
    proxy_temp_path {temp}/proxy;
    fastcgi_temp_path {temp}/fastcgi;
    uwsgi_temp_path {temp}/uwsgi;
    scgi_temp_path {temp}/scgi;
    types {{ text/html html; text/plain txt; application/octet-stream bin; }}
    default_type application/octet-stream;
    gzip on;
    gzip_types text/plain;
    gzip_min_length 100;
    gzip_http_version 1.0;
    server {{
        listen 127.0.0.1:{plain};
        listen 127.0.0.1:{secure} ssl;
        {f"listen [::1]:{plain}; listen [::1]:{secure} ssl;" if IPV6 else ""}
        ssl_certificate {certificate};
        ssl_certificate_key {key};
        root {root};
        location /vault/ {{
            auth_basic "vault";
            auth_basic_user_file {base}/htpasswd;
        }}
        location /chunked/ {{
            gzip off;
            sub_filter "never there" "";
            sub_filter_types text/plain;
        }}
        location = /first {{ return 301 /second; }}
        location = /second {{ return 302 http://127.0.0.1:{plain}/long.txt; }}
        location = /to-secure {{ return 302 https://127.0.0.1:{secure}/index.html; }}
        location = /set {{
            add_header Set-Cookie "kept=yes; Max-Age=100000; Path=/";
            add_header Set-Cookie "sid=1; SameSite=Lax; Secure";
            default_type text/plain;
            return 200 "cookies set\\n";
        }}
        location = /echo {{
            default_type text/plain;
            return 200 "cookie [$http_cookie]\\n";
        }}
    }}
}}
""")
        return [binary, "-p", base, "-c", config, "-e", base / "error.log"], {}

    server = real_servers.Server("nginx", start, base / "nginx.out", ports=2)
    server.base, server.certificate = base, certificate
    yield server
    server.stop()


def start_tinyproxy(tmp_path_factory, nginx, name, extra=""):
    """tinyproxy on a free port, that lets CONNECT reach only the TLS port of nginx."""
    binary = real_servers.unpacked("tinyproxy-bin") / "usr/bin/tinyproxy"
    base = tmp_path_factory.mktemp(name)

    def start(port):
        config = base / "tinyproxy.conf"
        config.write_text(f"Port {port}\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\nMaxClients 20\n"
                          f"LogLevel Connect\nConnectPort {nginx.ports[1]}\n{extra}")
        return [binary, "-d", "-c", config], {}

    server = real_servers.Server("tinyproxy", start, base / "tinyproxy.log")
    server.base = base
    return server


@pytest.fixture(scope="session")
def tinyproxy(tmp_path_factory, nginx):
    server = start_tinyproxy(tmp_path_factory, nginx, "tinyproxy")
    yield server
    server.stop()


@pytest.fixture(scope="session")
def guarded_proxy(tmp_path_factory, nginx):
    """A tinyproxy that wants Basic proxy authorisation from ann, password s3cret."""
    server = start_tinyproxy(tmp_path_factory, nginx, "guarded", "BasicAuth ann s3cret\n")
    yield server
    server.stop()


def plain(nginx, path):
    return f"http://127.0.0.1:{nginx.ports[0]}{path}"


def secure(nginx, path):
    return f"https://127.0.0.1:{nginx.ports[1]}{path}"


@pytest.fixture
def trusting(environment, nginx):
    environment["SSL_CERT_FILE"] = str(nginx.certificate)
    return environment


def access_log(nginx):
    return (nginx.base / "access.log").read_text()


@pytest.fixture
def http11(home):
    config = home / "http11.cfg"
    config.write_text("http_protocol:1.1\nprepend_base_to_source:FALSE\n")
    return f"-cfg={config}"


def test_page_and_links_over_plain_and_secure_http(run, trusting, nginx):
    for address in (plain(nginx, "/"), secure(nginx, "/")):
        result = run("-dump", address)
        assert result.returncode == 0, result.stderr
        assert "Served by nginx" in result.stdout
        assert f"{address}long.txt" in result.stdout


def test_a_certificate_that_is_not_trusted_or_not_for_the_host_is_refused(run, environment, nginx):
    result = run("-dump", secure(nginx, "/index.html"))
    assert result.returncode != 0 and "Served by nginx" not in result.stdout
    environment["SSL_CERT_FILE"] = str(nginx.certificate)
    # The certificate names 127.0.0.1 and localhost; 127.0.0.2 reaches the same server under another name.
    other = f"https://127.0.0.2:{nginx.ports[1]}/index.html"
    if real_servers.answers(nginx.ports[1], "127.0.0.2"):
        result = run("-dump", other)
        assert result.returncode != 0 and "Served by nginx" not in result.stdout
    result = run("-dump", f"https://localhost:{nginx.ports[1]}/index.html")
    assert result.returncode == 0 and "Served by nginx" in result.stdout


@pytest.mark.parametrize("version", ["1.0", "1.1"])
def test_compressed_and_chunked_bodies_arrive_whole(source, trusting, nginx, home, version):
    config = home / "version.cfg"
    # A dump that begins its source with a BASE element offers no compression; this one does.
    config.write_text(f"http_protocol:{version}\nprepend_base_to_source:FALSE\n")
    for address in (plain(nginx, "/long.txt"), plain(nginx, "/chunked/long.txt"), secure(nginx, "/long.txt")):
        body, status = source(address, f"-cfg={config}")
        assert status == 0
        if body[:2] == b"\x1f\x8b":
            body = gzip.decompress(body)
        assert body.decode() == LONG_TEXT, address
    log = access_log(nginx)
    if version == "1.1":
        # What the server did: it compressed the text, and sent it and the filtered one in chunks.
        assert f'"GET /long.txt HTTP/1.1" 200 [gzip] [chunked]' in log
        assert f'"GET /chunked/long.txt HTTP/1.1" 200 [-] [chunked]' in log
    else:
        assert f'"GET /long.txt HTTP/1.0" 200 [gzip] [-]' in log


def test_dump_of_a_compressed_text_is_the_text(run, nginx, http11):
    result = run("-dump", http11, plain(nginx, "/long.txt"))
    assert result.returncode == 0, result.stderr
    assert "Line 0 of a long text" in result.stdout and "Line 1999 of a long text" in result.stdout


def test_binary_file_byte_for_byte(source, nginx, http11):
    assert source(plain(nginx, "/data.bin"), http11) == (bytes(range(256)) * 64, 0)


def test_redirections_are_followed_across_schemes(run, trusting, nginx):
    result = run("-dump", plain(nginx, "/first"))
    assert result.returncode == 0, result.stderr
    assert "Line 1999 of a long text" in result.stdout
    result = run("-dump", plain(nginx, "/to-secure"))
    assert result.returncode == 0, result.stderr
    assert "Served by nginx" in result.stdout


def test_basic_authorisation_from_the_address(run, nginx):
    address = plain(nginx, "/vault/inside.txt")
    result = run("-dump", address.replace("//", "//joe:p%40ss%20word@", 1))
    assert result.returncode == 0, result.stderr
    assert "Inside the vault" in result.stdout
    expected = base64.b64encode(b"joe:p@ss word").decode()
    assert expected not in result.stdout + result.stderr
    refused = run("-dump", address.replace("//", "//joe:wrong@", 1))
    assert "Inside the vault" not in refused.stdout
    assert "Inside the vault" in run("-dump", "-auth=joe:p@ss word", address).stdout


def test_cookies_set_by_the_server_come_back_and_secure_ones_stay_off_plain_links(run, home, nginx, trusting):
    jar = home / "cookies"
    config = home / "jar.cfg"
    config.write_text("persistent_cookies:TRUE\n")
    options = [f"-cfg={config}", f"-cookie_file={jar}", f"-cookie_save_file={jar}", "-accept_all_cookies"]
    assert run(*options, "-dump", plain(nginx, "/set")).returncode == 0
    assert "\tkept\tyes" in jar.read_text()
    result = run(*options, "-dump", plain(nginx, "/echo"))
    assert "cookie [kept=yes]" in result.stdout
    # Over TLS, a cookie set there as secure travels too.
    assert run(*options, "-dump", secure(nginx, "/set")).returncode == 0
    result = run(*options, "-dump", secure(nginx, "/echo"))
    assert "kept=yes" in result.stdout


def test_plain_proxying_through_tinyproxy(run, environment, nginx, tinyproxy):
    environment["http_proxy"] = f"http://127.0.0.1:{tinyproxy.port}/"
    before = (tinyproxy.base / "tinyproxy.log").read_text()
    result = run("-dump", plain(nginx, "/index.html"))
    assert result.returncode == 0, result.stderr
    assert "Served by nginx" in result.stdout
    seen = (tinyproxy.base / "tinyproxy.log").read_text()[len(before):]
    assert f"GET http://127.0.0.1:{nginx.ports[0]}/index.html" in seen


def test_secure_site_through_a_tunnel_of_tinyproxy(run, trusting, nginx, tinyproxy):
    trusting["https_proxy"] = f"http://127.0.0.1:{tinyproxy.port}/"
    result = run("-dump", secure(nginx, "/index.html"))
    assert result.returncode == 0, result.stderr
    assert "Served by nginx" in result.stdout
    assert f"CONNECT 127.0.0.1:{nginx.ports[1]}" in (tinyproxy.base / "tinyproxy.log").read_text()
    # A port the proxy will not tunnel to: its refusal is no page of the site.
    result = run("-dump", f"https://127.0.0.1:{nginx.ports[0]}/index.html")
    assert result.returncode != 0
    assert "Served by nginx" not in result.stdout


def test_proxy_authorisation_for_plain_and_tunnelled_loads(run, trusting, nginx, guarded_proxy):
    trusting["http_proxy"] = trusting["https_proxy"] = f"http://127.0.0.1:{guarded_proxy.port}/"
    for address in (plain(nginx, "/index.html"), secure(nginx, "/index.html")):
        refused = run("-dump", address)
        assert refused.returncode != 0 and "Served by nginx" not in refused.stdout
        assert "Use the -pauth=id:pw parameter." in refused.stderr
        result = run("-dump", "-pauth=ann:s3cret", address)
        assert result.returncode == 0, result.stderr
        assert "Served by nginx" in result.stdout


def test_credentials_asked_on_the_terminal_and_the_password_not_shown(terminal, nginx):
    term = terminal(plain(nginx, "/vault/inside.txt"))
    term.wait_text(f"Username for 'vault' at server '127.0.0.1:{nginx.ports[0]}':")
    term.send("joe\r")
    term.wait_text("Password:")
    term.send("p@ss word")
    term.wait_for(lambda screen: "*********" in screen, "the password's echo")
    assert "p@ss word" not in term.text()
    term.send("\r")
    term.wait_text("Inside the vault")
    term.send("q")
    term.wait_text("Are you sure you want to quit?")
    term.send("y")
    assert term.wait_exit() == 0


@pytest.mark.skipif(not IPV6, reason="no IPv6 loopback address here")
def test_ipv6_literal_hosts_plain_secure_and_tunnelled(run, trusting, nginx, tinyproxy):
    addresses = [f"http://[::1]:{nginx.ports[0]}/", f"https://[::1]:{nginx.ports[1]}/"]
    for address in addresses:
        result = run("-dump", address)
        assert result.returncode == 0, result.stderr
        assert f"{address}long.txt" in result.stdout
    trusting["https_proxy"] = f"http://127.0.0.1:{tinyproxy.port}/"
    assert "Served by nginx" in run("-dump", addresses[1]).stdout
    assert f"CONNECT [::1]:{nginx.ports[1]} " in (tinyproxy.base / "tinyproxy.log").read_text()
