"""Start-up from the outside: the version and usage texts, the command line, and the errors that end a start."""
import pytest


def test_version(run):
    result = run("-version")
    assert result.returncode == 0
    first, second = result.stdout.splitlines()[:2]
    assert first.startswith("Zorbel Version ")
    assert second.startswith("protolib-QK ") and "OpenSSL" in second


def test_help_lists_every_option_with_its_value(run):
    result = run("-help")
    assert result.returncode == 0
    lines = result.stdout.splitlines()
    assert lines[0] == "USAGE: zorbel [options] [file]"
    options = [line.split()[0] for line in lines if line.startswith("  -")]
    assert len(options) == 141  # the options and "-" alone
    assert "  -justify          justify text to both margins (off)" in lines


def test_unknown_option(run):
    result = run("-no_such_option")
    assert result.returncode == 255
    assert "zorbel: Invalid Option: -no_such_option" in result.stderr
    assert result.stdout.startswith("USAGE: zorbel [options] [file]")


@pytest.mark.parametrize("arguments, status, where, message", [
    (["-cfg=/nonexistent/zorbel.cfg"], 1, "stderr", 'Configuration file "/nonexistent/zorbel.cfg" is not available.'),
    (["-restrictions=bookmark,nonsense"], 1, "stdout", "unknown restriction: nonsense"),
    (["-hiddenlinks=sometimes"], 255, "stdout", "USAGE: zorbel"),
    (["-head", "page.html"], 1, "stderr", "The '-head' switch is for http HEAD requests and cannot be used for\n'page.html'."),
    (["-mime_header", "page.html"], 1, "stderr", "The '-mime_header' switch is for http URLs"),
    (["-traversal", "ftp://example.invalid/"], 1, "stderr", "The '-traversal' switch is for http URLs"),
])
def test_fatal_start_up_errors(run, home, arguments, status, where, message):
    (home / "page.html").write_text("<p>a local page")
    result = run(*arguments)
    assert result.returncode == status, result.stderr
    assert message in getattr(result, where)


def test_temporary_directory_that_cannot_be_made(run, environment, tmp_path):
    blocker = tmp_path / "file"
    blocker.write_text("not a directory")
    environment["TMPDIR"] = str(blocker / "below")
    result = run("-version")
    assert result.returncode == 0, "the version comes before the temporary directory"
    result = run("-restrictions=?")
    assert result.returncode == 1
    assert f"{blocker}/below/: No such directory" in result.stderr


def test_include_loop(run, tmp_path):
    config = tmp_path / "loop.cfg"
    config.write_text(f"include:{config}\n")
    result = run(f"-cfg={config}")
    assert result.returncode == 1
    assert "More than 10 nested zorbel.cfg includes -- perhaps there is a loop?!?" in result.stderr


def test_show_cfg_lists_the_configuration_and_changes_no_file(run, home, tmp_path):
    config = tmp_path / "small.cfg"
    config.write_text("# a comment\nJUSTIFY:TRUE\nNO_SUCH_KEY:1\n")
    result = run(f"-cfg={config}", "-show_cfg")
    assert result.returncode == 0
    assert result.stdout.startswith("### Zorbel ")
    assert result.stdout.splitlines()[1:] == ["JUSTIFY:TRUE"]
    assert list(home.iterdir()) == []


def test_restrictions(run):
    result = run("-restrictions=bookmark,mail", "-restrictions=?")
    assert result.returncode == 0
    assert result.stdout == "Restrictions set:\n   bookmark\n   mail\n"
    help = run("-restrictions")
    assert help.returncode == 0
    assert "  dotfiles          disallow access to, or creation of, hidden (dot) files (off)" in help.stdout


def test_arguments_from_standard_input(run):
    result = run("-", "-restrictions=?", input="-restrictions=mail\n-cfg=/nonexistent.cfg\n---\n")
    assert result.returncode == 1, "a pass-2 option from standard input acts before the configuration is read"
    assert "/nonexistent.cfg" in result.stderr
    result = run("-restrictions=bookmark", "-", input="-restrictions=mail\n-restrictions=?\n")
    assert result.returncode == 0, "the other options from standard input act after the command line's"
    assert result.stdout == "Restrictions set:\n   bookmark\n   mail\n"


