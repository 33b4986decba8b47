// The numbered list of references that follows a dumped or printed document: one pass over the anchors, then the
// hidden links.
#include "application/features/linklists/LinkLists.h"

#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "application/features/linklists/LinkDestinations.h"
#include "application/html/ImageMaps.h"
#include "base/Ascii.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"
#include "library/address/HTAnchor.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

/// The byte of an escape "%XX" at `at`, or -1 when none begins there.
int escapedByte(std::string_view text, size_t at)
{
    if (at + 2 >= text.size() || text[at] != '%')
        return -1;
    int high = hexValue(byteOf(text[at + 1])), low = hexValue(byteOf(text[at + 2]));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

/// The Unicode format characters (category Cf), as ranges: the bidirectional controls among them would show an
/// address out of order, and the others are invisible.
constexpr std::pair<char32_t, char32_t> formatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool isFormatCharacter(char32_t u)
{
    return std::any_of(std::begin(formatCharacters), std::end(formatCharacters),
                       [u](auto range) { return u >= range.first && u <= range.second; });
}

/// Whether a decoded character may stand in a reference as it is: no C0 or C1 control, no DEL, no format character.
bool printable(char32_t u)
{
    return u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0) && (u < 0xAD || !isFormatCharacter(u));
}

bool displayIsUtf8()
{
    int display = setting::character_set;
    return display >= 0 && display < UCCharsetCount() && UCInfo(display).kind == UCK_UTF8;
}

} // namespace

std::string ZBReferenceText(std::string_view address, bool utf8)
{
    std::string out;
    ZBAppendReferenceText(out, address, utf8);
    return out;
}

void ZBAppendReferenceText(std::string &out, std::string_view address, bool utf8)
{
    size_t i = utf8 ? address.find('%') : std::string_view::npos;
    // Up to the first escape the address is copied as it stands: most have none.
    out.append(address.substr(0, i));
    while (i < address.size()) {
        // A run of escapes is decoded as a whole, so that the bytes of one character may be escaped one by one.
        std::string bytes;
        size_t end = i;
        for (int byte; (byte = escapedByte(address, end)) >= 0; end += 3)
            bytes += static_cast<char>(byte);
        if (bytes.empty()) {
            // Up to the next escape the address is copied as it stands.
            size_t next = address.find('%', i + 1);
            size_t stop = next == std::string_view::npos ? address.size() : next;
            out.append(address, i, stop - i);
            i = stop;
            continue;
        }
        for (size_t k = 0; k < bytes.size();) {
            Utf8Char c = utf8Next(bytes, k);
            if (c.valid && printable(c.value))
                out.append(bytes, k, c.length);
            else
                for (size_t j = 0; j < c.length; ++j)
                    out += HTSprintf("%%%02X", static_cast<unsigned char>(bytes[k + j]));
            k += c.length;
        }
        i = end;
    }
}

namespace {

struct ReferenceWriter {
    std::FILE *file;
    bool titles;
    /// The document whose links are written.
    const HText *text;
    bool numbered = setting::keypad_mode == 1 || setting::keypad_mode == 2;
    bool fields = setting::keypad_mode == 2 || setting::keypad_mode == 3;
    bool utf8 = displayIsUtf8();
    /// The entry numbers written so far, one flag for each: a page may number tens of thousands.
    std::vector<bool> written;
    int last_number = 0;

    /// Entries not written yet: they go out a block at a time, not one call for each.
    std::string pending;
    /// The address of the link being written, which keeps its room from one link to the next.
    std::string address;
    static constexpr size_t block = 4096;

    ReferenceWriter(std::FILE *file, bool titles, const HText *text) : file(file), titles(titles), text(text)
    {
        pending.reserve(block);
    }

    /// Writes what is pending; before anything is written to the file directly.
    void flush()
    {
        std::fwrite(pending.data(), 1, pending.size(), file);
        pending.clear();
    }

