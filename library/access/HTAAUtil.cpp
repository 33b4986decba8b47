/*
 * Does the text work of HTTP authorisation: it turns scheme names into numbers, matches document
 * names with templates, splits challenge parameters and reads header lines out of a reply. The
 * line reader is a single static object, so one reply can be read at a time. HTAA_setupReader
 * starts it, HTAA_getUnfoldedLine is then called until it gives none, and HTAA_readerRefused tells
 * a refusal from the ordinary end.
 */
#include "library/access/HTAAUtil.h"

#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"
#include "library/streams/HTMIME.h"

namespace {

// Indexed by HTAAAuthScheme, so the order must follow the enum.
constexpr std::string_view schemeNames[HTAA_MAX_SCHEMES] = {"UNKNOWN", "None",       "Basic",
                                                            "Pubkey",  "KerberosV4", "KerberosV5"};

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanksRight(std::string_view text)
{
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

void skipBlanks(std::string_view &cursor)
{
    while (!cursor.empty() && isBlank(cursor.front()))
        cursor.remove_prefix(1);
}

/// A value after '=': quoted up to the next quote (then one ',' after blanks is passed), else up to the next ','.
std::string_view takeValue(std::string_view &cursor)
{
    // `"a, b" , c=1` gives `a, b` and leaves ` c=1`, the comma inside the quotes being part of the
    // value; `2 , z` gives `2` and leaves ` z`. Without a closing quote the rest of the text is
    // the value.
    skipBlanks(cursor);
    if (cursor.starts_with('"')) {
        cursor.remove_prefix(1);
        size_t close = cursor.find('"');
        std::string_view value = cursor.substr(0, close);
        cursor.remove_prefix(close == std::string_view::npos ? cursor.size() : close + 1);
        skipBlanks(cursor);
        if (cursor.starts_with(','))
            cursor.remove_prefix(1);
        return value;
    }
    size_t comma = cursor.find(',');
    std::string_view value = trimBlanksRight(cursor.substr(0, comma));
    cursor.remove_prefix(comma == std::string_view::npos ? cursor.size() : comma + 1);
    return value;
}

struct LineReader {
    bool active = false;
    /// The header lines ran past the limits of a response's header part: the reply is not read further.
    bool refused = false;
    std::string buffer;
    size_t position = 0;
    int64_t taken = 0;
    int lines = 0;
    HTAAReadMore readMore;

    /// More bytes at the end of the buffer; false at the end of the reply or on an error.
    bool fill()
    {
        if (!readMore)
            return false;
        char more[1024];
        long got = readMore(more, sizeof more);
        if (got <= 0)
            return false;
        // Dropping the bytes already used keeps the buffer from growing with the reply. The
        // remaining ones move to the front, so after available() a caller must go by `position`
        // and not by an older index or view.
        buffer.erase(0, position);
        position = 0;
        buffer.append(more, static_cast<size_t>(got));
        return true;
    }

    bool available() { return position < buffer.size() || fill(); }
};

LineReader reader;

} // namespace

HTAAAuthScheme HTAASchemeNumber(std::optional<std::string_view> name)
{
    if (!name)
        return HTAA_UNKNOWN;
    static constexpr std::string_view upper[] = {"NONE", "BASIC", "PUBKEY", "KERBEROSV4", "KERBEROSV5"};
    for (size_t i = 0; i < std::size(upper); ++i) {
        // "basic" matches at i = 1, and HTAA_NONE + 1 is HTAA_BASIC, so this list has to follow
        // the enum from HTAA_NONE on.
        if (startsWithNoCase(*name, upper[i]))
            return static_cast<HTAAAuthScheme>(HTAA_NONE + i);
    }
    return HTAA_UNKNOWN;
}

std::string_view HTAASchemeName(int scheme)
{
    return scheme >= 0 && scheme < HTAA_MAX_SCHEMES ? schemeNames[scheme] : "THIS-IS-A-BUG";
}

bool HTAATemplateMatches(std::string_view templ, std::string_view docname)
{
    size_t star = templ.find('*');
    if (star == std::string_view::npos)
        return templ == docname;
    std::string_view head = templ.substr(0, star);
    std::string_view tail = templ.substr(star + 1);
    // The length test keeps head and tail from sharing characters: `ab*ba` needs four, so `aba`
    // does not match although it begins with `ab` and ends with `ba`. A second '*' belongs to the
    // tail and is compared literally.
    return docname.size() >= head.size() + tail.size() && docname.starts_with(head) && docname.ends_with(tail);
}

HTAssoc HTAAParseChallengeParams(std::string_view text)
{
    HTAssoc params;
    int position = 0;
    for (;;) {
        skipBlanks(text);
        if (text.empty())
            break;
        // Named parameters count too: in `realm="x", y=2, z` the bare z is the third and is stored
        // under "3".
        ++position;
        size_t end = text.find_first_of("=,");
        std::string_view first = trimBlanksRight(text.substr(0, end));
        if (end != std::string_view::npos && text[end] == '=') {
            text.remove_prefix(end + 1);
            HTAssoc_add(&params, first, takeValue(text));
        } else {
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            HTAssoc_add(&params, HTSprintf("%d", position), first);
        }
    }
    return params;
}

void HTAA_setupReader(std::string_view data, HTAAReadMore readMore)
{
    reader.buffer.assign(data);
    reader.buffer.reserve(1024);
    reader.position = 0;
    reader.taken = 0;
    reader.lines = 0;
    reader.refused = false;
    reader.readMore = std::move(readMore);
    reader.active = true;
}

bool HTAA_readerRefused() { return reader.refused; }

std::optional<std::string> HTAA_getUnfoldedLine()
{
    if (!reader.active) {
        ZB_TRACE("%s %s\n", "HTAA_getUnfoldedLine: buffer not initialized", "with function HTAA_setupReader()");
        return std::nullopt;
    }
    std::string line;
    bool collected = false;
    for (;;) {
        if (!reader.available()) {
            reader.active = false;
            // A last line without a line end is still handed out; the call after it gives none.
            return collected ? std::optional<std::string>(line) : std::nullopt;
        }
        char c = reader.buffer[reader.position++];
        collected = true;
        // Counts raw bytes, line ends included, and physical lines, so folding a line does not get
        // it past the limits. On a refusal the part collected so far is dropped.
        if (++reader.taken > HTMIME_maxHeaderBytes || (c == '\n' && ++reader.lines > HTMIME_maxHeaderLines)) {
            reader.active = false;
            reader.refused = true;
            ZBShowAlert(HTMIME_tooManyHeaderLines());
            return std::nullopt;
        }
        if (c != '\n') {
            line += c;
            continue;
        }
        // The line end goes before the next line is looked at, and the blank that starts a
        // continuation stays: "a", CR LF, " b" becomes "a b". Testing for the empty line first
        // also keeps available() from asking `readMore` for bytes of the body.
        if (line.ends_with('\r'))
            line.pop_back();
        // The empty line ends the header; what follows it is the body, never a continuation.
        if (line.empty() || !reader.available() || !isBlank(reader.buffer[reader.position]))
            return line;
    }
}
