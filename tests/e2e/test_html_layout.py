"""HTML pages laid out by a batch dump: blocks, lists, tables, preformatted text and the document head."""
import subprocess

import pytest


@pytest.mark.parametrize("html, text", [
    ("<ol start=3><li>a<li>b</ol>", "3. a"),
    ("<ol type=i><li>a<li>b", "ii. b"),
    ("<ol start=0 type=A><li>a</ol>", "A. a"),
    ("<ul><li>a<ul><li>b</ul></ul>", "+ b"),
    ("<dl><dt>term<dd>meaning</dl>", "term\n          meaning"),
    ("x<em>y</em>\nz", "xy z"),
    ("<q>a <q>b</q> c</q>", "\"a `b' c\""),
    ("<pre>\n  kept   as\n  is</pre>", "  kept   as\n  is"),
    ("<meta charset=utf-8><p>caf\u00e9 \u00b6", "caf\u00e9 \u00b6"),
    ("<center>mid</center>", " " * 37 + "mid"),
    # A heading in a list item is the list's header; after the list the page is out of it again.
    ("<ul><li>a<h2>h</h2></ul><p>after", "h\n\n   after"),
])
def test_layout(dump, html, text):
    assert text in dump(html)


def test_a_documentation_page_reads_in_order(dump):
    page = ("<html><head><title>Guide</title><link rel=next href=next.html></head><body>"
            "<h1>Guide</h1><p>First paragraph, long enough that it has to wrap onto a second line when it is laid "
            "out at eighty columns.</p><h2>Steps</h2><ol><li>Open<li>Close</ol><pre>code  here</pre>"
            "<hr><address>written by us</address></body></html>")
    out = dump(page)
    assert out.index("Guide") < out.index("First paragraph") < out.index("Steps") < out.index("1. Open")
    assert "2. Close" in out and "\ncode  here\n" in out and "written by us" in out
    assert "#[1]next" in out
    text = out.partition("\nReferences\n")[0]
    assert max(len(line) for line in text.splitlines()) <= 80


@pytest.mark.parametrize("before", ["", "<caption>The caption</caption>", "text before the rows"])
def test_table_cells_stand_in_columns(dump, before):
    out = dump(f"<table>{before}<tr><td>a<td>bb<tr><td>long cell<td>x</table>")
    lines = [line for line in out.splitlines() if line and "caption" not in line and "before" not in line]
    assert lines[0].index("bb") == lines[1].index("x")
    assert lines[0].index("a") == lines[1].index("long")


@pytest.fixture
def dump_bytes(binary, environment, tmp_path):
    """dump_bytes(*arguments): what `zorbel -dump` writes for the arguments, as bytes (a Japanese display's codes
    are no UTF-8)."""

    def dump_bytes(*arguments):
        result = subprocess.run([str(binary), "-dump", *map(str, arguments)], capture_output=True, env=environment,
                                cwd=tmp_path, timeout=30, stdin=subprocess.DEVNULL)
        assert result.returncode == 0, result.stderr
        return result.stdout

    return dump_bytes


def test_japanese_page_after_a_latin1_page_keeps_its_characters_whole(dump_bytes, tmp_path):
    # On a Japanese display, a page that declares another charset must not leave the next page in byte mode,
    # where its lines would break inside a character.
    latin = tmp_path / "latin.html"
    latin.write_bytes(b'<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1"><p>caf\xe9')
    japanese = tmp_path / "japanese.html"
    japanese.write_bytes(b"<p>a " + "日本語".encode("euc-jp") * 20)

    alone = dump_bytes("-display_charset=euc-jp", "-width=30", japanese)
    both = dump_bytes("-display_charset=euc-jp", "-width=30", latin, japanese)
    assert both.endswith(alone)
    assert "日本語日本語" in both.decode("euc-jp")


@pytest.mark.parametrize("page_code, display_code", [("shift_jis", "euc-jp"), ("euc-jp", "shift_jis")])
def test_japanese_option_and_button_texts_are_shown_in_the_display_code(dump_bytes, tmp_path, page_code,
                                                                       display_code):
    word = "日本".encode(page_code)
    page = tmp_path / "form.html"
    page.write_bytes(b"<meta charset=" + page_code.encode() + b"><form><select name=s><option>" + word +
                     b"<option>b</select><input type=submit value=\"" + word + b"\"></form>")
    shown = dump_bytes(f"-display_charset={display_code}", page).decode(display_code)
    assert "[日本] 日本" in shown


def test_image_map_pages_list_the_areas_or_send_on_to_the_document(run, tmp_path):
    page = tmp_path / "maps.html"
    page.write_text("<map name=full title='Site map'><area href=a.html alt=Alpha><area href=#b alt=Beta></map>"
                    "<map name=empty></map><p>The document itself.<img src=i.png usemap=#full>", encoding="utf-8")
    full = run("-dump", f"ZORBELIMGMAP:file://localhost{page}#full")
    assert "Site map" in full.stdout and "[1]Alpha" in full.stdout and "[2]Beta" in full.stdout
    # A map without areas sends the user to the map's own document, which is local like the map.
    empty = run("-dump", f"ZORBELIMGMAP:file://localhost{page}#empty")
    assert empty.returncode == 0, empty.stderr
    assert "The document itself." in empty.stdout


LABELLED = ("<p>See <a href=a.html>the first page</a><a href=h.html></a> and [9]<a href=g.html></a> more."
            "<form action=/q><input name=t value=abc size=10> <input type=checkbox name=c> "
            "<select name=s><option>one<option>three</select> <input type=submit>"
            "<textarea name=ta rows=1 cols=10>hi</textarea></form>")


@pytest.mark.parametrize("setting, lines", [
    ("", ["See [1]the first page and [9] more.", "[2]abc____ [3][ ] [4][(1)__one__] [5]Submit", "[6]hi_____"]),
    ("NUMBER_LINKS_ON_LEFT:FALSE", ["See the first page[1] and [9] more.",
                                    "[2]abc____ [3][ ] [4][(1)__one__] [5]Submit", "[6]hi_____"]),
    ("NUMBER_FIELDS_ON_LEFT:FALSE", ["See [1]the first page and [9] more.",
                                     "abc____[2] [ ][3] [(1)__one__][4] Submit[5]", "hi_____"]),
])
def test_labels_stand_before_links_and_fields_unless_set_after(dump, tmp_path, setting, lines):
    # A hidden link takes away only a label of its own: not the link's before it, nor the page's "[9]". A field
    # keeps its label inside the width that the page asked for, on either side.
    config = tmp_path / "labels.cfg"
    config.write_text(setting + "\n")
    out = dump(LABELLED, f"-cfg={config}", "-number_fields")
    assert [line.strip() for line in out.partition("\nReferences\n")[0].splitlines() if line.strip()] == lines
