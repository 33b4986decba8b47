// The bookmark file formats as text: the head of a new file, one bookmark line, the hotlist format and its HTML copy,
// and the removal of one bookmark. Nothing here reads or writes a file.
#include "application/features/bookmarks/Bookmarks.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "charsets/Settings.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"
#include "charsets/ZBCharUtils.h"
#include "library/address/HTParse.h"

#include <vector>

namespace {

/// A text on one line: every control character a blank, runs of blanks one blank, none at the ends.
std::string oneLine(std::string_view text) { return ZBTrimAndCollapse(replaceControlCharacters(text, ' ')); }

/// An address for a hotlist line, where a blank ends it: blanks and control bytes as %XX.
std::string hotlistAddress(std::string_view address)
{
    return ZBPercentEscaped(address, [](char c) { return byteOf(c) <= ' ' || byteOf(c) == 0x7F; });
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::string_view withoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

/// The few entities that a bookmark writer puts into an address.
std::string decodeEntities(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> named[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'},
                                                                  {"&gt;", '>'},  {"&#34;", '"'},  {"&#39;", '\''}};
    std::string out;
    while (!text.empty()) {
        bool replaced = false;
        if (text.front() == '&')
            for (const auto &[entity, c] : named)
                if (startsWithNoCase(text, entity)) {
                    out += c;
                    text.remove_prefix(entity.size());
                    replaced = true;
                    break;
                }
        if (!replaced) {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    return out;
}

/// The value of the href that begins at `at` ("<a href=" itself), unescaped.
std::string hrefValue(std::string_view line, size_t at)
{
    std::string_view rest = line.substr(at + 8);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    std::string_view value;
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
        char quote = rest.front();
        rest.remove_prefix(1);
        value = rest.substr(0, rest.find(quote));
    } else {
        value = rest.substr(0, rest.find_first_of(" \t>"));
    }
    return decodeEntities(value);
}

/// Where the next "<a href=" of any case stands from `from`.
size_t findHref(std::string_view text, size_t from)
{
    constexpr std::string_view tag = "<a href=";
    for (size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1))
        if (startsWithNoCase(text.substr(at), tag))
            return at;
    return std::string_view::npos;
}

bool containsNoCase(std::string_view text, std::string_view part)
{
    for (size_t at = 0; at + part.size() <= text.size(); ++at)
        if (startsWithNoCase(text.substr(at), part))
            return true;
    return false;
}

/// Whether the href at `at` names `address`, itself or made absolute against the file's own address.
bool holdsAddress(std::string_view line, size_t at, std::string_view address, std::string_view base)
{
    std::string href = hrefValue(line, at);
    return !address.empty() && (href == address || (!base.empty() && HTParse(href, base, PARSE_ALL) == address));
}

ZBBookmarkRemoval removeFromHotlist(std::string &text, int number, std::string_view address)
{
    std::vector<std::string_view> lines = splitLines(text);
    size_t first = 2 * static_cast<size_t>(number) + 2;
    if (first >= lines.size())
        return ZBBookmarkRemoval::NoSuchLink;
    std::string_view line = withoutLineEnd(lines[first]);
    std::string_view held = line.substr(0, line.find(' '));
    if (held != address && held != hotlistAddress(address))
        return ZBBookmarkRemoval::NotThatLink;
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        if (i != first && i != first + 1)
            out += lines[i];
    text = std::move(out);
    return ZBBookmarkRemoval::Done;
}

ZBBookmarkRemoval removeFromHTML(std::string &text, int number, std::string_view address, std::string_view base)
{
    std::vector<std::string_view> lines = splitLines(text);
    int seen = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        size_t at = findHref(line, 0);
        int onLine = 0;
        while (at != std::string_view::npos && seen + onLine < number) {
            ++onLine;
            at = findHref(line, at + 1);
        }
        if (at == std::string_view::npos) {
            seen += onLine;
            continue;
        }
        // Link `number` is on this line: it must be the line's only link, and a whole one.
        if (onLine != 0 || !containsNoCase(line.substr(at), "</a>") || findHref(line, at + 1) != std::string_view::npos)
            return ZBBookmarkRemoval::NotAlone;
        if (!holdsAddress(line, at, address, base))
            return ZBBookmarkRemoval::NotThatLink;
        std::string out;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k != i)
                out += lines[k];
            else if (number == 0 && line.find("<ol><LI>") != std::string_view::npos)
                out += "<ol>\n";
        }
        text = std::move(out);
        return ZBBookmarkRemoval::Done;
    }
    return ZBBookmarkRemoval::NoSuchLink;
}

