/// The one-line editor behind every prompt and text field: a record that the caller keeps, the actions that change
/// its text and cursor (characters and words, UTF-8 and double-byte characters whole, an emacs-like mark and a kill
/// buffer), and the layout of the field with sideways panning and scroll arrows. Editing is pure; drawing is
/// `ZBRefreshEdit`.
#pragma once

#include "application/terminal/KeyCodes.h"

#include <string>
#include <string_view>
#include <vector>

struct ZBEditLine {
    /// Screen position of the field's first cell; -1 without a window.
    int column = -1;
    int row = -1;
    /// Display width in columns.
    int width = 0;
    std::string buffer;
    /// The room the text may take, in bytes (the maximum length, or the text's length plus one when unlimited).
    int size = 0;
    /// The maximum text length; 0 or negative: no limit. Only a limit: nothing is reserved for it.
    int maxlen = 0;
    char pad = ' ';
    /// The text is drawn as stars, and stays out of traces.
    bool hidden = false;
    bool dirty = true;
    /// Scroll arrows are drawn when the text is panned sideways.
    bool arrows = false;
    /// Byte offsets of the first character shown and of the cursor.
    int pan = 0;
    int cursor = 0;
    /// Columns kept between the cursor and either edge while panning.
    int margin = 0;
    /// -1 no mark; 0 or more an active mark there; ~p an inactive mark remembered at p.
    int mark = -1;
    /// The screen column where each byte of the shown part was drawn.
    std::vector<int> columnMap;

    int length() const { return static_cast<int>(buffer.size()); }
};

/// Sets the record up on `text` (cut to the room) for a field `width` columns wide.
void ZBSetupEdit(ZBEditLine &edit, std::string_view text, int maxlen, int width, bool hidden = false);
void ZBFinishEdit(ZBEditLine &edit);
/// Makes room for a text of `length` bytes unless the maximum length forbids it.
void ExtendEditor(ZBEditLine &edit, int length);
/// Inserts what fits of `bytes` at the cursor, whole characters only; with `show_limit` a full field says so.
/// Whether anything was inserted.
bool ZBEditInsert(ZBEditLine &edit, std::string_view bytes, bool show_limit);
/// Performs one action: 0 when done, the key itself for actions that belong to the caller, minus the key when
/// FORW_RL or BACK_LL find nothing to move over.
int ZBDoEditAction(ZBEditLine &edit, ZBKey key, int action, bool show_limit);
/// Replaces the text by the bytes of `text` that the current edit-key map inserts.
void ZBEditSetText(ZBEditLine &edit, std::string_view text);
/// The kill buffer that all records share.
std::string &ZBEditKillBuffer();

/// Where the field's text lies on the screen.
struct ZBEditLayout {
    int pan;         ///< byte offset of the first character shown
    bool leftArrow;  ///< an arrow in the first column
    int shownBytes;  ///< bytes shown from `pan`
    bool rightArrow; ///< an arrow after the shown text
};
/// The panning and fit of the field as it stands (pure).
ZBEditLayout ZBEditLayoutOf(const ZBEditLine &edit);

/// Draws the field and puts the cursor on it.
void ZBRefreshEdit(ZBEditLine &edit);
void ZBRefreshEditIfDirty(ZBEditLine &edit);