def test_credentials_never_reach_the_trace(run, tmp_path):
    result = run("-trace", "-auth=jo:topsecret", "-pauth", "jo:hidden", "-", "-restrictions=?",
                 input="-auth=jo:fromstdin\n")
    assert result.returncode == 0
    assert "parse_arg" in result.stderr
    for secret in ("topsecret", "hidden", "fromstdin"):
        assert secret not in result.stderr
    # Form data from standard input may hold a password too.
    page = tmp_path / "page.html"
    page.write_text("<p>form")
    result = run("-trace", "-post_data", page.as_uri(), input="user=jo&pw=formsecret\n---\n")
    assert "...data: " in result.stderr and "formsecret" not in result.stderr


def test_configuration_from_the_environment_and_settings_file(run, environment, home, tmp_path):
    config = tmp_path / "env.cfg"
    config.write_text("JUSTIFY:TRUE\nVI_KEYS_ALWAYS_ON:FALSE\n")
    environment["ZORBEL_CFG"] = str(config)
    (home / ".zorbelrc").write_text("# saved options\nvi_keys=on\n")
    lines = run("-help").stdout.splitlines()
    assert "  -justify          justify text to both margins (on)" in lines
    assert "  -vikeys           move with the keys of vi (on)" in lines, "the settings file comes after the configuration"
    lines = run("-justify=off", "-help").stdout.splitlines()
    assert "  -justify          justify text to both margins (off)" in lines, "the command line comes last"


def test_an_absolute_trace_file_is_used_as_it_stands(run, environment, tmp_path):
    trace = tmp_path / "logs" / "zorbel.trace"
    trace.parent.mkdir()
    environment["ZORBEL_TRACE_FILE"] = str(trace)
    result = run("-trace", "-tlog", "-restrictions=?")
    assert result.returncode == 0
    assert "Loading cfg file" in trace.read_text()


@pytest.mark.parametrize("line, status, where, message", [
    ("COLOR:3:brightred", 1, "stderr", "Syntax Error parsing COLOR in configuration file:"),
    ("PRETTYSRC_SPEC:TAG:b", 1, "stderr", "Bad syntax in TAGSPEC HTMLSRC_TAG:b"),
    ("RULESFILE:/nonexistent/rules", 1, "stderr",
     "Zorbel: cannot start, Kemra rules file /nonexistent/rules is not available"),
    ("HIDDENLINKS:sometimes", 255, "stdout", "USAGE: zorbel [options] [file]"),
])
def test_configuration_lines_that_end_the_start(run, tmp_path, line, status, where, message):
    config = tmp_path / "bad.cfg"
    config.write_text(f"# fine so far\n{line}\n")
    result = run(f"-cfg={config}")
    assert result.returncode == status
    assert message in getattr(result, where)


@pytest.mark.parametrize("options", [[], ["-crawl", "-traversal"]])
def test_a_run_that_needs_the_screen_without_a_terminal_says_so_and_fails(binary, environment, home, options):
    """As from a script or cron: standard output a file or pipe, standard input nothing."""
    from loopback import QuietHandler, serving
    import subprocess

    class Counting(QuietHandler):
        requests = 0

        def do_GET(self):
            Counting.requests += 1
            self.reply(b"<title>Served</title><p>A page.")

    with serving(Counting) as base:
        result = subprocess.run([str(binary), *options, base + "/"], capture_output=True, env=environment, cwd=home,
                                stdin=subprocess.DEVNULL, timeout=30)
    assert result.returncode == 1
    assert result.stdout == b""
    lines = result.stderr.decode().splitlines()
    assert len(lines) == 1 and "needs a terminal" in lines[0]
    assert Counting.requests == 0
