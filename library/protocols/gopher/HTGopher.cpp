// The Gopher client: the request, menus, the search pages and the CSO results page.
#include "library/protocols/gopher/HTGopher.h"

#include "base/Ascii.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/address/Authority.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/markup/HTMLElements.h"
#include "library/net/Connection.h"
#include "library/net/HTTCP.h"
#include "library/protocols/LineInput.h"
#include "library/protocols/PageEvents.h"
#include "library/protocols/cso/HTCSO.h"
#include "library/protocols/finger/HTFinger.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTPump.h"

#include <array>

namespace {

constexpr int gopherPort = 70;
constexpr size_t lineKeep = 1023;
constexpr HTLoadStatus missingAddress = HTLoadStatusOf(-3);
constexpr HTLoadStatus emptyAddress = HTLoadStatusOf(-2);

/// One item type: the tag shown before its link in a menu, and the content type when it is fetched (empty: by the
/// file name; null: not fetched as a file).
struct ItemType {
    char type;
    const char *tag;
    const char *contentType;
};

// Type characters are case-sensitive, so 'H' and 'h' each need a row. Every tag is seven
// characters wide, which keeps the link texts of a menu in one column.
constexpr ItemType itemTypes[] = {
    {'0', "(FILE) ", "text/plain"},      {'1', " (DIR) ", nullptr},
    {'2', " (CSO) ", nullptr},           {'4', " (HQX) ", "www/unknown"},
    {'5', " (BIN) ", "www/unknown"},     {'9', " (BIN) ", "www/unknown"},
    {'6', " (UUE) ", "www/unknown"},     {'7', "  (?)  ", nullptr},
    {'8', " (TEL) ", nullptr},           {'T', "(3270) ", nullptr},
    {':', " (IMG) ", "image/gif"},       {'I', " (IMG) ", "image/gif"},
    {'g', " (IMG) ", "image/gif"},       {';', " (MOV) ", "video/mpeg"},
    {'<', " (SND) ", "audio/basic"},     {'s', " (SND) ", "audio/basic"},
    {'H', "(HTML) ", "text/html"},       {'h', "(HTML) ", "text/html"},
    {'P', " (PDF) ", "application/pdf"}, {'m', "(MIME) ", ""},
    {'+', " (+++) ", nullptr},           {'w', "(HTML) ", nullptr},
};
// Stands for every character without a row. Its empty content type sends fileFormat to the file
// name.
constexpr ItemType unknownType{'?', "(UNKN) ", ""};

// The reference points into constants that live as long as the program, so callers may keep the
// row's pointers.
const ItemType &itemType(char type)
{
    for (const ItemType &row : itemTypes) {
        if (row.type == type)
            return row;
    }
    return unknownType;
}

// Characters outside this set are written as escapes by HTGopher_escapeSelector. '?' and '%' must
// stay out of it: the first would start a query in HTGopher_command, the second would be read as
// an escape on the way back.
bool isSelectorSafe(unsigned char c)
{
    return isAsciiAlnum(c) ||
           (c != 0 && std::string_view("./-_$").find(static_cast<char>(c)) != std::string_view::npos);
}

// A negative result of hexValue is raised to 0, so a bad digit cannot pull the decoded byte below
// zero.
int hexDigitOrZero(char c) { return std::max(hexValue(byteOf(c)), 0); }

/// The next TAB-separated field, or none when no TAB is left before it.
std::string_view takeField(std::string_view &rest, bool &more)
{
    // `rest` moves past the field, and `more` says whether a TAB ended it. From "a<TAB>b" the
    // first call gives "a" with more true, the second "b" with more false. An empty field between
    // two TABs still sets more, so callers can tell an empty field from an absent one.
    size_t tab = rest.find('\t');
    std::string_view field = rest.substr(0, tab);
    more = tab != std::string_view::npos;
    rest = more ? rest.substr(tab + 1) : std::string_view();
    return field;
}

/// Words of a search: '+' is a blank, then the escapes are decoded.
std::string searchWords(std::string_view query)
{
    std::string words(query);
    // The plus signs must be replaced before the escapes are decoded, or an escaped plus would
    // turn into a blank too: "a+b%2Bc" gives "a b+c".
    for (char &c : words) {
        if (c == '+')
            c = ' ';
    }
    return HTGopher_deEscapeSelector(words);
}

} // namespace

