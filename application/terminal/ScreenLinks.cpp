// The text pieces of the screen-link records.
#include "application/terminal/ScreenLinks.h"

#include "application/terminal/Settings.h"
#include "base/ZBStrings.h"

int ZBLinkScreenRow(const ScreenLink &link) { return link.row - (setting::no_title ? 1 : 0); }

// Covers `from` up to but not including `to`, clamped to the table. The texts belong to the
// document, so only the pointers are dropped.
void ZBClearLinkTexts(ZBScreenLinks &links, int from, int to)
{
    for (int n = std::max(from, 0); n < std::min(to, MAXLINKS); ++n) {
        ScreenLink &link = links.screen_links[n];
        link.first_piece = nullptr;
        link.piece_count = 0;
        link.extra_pieces.clear();
        link.address.reset();
    }
}

// Starts the link's text afresh and drops pieces left by an earlier link in this record; a null
// text leaves it with no pieces.
void ZBSetLinkText(ZBScreenLinks &links, int n, const char *text)
{
    if (n < 0 || n >= MAXLINKS)
        return;
    ScreenLink &link = links.screen_links[n];
    link.first_piece = text;
    link.piece_count = text ? 1 : 0;
    link.extra_pieces.clear();
}

// Needs a first piece set by ZBSetLinkText: without one the count becomes 1, and piece 0 is then
// read from `first_piece`, not from the text added here.
void ZBAddLinkText(ZBScreenLinks &links, int n, const char *text, int column)
{
    if (n < 0 || n >= MAXLINKS)
        return;
    ScreenLink &link = links.screen_links[n];
    link.extra_pieces.push_back({text, static_cast<short>(column)});
    ++link.piece_count;
}

const char *ZBLinkTextPiece(const ZBScreenLinks &links, int n, int k)
{
    if (n < 0 || n >= MAXLINKS || k < 0 || k >= links.screen_links[n].piece_count)
        return nullptr;
    // Piece 0 lies in the link itself and piece k in `extra_pieces[k - 1]`, so `piece_count` must
    // stay one above the size of that vector.
    return k == 0 ? links.screen_links[n].first_piece
                  : links.screen_links[n].extra_pieces[static_cast<size_t>(k - 1)].text;
}

int ZBLinkTextColumn(const ZBScreenLinks &links, int n, int k)
{
    if (n < 0 || n >= MAXLINKS || k < 0 || k >= links.screen_links[n].piece_count)
        return -1;
    return k == 0 ? links.screen_links[n].column
                  : links.screen_links[n].extra_pieces[static_cast<size_t>(k - 1)].column;
}

int ZBUtf8ExtraBytes(bool utf8, std::string_view text)
{
    if (!utf8 || text.empty())
        return 0;
    unsigned char lead = byteOf(text[0]);
    int extra = 0;
    if (lead >= 0xC0 && lead <= 0xDF)
        extra = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        extra = 2;
    else if (lead >= 0xF0 && lead <= 0xF7)
        extra = 3;
    else if (lead >= 0xF8 && lead <= 0xFB)
        extra = 4;
    else if (lead >= 0xFC && lead <= 0xFD)
        extra = 5;
    // Only the length is checked, not the bytes that follow: lead byte 0xE2 gives 2 in a text of
    // three bytes and 0 in one of two.
    return static_cast<int>(text.size()) > extra ? extra : 0;
}