/// The Unicode values of a title in the display charset.
std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> out;
    bool utf8 = UCCharsetKind(setting::character_set) == UCK_UTF8;
    const char *p = text.data();
    const char *end = text.data() + text.size();
    while (p < end) {
        if (utf8 && byteOf(*p) >= 0x80) {
            const char *before = p;
            long u = UCUtf8DecodeChar(p);
            if (p == before || p > end)
                p = before + 1;
            out.push_back(u > 0 ? static_cast<char32_t>(u) : 0xFFFD);
            continue;
        }
        long u = byteOf(*p) < 0x80 ? byteOf(*p) : UCByteToUnicode(byteOf(*p), setting::character_set);
        out.push_back(u > 0 ? static_cast<char32_t>(u) : 0xFFFD);
        ++p;
    }
    return out;
}

/// The title's plain US-ASCII form for the comment in front of its numeric references.
std::string asciiComment(const std::vector<char32_t> &points)
{
    UCHandle ascii = UCGetZBhndl_byMIME("us-ascii");
    std::string plain;
    for (char32_t u : points) {
        if (u < 0x80) {
            plain += static_cast<char>(u);
            continue;
        }
        char buffer[16];
        if (ascii >= 0 && UCUnicodeToString(buffer, sizeof buffer, static_cast<long>(u), ascii, false) > 0)
            plain += buffer;
    }
    std::string out;
    for (char c : plain) {
        if (byteOf(c) < ' ' || c == '>' || byteOf(c) >= 0x7F)
            continue;
        if (c == '-' && !out.empty() && out.back() == '-')
            continue;
        out += c;
    }
    return "<!-- " + out + " -->";
}

} // namespace

std::string ZBBookmarkFileHead()
{
    PageWriter page;
    page.markup("<head>\n")
        .markup(ZBMetaCharsetLine(UCNoCharset))
        .markup("<title>")
        .text(_("Bookmark file"))
        .markup("</title>\n</head>\n")
        .text(_("     You can delete links using the remove bookmark command.  It is usually\n"
                "     the 'R' key but may have been remapped by you or your system\n"
                "     administrator."))
        .markup("<br>\n")
        .text(_("     This file also may be edited with a standard text editor to delete\n"
                "     outdated or invalid links, or to change their order."))
        .markup("\n\n<!--\n")
        .text(_("Note: if you edit this file manually\n"
                "      you should not change the format within the lines\n"
                "      or add other HTML markup.\n"
                "      Make sure any bookmark link is saved as a single line."))
        .markup("\n-->\n\n<p>\n<ol>\n");
    return page.take();
}

std::string ZBBookmarkLine(std::string_view address, std::string_view html_title)
{
    PageWriter page;
    page.markup("<LI><a href=\"").address(address).markup("\">").markup(oneLine(html_title)).markup("</a>\n");
    return page.take();
}

std::string ZBHotlistEntry(std::string_view address, std::string_view title, std::time_t when)
{
    char date[64] = "";
    std::tm parts{};
    if (localtime_r(&when, &parts))
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &parts);
    return hotlistAddress(address) + " " + date + "\n" + oneLine(title) + "\n";
}

std::string ZBHotlistAsHTML(std::string_view hotlist)
{
    PageWriter page;
    page.markup("<head>\n<title>")
        .text(_("Converted Mosaic Hotlist"))
        .markup("</title>\n</head>\n")
        .text(_("     This file is an HTML representation of the X Mosaic hotlist file.\n"
                "     Outdated or invalid links may be removed by using the\n"
                "     remove bookmark command, it is usually the 'R' key but may have\n"
                "     been remapped by you or your system administrator."))
        .markup("\n\n<p>\n<ol>\n");
    std::vector<std::string_view> lines = splitLines(hotlist);
    for (size_t i = 2; i < lines.size(); ++i) {
        std::string_view line = withoutLineEnd(lines[i]);
        if (line.empty())
            continue;
        std::string_view title = i + 1 < lines.size() ? withoutLineEnd(lines[i + 1]) : "";
        page.markup("<LI><a href=\"").address(line.substr(0, line.find(' '))).markup("\">");
        page.attribute(oneLine(title)).markup("</a>\n");
        ++i;
    }
    return page.take();
}

std::string ZBBookmarkTitle(std::string_view title, bool ncr)
{
    std::string flat = oneLine(title);
    PageWriter escaped;
    escaped.attribute(flat);
    bool eightBit = false;
    for (char c : flat)
        eightBit = eightBit || byteOf(c) >= 0x80;
    if (!ncr || !eightBit || UCCharsetKind(setting::character_set) == UCK_CJK)
        return escaped.take();
    std::vector<char32_t> points = codePoints(escaped.page());
    std::string out = asciiComment(points);
    for (char32_t u : points) {
        if (u < 0x80)
            out += static_cast<char>(u);
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(u)) + ";";
    }
    return out;
}

ZBBookmarkRemoval ZBRemoveBookmarkFromText(std::string &text, int number, std::string_view address, bool hotlist,
                                           std::string_view base)
{
    if (number < 0)
        return ZBBookmarkRemoval::NoSuchLink;
    return hotlist ? removeFromHotlist(text, number, address) : removeFromHTML(text, number, address, base);
}