std::string HTGopher_deEscapeSelector(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // An escape cut off by the end of the text ends the decoding and is dropped: "ab%4" gives
        // "ab".
        if (i + 2 >= text.size())
            break;
        // %41 gives 4 * 16 + 1 = 65, the letter A.
        out.push_back(static_cast<char>(hexDigitOrZero(text[i + 1]) * 16 + hexDigitOrZero(text[i + 2])));
        // Skips the two digits; the loop's own step skips the '%'.
        i += 2;
    }
    return out;
}

std::string HTGopher_escapeSelector(std::string_view selector)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (char c : selector) {
        // Where char is signed, bytes above 127 are negative and would index outside `hex`, hence
        // the cast before the shift.
        auto byte = static_cast<unsigned char>(c);
        if (isSelectorSafe(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        }
    }
    return out;
}

// A line is the type character and the name, then selector, host and port, each after a TAB.
// `lastType` carries state from line to line, so the caller must pass the same variable for the
// whole menu, in order.
HTGopherItem HTGopher_menuItem(std::string_view line, char &lastType)
{
    if (line == "." || line == ".\r")
        return {HTGopherItem::End};
    if (line.empty())
        return {HTGopherItem::Plain};
    char type = line.front();
    std::string_view rest = line.substr(1);
    bool more = false;
    std::string name(takeField(rest, more));
    // Once a TAB is missing, `more` stays false and all later fields remain empty, so havePort is
    // true only when the line holds at least three TABs.
    std::string_view selector = more ? takeField(rest, more) : std::string_view();
    bool haveHost = more;
    std::string_view host = haveHost ? takeField(rest, more) : std::string_view();
    bool havePort = more;
    std::string_view port = havePort ? takeField(rest, more) : std::string_view();
    // The last field may still hold the carriage return of the line end. Left in, it would spoil
    // the comparison with "0" and get into the address.
    while (!port.empty() && (port.back() == '\r' || port.back() == ' '))
        port.remove_suffix(1);

    // A text item whose selector starts with 5 or 9 is taken as binary: the selector "9/pub/x"
    // makes the type '9', which changes both the tag and the type in the link.
    if (type == '0' && !selector.empty() && (selector.front() == '5' || selector.front() == '9'))
        type = selector.front();
    // A text item with a blank name has nothing to select, so it becomes an empty row of the menu.
    if (type == '0') {
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            return {HTGopherItem::Plain, "", "       "};
    }
    // Here the selector is the complete address of the link. It needs no host or port, so this
    // case must come before the port test.
    if (type == 'w')
        return {HTGopherItem::Link, "(HTML) ", name, std::string(selector)};
    // Information lines often carry dummy fields, so they too are handled before the port test.
    // The seven blanks match the width of the tags.
    if (type == 'i')
        return {HTGopherItem::Plain, "", "       " + name};
    // A '+' item borrows the type of the item before it. When that type is '3', which is also what
    // readMenu starts with, there is nothing usable to borrow and the line is shown as plain text.
    if (!havePort || port.empty() || (type == '+' && lastType == '3')) {
        ZB_TRACE("HTGopher: Bad menu item (type %d, port %s).\n", type, std::string(port).c_str());
        return {HTGopherItem::Bad, "", std::string(1, type) + name};
    }
    std::string hostPort(host);
    // Port 0 is left out of the address, so the link carries the host alone.
    if (port != "0")
        hostPort += ":" + std::string(port);
    if (type == '8' || type == 'T') {
        std::string scheme = type == '8' ? "telnet:" : "tn3270:";
        std::string href = selector.empty() ? HTSprintf("%s//%s/", scheme, hostPort)
                                            : HTSprintf("%s//%s@%s/", scheme, std::string(selector), hostPort);
        return {HTGopherItem::Link, itemType(type).tag, name, href};
    }
    const char *tag = itemType(type).tag;
    char linkType = type;
    // A '+' item keeps its own tag but links with the type of the item before it, and lastType
    // stays unchanged so that several in a row all work. After a '0' item, selector "/a" on h port
    // 70 gives "//h:70/0/a".
    if (type == '+')
        linkType = lastType;
    else
        lastType = type;
    return {HTGopherItem::Link, tag, name, "//" + hostPort + "/" + linkType + HTGopher_escapeSelector(selector)};
}