    /// Ends an entry, and writes the block once it is nearly full.
    void endEntry()
    {
        pending += '\n';
        if (pending.size() >= block - 512)
            flush();
    }

    /// Starts an entry with its number, right-aligned in four columns ("%4d. "): a page may list tens of thousands.
    void startNumbered(int number)
    {
        char digits[16];
        size_t length = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
        pending.append(length < 4 ? 4 - length : 0, ' ').append(digits, length).append(". ");
    }

    /// Whether no entry with this number has been written; marks it written.
    bool firstEntry(int number)
    {
        auto slot = static_cast<size_t>(std::max(number, 0));
        if (slot >= written.size())
            written.resize(std::max(slot + 1, 2 * written.size()));
        if (written[slot])
            return false;
        written[slot] = true;
        return true;
    }

    void link(TextAnchor &a)
    {
        // A link without a number is a hidden one, which the list of hidden links names.
        if (a.number <= 0 || !ZBHasLinkDestination(text, a))
            return;
        if (numbered) {
            int number = HText_displayNumber(&a);
            if (!firstEntry(number))
                return;
            last_number = std::max(last_number, number);
            startNumbered(number);
        }
        if (titles) {
            HTAnchor *dest = ZBLinkDestination(text, a);
            if (std::string_view title = HTAnchor_title(HTAnchor_parent(dest)); !title.empty()) {
                flush();
                HTFprintf(file, "%s%s\n", ZBIsFragmentDestination(dest) ? "in " : "", title);
                return;
            }
        }
        // The address goes straight into the entry; one with escapes to decode is written again from a copy.
        size_t start = pending.size();
        if (const char *plain = a.plainAddress())
            HTAnchor_appendPlainLinkShortAddress(pending, plain);
        else
            HTAnchor_appendLinkShortAddress(pending, *a.madeChild());
        if (utf8 && pending.find('%', start) != std::string::npos) {
            address.assign(pending, start);
            pending.resize(start);
            ZBAppendReferenceText(pending, address, utf8);
        }
        endEntry();
    }

    void field(const TextAnchor &a)
    {
        if (!fields || !a.field())
            return;
        last_number = std::max(last_number, a.number);
        flush();
        HTFprintf(file, "%4d. form field = %s\n", a.number, HText_fieldTypeName(a.field()->type));
    }

    void hidden(const HText &text, bool after_visible)
    {
        HTFprintf(file, "%s   %s\n", after_visible ? "\n" : "", _("Hidden links:"));
        for (const std::string &link : text.hidden_links) {
            if (link.empty())
                continue;
            if (numbered)
                startNumbered(++last_number);
            ZBAppendReferenceText(pending, link, utf8);
            endEntry();
        }
        flush();
    }
};

} // namespace

void ZBWriteReferences(std::FILE *file, bool titles)
{
    HText *text = ZBCurrentText();
    if (!text || !file)
        return;
    bool visible = HText_lastAnchorNumber(text) > 0;
    bool hiddenWanted = setting::hiddenlinks != HIDDENLINKS_IGNORE && !text->hidden_links.empty();
    if (!visible && !(setting::hiddenlinks == HIDDENLINKS_SEPARATE && hiddenWanted)) {
        ZBPrintImageMaps(file, ZBCurrentAnchor());
        return;
    }
    if (setting::keypad_mode >= 1 && setting::keypad_mode <= 3)
        HTFprintf(file, "\n%s\n\n", _("References"));
    if (hiddenWanted)
        HTFprintf(file, "   %s\n", _("Visible links:"));
    ReferenceWriter out{file, titles, text};
    for (TextAnchor *a = text->first_anchor; a; a = a->next) {
        if (a->link_type == INPUT_ANCHOR)
            out.field(*a);
        else
            out.link(*a);
    }
    out.flush();
    if (hiddenWanted)
        out.hidden(*text, visible);
    ZBPrintImageMaps(file, ZBCurrentAnchor());
}
