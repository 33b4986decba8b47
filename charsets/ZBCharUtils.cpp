#include "charsets/ZBCharUtils.h"

#include "base/Ascii.h"
#include "base/Printf.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"

namespace {

/// The escape for a byte, or nullptr. `quotes` escapes '"' too; `markup` '<' and '>'.
const char *escapeFor(char c, bool markup, bool quotes)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return markup ? "&lt;" : nullptr;
    case '>': return markup ? "&gt;" : nullptr;
    case '"': return quotes ? "&quot;" : nullptr;
    default: return nullptr;
    }
}

std::string escaped(std::string_view text, bool markup, bool quotes)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text)
        if (const char *escape = escapeFor(c, markup, quotes))
            out += escape;
        else
            out += c;
    return out;
}

bool needsEscape(std::string_view text, bool markup, bool quotes)
{
    for (char c : text)
        if (escapeFor(c, markup, quotes))
            return true;
    return false;
}

bool isTrimmed(unsigned char c, bool escToo) { return c >= 1 && c <= 32 && (escToo || c != 0x1B); }

} // namespace

std::string ZBEntified(std::string_view text, bool all) { return escaped(text, all, false); }

std::string ZBAttributeEscaped(std::string_view text) { return escaped(text, true, true); }

void ZBEntify(HeapString &text, bool all)
{
    if (needsEscape(text.view(), all, false))
        HTSACopy(text, escaped(text.view(), all, false));
}

void ZBEntify(std::string &text, bool all)
{
    if (needsEscape(text, all, false))
        text = escaped(text, all, false);
}

std::string_view ZBEntifyIfNeeded(std::string &buffer, std::string_view text)
{
    if (!needsEscape(text, true, false))
        return text;
    buffer = escaped(text, true, false);
    return buffer;
}

std::string_view ZBEntifyAmpIfNeeded(std::string &buffer, std::string_view text)
{
    if (!needsEscape(text, true, false))
        return text;
    buffer = escaped(text, false, false);
    return buffer;
}

std::string_view ZBTrimHead(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && isTrimmed(byteOf(text[start]), false))
        ++start;
    return text.substr(start);
}

std::string_view ZBTrimTail(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && isTrimmed(byteOf(text[end - 1]), true))
        --end;
    return text.substr(0, end);
}

void ZBTrimHead(std::string &text) { text.erase(0, text.size() - ZBTrimHead(std::string_view(text)).size()); }

void ZBTrimTail(std::string &text) { text.resize(ZBTrimTail(std::string_view(text)).size()); }

size_t ZBSkipComment(std::string_view text)
{
    if (!text.starts_with("<!--"))
        return 0;
    if (text.size() > 4 && text[4] == '>')
        return 4;
    size_t first = text.find('>', 4);
    if (first == std::string_view::npos)
        return 0;
    if (text.size() > 4 && text[4] == '-')
        return first;
    size_t at = 4;
    for (;;) {
        size_t close = text.find("--", at);
        if (close == std::string_view::npos)
            return first;
        at = close + 2;
        while (at < text.size() && isTrimmed(byteOf(text[at]), false))
            ++at;
        if (at < text.size() && text[at] == '>')
            return at;
        if (!text.substr(at).starts_with("--"))
            return first;
        at += 2;
    }
}

std::string ZBMetaCharsetLine(UCHandle handle)
{
    if (handle == UCNoCharset)
        handle = setting::character_set;
    if (handle < 0 || handle >= UCCharsetCount())
        return {};
    return HTSprintf("<META %s content=\"text/html;charset=%s\">\n", "http-equiv=\"content-type\"", UCMIMEName(handle));
}

void ZBWriteMetaCharsetToFile(std::FILE *file, UCHandle handle)
{
    if (!file)
        return;
    if (handle == UCNoCharset)
        handle = setting::character_set;
    if (handle < 0 || UCCharsetKind(handle) == UCK_SEVEN_BIT)
        return;
    if (!setting::assume_local_charset.empty() && handle == UCGetZBhndl_byMIME(setting::assume_local_charset))
        return;
    std::fputs(ZBMetaCharsetLine(handle).c_str(), file);
}