// The path is '/', one type character and the selector. The result says either what to send or,
// with searchPage set, that the user must first be asked for words.
HTGopherCommand HTGopher_command(std::string_view path)
{
    // An empty path or a lone "/" asks for the server's top menu, which is an empty command of
    // type 1.
    if (path.size() < 2 || path.front() != '/')
        return {'1', false, ""};
    char type = path[1];
    std::string_view rest = path.substr(2);
    size_t question = rest.find('?');
    std::string_view selector = rest.substr(0, question);
    std::string_view query = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    // The path is split at '?' before decoding, so an escaped question mark stays in the selector.
    // "/7idx?a+b" sends "idx", a TAB and "a b"; "/7idx?" counts as having no words.
    if (type == '7') {
        if (query.empty())
            return {type, true, ""};
        return {type, false, HTGopher_deEscapeSelector(selector) + "\t" + searchWords(query)};
    }
    // The selector plays no part in a CSO search: "/2?joe+doe" sends "query joe doe".
    if (type == '2') {
        if (query.empty())
            return {type, true, ""};
        return {type, false, "query " + searchWords(query)};
    }
    // For the other types a '?' is no separator, so the whole rest is decoded and sent.
    return {type, false, HTGopher_deEscapeSelector(rest)};
}

namespace {

std::string titleOr(HTParentAnchor *anchor, std::string_view fallback)
{
    std::string_view title = HTAnchor_title(anchor);
    return title.empty() ? std::string(fallback) : std::string(title);
}

// BODY and HTML are left open here; readMenu closes them after the last item.
void startPage(PageEvents &page, std::string_view title)
{
    page.start(HTML_HTML);
    page.put('\n');
    page.start(HTML_HEAD);
    page.put('\n');
    page.line(HTML_TITLE, title);
    page.endLine(HTML_HEAD);
    page.start(HTML_BODY);
    page.put('\n');
}

/// The page of a search without words: the index prompt and what to type.
HTLoadStatus writeSearchPage(HTParentAnchor *anchor, LoadOutcome &outcome, std::string_view address,
                             HTFormat format_out, HTStreamPtr sink, bool cso)
{
    PageEvents page(anchor, outcome, format_out, std::move(sink));
    std::string_view title = HTAnchor_title(anchor);
    page.start(HTML_HEAD);
    // Without a title of its own, the page gets a fixed text as its title, while the heading below
    // uses the address.
    page.line(HTML_TITLE, title.empty() ? (cso ? "CSO index" : "Gopher index") : std::string(title));
    page.isIndex();
    page.endLine(HTML_HEAD);
    page.line(HTML_H1, title.empty() ? std::string(address) + " index" : std::string(title));
    if (cso) {
        page.text(_("\nThis is a searchable index of a CSO database.\n"));
        page.start(HTML_P);
        page.text(_("\nPress the 's' key and enter search keywords.\n"));
        page.start(HTML_P);
        page.text(_("\nThe keywords that you enter will allow you to search on a"));
        page.text(_(" person's name in the database.\n"));
    } else {
        page.text(_("\nThis is a searchable Gopher index.\n"));
        page.start(HTML_P);
        page.text(_("\nPlease enter search keywords.\n"));
    }
    // An anchor that already has a title keeps it. Setting it comes last, since the view in
    // `title` is read until here.
    if (title.empty())
        HTAnchor_setTitle(anchor, address);
    page.finish();
    return load::Loaded;
}

void writeMenuItem(PageEvents &page, const HTGopherItem &item)
{
    switch (item.kind) {
    case HTGopherItem::Link:
        page.text(item.tag);
        ZB_TRACE("HTGopher: adding URL: %s\n", item.href.c_str());
        page.link(item.href, item.text, item.text);
        break;
    // Bad items arrive here together with plain ones and show only their text. The line feed below
    // ends the row, as the menu is preformatted.
    default: page.text(item.text); break;
    }
    page.put('\n');
}

void readMenu(HTParentAnchor *anchor, LoadOutcome &outcome, HTFormat format_out, HTStreamPtr sink)
{
    PageEvents page(anchor, outcome, format_out, std::move(sink));
    std::string title = titleOr(anchor, "Gopher Menu");
    startPage(page, title);
    page.line(HTML_H1, title);
    page.start(HTML_PRE);
    page.put('\n');
    // With '3' as the starting value, a '+' item on the first line, which has no predecessor, is
    // reported as bad.
    char lastType = '3';
    std::string line;
    long bytes = 0;
    long shown = 0;
    for (;;) {
        HTLineRead read = HTReadLine(line, lineKeep);
        // An interrupt ends only the loop. The items read so far stay on the page, and the closing
        // tags below are still written.
        if (read == HTLineRead::Interrupted) {
            ZB_TRACE("HTGopher: Interrupted in HTGetCharacter, apparently.\n");
            break;
        }
        if (read == HTLineRead::End)
            break;
        // The added 1 counts the line feed, which `line` does not hold.
        bytes += static_cast<long>(line.size()) + 1;
        // Progress is shown only after more than 1024 further bytes, not for every line.
        if (bytes > shown + 1024) {
            ZBShowProgress(HTSprintf(_("Transferred %d bytes"), static_cast<int>(bytes)));
            shown = bytes;
        }
        ZB_TRACE("HTGopher: Menu item: %s\n", line.c_str());
        HTGopherItem item = HTGopher_menuItem(line, lastType);
        // The lone dot ends the menu even if the server keeps the connection open.
        if (item.kind == HTGopherItem::End)
            break;
        writeMenuItem(page, item);
    }
    page.endLine(HTML_PRE);
    page.endLine(HTML_BODY);
    page.endLine(HTML_HTML);
}

/// The answer of a CSO search made through a Gopher server.
void readCSOResults(HTParentAnchor *anchor, LoadOutcome &outcome, std::string_view address, HTFormat format_out,
                    HTStreamPtr sink)
{
    PageEvents page(anchor, outcome, format_out, std::move(sink));
    std::string_view title = HTAnchor_title(anchor);
    page.start(HTML_HEAD);
    page.line(HTML_TITLE, title.empty() ? "CSO Search Results" : std::string(title));
    page.endLine(HTML_HEAD);
    page.line(HTML_H1, title.empty() ? std::string(address) + " Search Results" : std::string(title));
    page.start(HTML_PRE);
    std::string line;
    // No record has this value, so the first result line always opens a heading.
    char lastRecord = 0;
    // An interrupt and the end of input both stop the loop, since neither is HTLineRead::Line.
    while (HTReadLine(line, lineKeep) == HTLineRead::Line) {
        // A line starting with '2' is the final status. Result lines start with '-', so "-200:..."
        // does not end the loop here.
        if (line.starts_with('2'))
            break;
        if (line.starts_with('5')) {
            page.endLine(HTML_PRE);
            // The message starts after the three-digit code and its separator: "501:No match"
            // gives "No match". A shorter line gives an empty heading, as substr(4) would throw on
            // fewer than four characters.
            page.line(HTML_H2, line.size() > 4 ? std::string_view(line).substr(4) : std::string_view());
            // Opened again so that the closing tag after the loop has a partner.
            page.start(HTML_PRE);
            break;
        }
        if (!line.starts_with('-'))
            continue;
        size_t first = line.find(':');
        // When no first colon is found, npos is passed on; npos + 1 would wrap to 0 and search the
        // line from its start.
        size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        // In "-200:1:name: Joe" the colons are at 4 and 6, so the record is the '1' at 5 and the
        // text is "name: Joe". Only the last character of the record number is kept, which is
        // enough to tell consecutive records apart: 9 to 10 changes '9' to '0'.
        char record = line[second - 1];
        std::string_view text = std::string_view(line).substr(second + 1);
        if (record != lastRecord) {
            // The first line of a record becomes its heading, which must stand outside the
            // preformatted block; the remaining lines go inside it.
            page.endLine(HTML_PRE);
            page.line(HTML_H2, text);
            page.start(HTML_PRE);
        } else {
            page.text(text);
            page.put('\n');
        }
        lastRecord = record;
    }
    page.endLine(HTML_PRE);
}

/// The content type of a file item.
HTFormat fileFormat(char type, std::string_view address)
{
    const char *contentType = itemType(type).contentType;
    // Null and empty are treated alike here, so a type without a content type is also judged by
    // the name in the address.
    if (contentType && *contentType)
        return HTAtom_for(contentType);
    HTFormat format = HTFile_formatOfName(address);
    // A name that says nothing definite gets the same format as the binary item types.
    if (!format || format->name == "application/octet-stream")
        return HTAtom_for("www/unknown");
    return format;
}

/// A gateway address: the CSO client on port 105 for type 2, the finger client on port 79 for type 0.
bool isGateway(std::string_view address, int port, std::string_view path)
{
    std::optional<Authority> authority = authorityOf(address);
    // Port 105 needs exactly "/2", so a path with a query, such as "/2?joe", is not handed over
    // and goes on as a Gopher search. On port 79 any path beginning with "/0" qualifies. An
    // address without an authority never does.
    return authority && authority->port == port && path.starts_with(port == 105 ? "/2" : "/0") &&
           (port != 105 || path == "/2");
}

} // namespace

