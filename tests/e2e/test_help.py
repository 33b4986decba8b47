"""The help pages: every link in them, and every help link that the program puts on its own pages, leads to a page
and a place in it that exist."""
import re
from html.parser import HTMLParser
from pathlib import Path
from urllib.parse import unquote, urlsplit

import pytest

from conftest import ROOT

HELP = ROOT / "data" / "help"


class Page(HTMLParser):
    """The links of a page and the names of the places in it."""

    def __init__(self, path):
        super().__init__()
        self.links, self.places = [], set()
        self.feed(path.read_text(encoding="utf-8"))

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "a" and attributes.get("href") is not None:
            self.links.append(attributes["href"])
        for name in ("id", "name") if tag == "a" else ("id",):
            if attributes.get(name):
                self.places.add(attributes[name])


def broken(target, base=HELP):
    """Why the help address `target`, relative to `base`, leads nowhere; None when it leads to a page and place."""
    parts = urlsplit(target)
    if parts.scheme or parts.netloc:
        return "not a page of the help"
    path = (base / unquote(parts.path)).resolve() if parts.path else None
    if path is not None and not path.is_file():
        return "no such page"
    if parts.fragment and parts.fragment not in Page(path).places:
        return "no such place in the page"
    return None


def help_pages():
    return sorted(HELP.rglob("*.html"))


def test_every_link_of_the_help_pages_leads_somewhere():
    faults = []
    for page in help_pages():
        for link in Page(page).links:
            target = link if urlsplit(link).path else page.name + link
            if why := broken(target, page.parent):
                faults.append(f"{page.relative_to(HELP)}: {link}: {why}")
    assert not faults, "\n".join(faults)


def test_every_help_page_is_reachable_from_the_index():
    seen, waiting = set(), [HELP / "index.html"]
    while waiting:
        page = waiting.pop()
        if page in seen:
            continue
        seen.add(page)
        for link in Page(page).links:
            path = urlsplit(link).path
            if path:
                waiting.append((page.parent / unquote(path)).resolve())
    assert set(help_pages()) - seen == set()


def help_addresses_in_the_code():
    """The help pages that the program's own pages link to, as the code names them."""
    pattern = re.compile(r'"((?:keystrokes/\w+|Zorbel_users_guide)\.html(?:#\w+)?)"')
    found = set()
    for source in [*(ROOT / "application").rglob("*.cpp"), *(ROOT / "library").rglob("*.cpp")]:
        found.update(pattern.findall(source.read_text(encoding="utf-8")))
    return sorted(found)


def test_the_code_links_to_help_pages():
    # The list below must not come out empty because the code spells its help addresses another way.
    addresses = help_addresses_in_the_code()
    assert {"keystrokes/option_help.html", "Zorbel_users_guide.html#Cache"} <= set(addresses)


@pytest.mark.parametrize("address", help_addresses_in_the_code())
def test_every_help_link_of_a_generated_page_leads_somewhere(address):
    assert broken(address) is None, address


@pytest.mark.parametrize("page, help_link", [
    ("ZORBELOPTIONS:", "keystrokes/option_help.html"),
    ("ZORBELEDITMAP:", "keystrokes/edit_help.html"),
])
def test_the_help_links_of_generated_pages_point_into_the_help_directory(run, page, help_link):
    """The address is built from the help file's directory: the link the program writes is the file itself."""
    references = run("-dump", page).stdout.split("\nReferences\n")[-1]
    links = re.findall(r"^\s*\d+\. (\S+)$", references, re.M)
    assert f"file://{HELP / help_link}" in [unquote(link).replace("file://localhost/", "file:///") for link in links]

