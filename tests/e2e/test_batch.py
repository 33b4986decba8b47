"""Batch runs: -dump and -source of local files and directories, written to standard output."""
import subprocess

import pytest


@pytest.fixture
def text_file(tmp_path):
    path = tmp_path / "notes.txt"
    path.write_text("First line of the notes.\n\n  An indented line.\nLast line.\n", encoding="utf-8")
    return path


def needs_html(result):
    if "the HTML stream is not built yet" in result.stderr or "the HTML converter is not built yet" in result.stderr:
        pytest.skip("HTML is not rendered in this build")


@pytest.fixture
def needs_links(run, tmp_path):
    """Skips a test of the references while the HTML stream makes no links of A elements yet."""
    probe = tmp_path / "probe.html"
    probe.write_text('<a href="http://a.test/">a</a>')
    if "References" not in run("-dump", probe).stdout:
        pytest.skip("links are not rendered in this build")


def test_dump_of_a_text_file(run, text_file):
    result = run("-dump", text_file)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines()[:4] == ["First line of the notes.", "", "  An indented line.", "Last line."]
    assert not [line for line in result.stderr.splitlines() if "is not built yet" not in line]


def test_source_of_a_text_file_is_the_file_itself(run, text_file):
    result = run("-source", text_file)
    assert result.returncode == 0, result.stderr
    assert result.stdout == text_file.read_text()


def test_several_documents_in_command_line_order(run, tmp_path):
    names = []
    for word in ("alpha", "beta", "gamma"):
        (tmp_path / f"{word}.txt").write_text(f"{word} text\n")
        names.append(tmp_path / f"{word}.txt")
    result = run("-dump", *names)
    assert result.returncode == 0, result.stderr
    assert [part.strip() for part in result.stdout.split("\n\n\n")] == ["alpha text", "beta text", "gamma text"]


def test_a_missing_file(run, tmp_path):
    result = run("-dump", tmp_path / "absent.txt")
    assert result.returncode == 1
    assert result.stdout == ""
    assert "zorbel: Can't access startfile" in result.stderr


def test_a_missing_file_among_others_writes_nothing_of_its_own(run, tmp_path, text_file):
    result = run("-dump", text_file, tmp_path / "absent.txt", text_file)
    assert result.returncode == 0, "the status is that of the last document"
    notes = text_file.read_text().strip()
    assert [part.strip() for part in result.stdout.split("\n\n\n")] == [notes, notes]
    assert "Can't access startfile" in result.stderr


def test_output_that_cannot_be_written_fails_the_run(binary, environment, home, text_file):
    with open("/dev/full", "w") as full:
        result = subprocess.run([str(binary), "-dump", str(text_file)], stdout=full, stderr=subprocess.PIPE,
                                text=True, env=environment, cwd=home, timeout=30)
    assert result.returncode == 1


def test_dump_of_a_directory_lists_its_files(run, tmp_path, needs_links):
    folder = tmp_path / "folder"
    folder.mkdir()
    (folder / "inside.txt").write_text("x")
    (folder / "sub").mkdir()
    result = run("-dump", folder)
    needs_html(result)
    assert result.returncode == 0, result.stderr
    assert "inside.txt" in result.stdout and "sub" in result.stdout
    assert "References" in result.stdout
    assert f"file://{folder}/inside.txt" in result.stdout


def test_dump_of_an_html_page_with_its_references(run, tmp_path, needs_links):
    page = tmp_path / "page.html"
    page.write_text('<title>T</title><p>See <a href="http://a.test/x">the first</a> and '
                    '<a href="other.html">the second</a>.')
    result = run("-dump", page)
    needs_html(result)
    assert result.returncode == 0, result.stderr
    text, _, references = result.stdout.partition("\nReferences\n\n")
    assert "See the first[1] and the second[2]." in text
    assert references.splitlines() == ["   1. http://a.test/x", f"   2. file://{tmp_path}/other.html"]
    nolist = run("-dump", "-nolist", page)
    assert "References" not in nolist.stdout and "See the first and the second." in nolist.stdout


def test_references_keep_escapes_that_would_forge_lines(run, tmp_path, needs_links):
    page = tmp_path / "page.html"
    page.write_text('<a href="http://a.test/%1B%5B2J%0A%20%20%202.%20http://forged.test/">x</a> '
                    '<a href="http://a.test/caf%C3%A9">y</a>')
    result = run("-dump", page)
    needs_html(result)
    references = result.stdout.partition("\nReferences\n\n")[2].splitlines()
    assert references == ["   1. http://a.test/%1B[2J%0A   2. http://forged.test/", "   2. http://a.test/café"]
    assert "\x1b" not in result.stdout


def test_a_user_agent_without_the_programs_name_is_warned_about(run, text_file):
    result = run("-useragent=Other/1.0", "-dump", text_file)
    assert result.returncode == 0
    assert 'Warning: User-Agent string does not contain "Zorbel" or "Z_o_r_b_e_l"!' in result.stderr
    assert result.stdout.startswith("First line of the notes.")


def test_crawl_output_names_the_page(run, tmp_path):
    page = tmp_path / "page.html"
    page.write_text("<title>Crawled</title><p>Body text.")
    result = run("-crawl", "-dump", page)
    needs_html(result)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:2] == [f"THE_URL:file://localhost{page}", "THE_TITLE:Crawled"]
    assert "Body text." in result.stdout


def test_width_sets_where_lines_wrap(run, tmp_path):
    page = tmp_path / "page.html"
    page.write_text("<p>" + " ".join(["word"] * 40))
    result = run("-dump", "-width=30", page)
    needs_html(result)
    assert result.returncode == 0, result.stderr
    lines = [line for line in result.stdout.splitlines() if line.strip()]
    assert len(lines) > 5 and max(len(line) for line in lines) <= 30