HTLoadStatus HTLoadGopher(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                          LoadRequest &loadRequest, LoadOutcome &outcome)
{
    // A view with a null pointer is empty as well, so this test must come first for the two cases
    // to keep their own codes.
    if (address.data() == nullptr)
        return missingAddress;
    if (address.empty())
        return emptyAddress;
    ZB_TRACE("HTGopher: Looking for %s\n", std::string(address).c_str());
    std::string path = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
    // The gateways are tried before a Gopher command is built. Each one takes over the sink, so
    // its result is returned at once.
    if (isGateway(address, 105, path)) {
        ZB_TRACE("HTGopher: Passing to CSO/PH gateway.\n");
        return HTLoadCSO(address, anchor, format_out, std::move(sink), loadRequest, outcome);
    }
    if (isGateway(address, 79, path)) {
        ZB_TRACE("HTGopher: Passing to finger gateway.\n");
        return HTFinger_load(address, anchor, format_out, std::move(sink), loadRequest, outcome);
    }

    HTGopherCommand request = HTGopher_command(path);
    // A type 7 address is marked as searchable with or without words, a type 2 address only once
    // it has words. Without an anchor the address itself is used.
    if (request.type == '7' || (request.type == '2' && !request.searchPage))
        HTAnchor_setIndex(anchor, anchor ? anchor->address() : address);
    // Asking for the search words needs no connection, so this returns before one is opened.
    if (request.searchPage)
        return writeSearchPage(anchor, outcome, address, format_out, std::move(sink), request.type == '2');
    // The check sees the decoded command, in which an escape such as %0a has become a real line
    // feed, and it runs before anything is opened.
    if (HTRefuseUnsafeCommand(request.command))
        return load::NotLoaded;

    Connection connection;
    int status = connection.open(address, "gopher", gopherPort);
    // An interrupt is told apart from other failures first, so that it does not go through
    // HTSocketErrorStatus.
    if (status == HTLoadCode(load::Interrupted)) {
        ZB_TRACE("HTGopher: Interrupted on connect; recovering cleanly.\n");
        ZBShowProgress(_("Connection interrupted."));
        return load::NotLoaded;
    }
    if (status < 0) {
        ZB_TRACE("HTGopher: Unable to connect to remote host for `%s'.\n", std::string(address).c_str());
        return HTLoadStatusOf(HTSocketErrorStatus("connect"));
    }
    // HTReadLine is given no connection by readMenu and readCSOResults, so the shared input must
    // be set to this one before they run.
    HTFormat_initInput(connection);
    ZB_TRACE("HTGopher: Connected, writing command `%s' to socket %d\n", request.command.c_str(), connection.fd());
    ZBShowProgress(_("Sending Gopher request."));
    if (!connection.sendCommand(request.command)) {
        ZB_TRACE("HTGopher: Unable to send command.\n");
        return HTLoadStatusOf(HTSocketErrorStatus("send"));
    }
    ZBShowProgress(_("Gopher request sent; waiting for response."));

    switch (request.type) {
    case '1':
    case '7': readMenu(anchor, outcome, format_out, std::move(sink)); break;
    case '2': readCSOResults(anchor, outcome, address, format_out, std::move(sink)); break;
    // Every type other than a menu, a search or CSO is fetched as a file, with the format chosen
    // from its type or name.
    default: HTParseSocket(fileFormat(request.type, address), format_out, anchor, outcome, connection, sink); break;
    }
    connection.close();
    // The menu and CSO readers report no status, so a page cut short by an interrupt counts as
    // loaded too.
    return load::Loaded;
}
