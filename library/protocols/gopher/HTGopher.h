/// The Gopher client: sends one selector line and turns the reply into a document. Menus become pages with one link
/// per item, CSO search results a page of entries, searches without words a search page, and files go to the
/// converters by the content type of their item type. Gateways on port 105 and 79 go to the CSO and finger clients.
#pragma once

#include "library/streams/HTFormat.h"

#include <string>
#include <string_view>

struct HTParentAnchor;

HTLoadStatus HTLoadGopher(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                          LoadRequest &request, LoadOutcome &outcome);

/// Decodes %XX escapes: a non-hexadecimal digit counts as 0, and a '%' without two characters after it ends the text.
std::string HTGopher_deEscapeSelector(std::string_view text);
/// A selector as it is written into an address: letters, digits and "./-_$" stay, every other byte becomes %xx.
std::string HTGopher_escapeSelector(std::string_view selector);

/// What one menu line writes.
struct HTGopherItem {
    enum Kind {
        /// The "." line: the menu ends.
        End,
        /// An empty line, or a file item without a name: `text` only.
        Plain,
        /// Not a usable item: `text` is its type character and name.
        Bad,
        /// `tag`, then a link to `href` named `text`.
        Link,
    };
    Kind kind = Plain;
    std::string tag;
    std::string text;
    std::string href;
};

/// Reads one menu line (without its LF). `lastType` is the type of the last item that went through the tag table,
/// '3' at the start of a menu; it is updated.
HTGopherItem HTGopher_menuItem(std::string_view line, char &lastType);

/// The command that a gopher path ("/" type selector, and "?" words for a search) sends, without CR LF.
struct HTGopherCommand {
    char type = '1';
    /// A search (type 7) or CSO (type 2) address without words: the search page is written instead.
    bool searchPage = false;
    std::string command;
};
HTGopherCommand HTGopher_command(std::string_view path);
