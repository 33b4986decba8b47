"""HTML pages laid out by a batch dump: blocks, lists, tables, preformatted text and the document head."""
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


def test_table_cells_stand_in_columns(dump):
    lines = [line for line in dump("<table><tr><td>a<td>bb<tr><td>long cell<td>x</table>").splitlines() if line]
    assert lines[0].index("bb") == lines[1].index("x")
    assert lines[0].index("a") == lines[1].index("long")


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
