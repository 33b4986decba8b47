/// Named colour styles. Everything drawn in colour or with video attributes goes through a style, looked up by name
/// ("em", "a", "status", "span.htmlsrc_tag", "p.intro") in a hash of fixed size whose slot numbers are what the text
/// model stores in its lines. Styles come from colour-style sheets (lines OBJECT:MONO:COLOR) or from a built-in set.
/// A name keeps its slot for the whole run, so reloading a sheet never changes the style of a line already built.
#pragma once

#include "library/host/Host.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Slots of the style hash.
constexpr int CSHASHSIZE = 9973;
/// Rows of the style-number table: 8 + element number for elements, then the fixed names below.
constexpr int ZB_STYLE_STATUS = 134;
constexpr int ZB_STYLE_ALINK = 135;
constexpr int ZB_STYLE_NORMAL = 136;
constexpr int ZB_STYLE_LABEL = 137;
constexpr int ZB_STYLE_VALUE = 138;
constexpr int ZB_STYLE_CANDY = 139;
constexpr int ZB_STYLE_WHEREIS = 140;
constexpr int ZB_STYLE_NONE = 141;
/// Directions of a style switch.
enum ZBStackDirection { ZBSTACK_OFF = 0, ZBSTACK_ON = 1, ZBSTACK_SET = 2 };
/// Saved attributes of the style stack.
constexpr int ZB_STYLE_STACK_MAX = 128;

struct ZBStyleSlot {
    std::string name;          ///< empty while the slot is free
    bool set = false;          ///< a sheet or the built-in set configured it
    int colour_attr = -1;      ///< attribute on a colour terminal, -1 for none
    int mono_attr = 0;         ///< attribute on a monochrome terminal
    int attr_without_pair = 0; ///< the colour field's attributes without the pair
};

// The slot of a style name: `ZBStyleHash` (library/host/Host.h).
int ZBStyleHash3(std::string_view a, std::string_view b, std::string_view c);
/// The slot, for reading; null outside the hash.
const ZBStyleSlot *ZBStyleSlotAt(int slot);
/// The same for the style sheet, which sets what slots are drawn with.
ZBStyleSlot *ZBStyleSlotForWrite(int slot);
/// Forgets what every slot is drawn with; the names keep their slots.
void ZBClearStyleSettings();
/// The slot of a name if it is configured, else -1.
int ZBConfiguredStyle(std::string_view name);
/// Statistics to the trace; and forgetting every name.
void ZBHashStatistics();
void ZBFreeStyleHash();
/// Caches the slots of the HTML element names; start-up.
void ZBCacheTagStyleHashes();
/// The cached slot of element `n`.
int ZBTagStyleHash(int element);

/// At the end of an element: cuts the class path at the last ";tag" and gives the slot of what followed the ';'.
int ZBTrimClassPathHash(std::string_view tag, std::string &class_path);
/// The same, searching from the end of the path for ';' and the tag's letters in any case; without a match the slot
/// of the whole path, which stays.
int ZBFastTrimClassPath(std::string_view tag, std::string &class_path);

// Remembered slots, -1 until a sheet or the built-in set names them.
struct ZBRememberedStyles {
    int edit_active_pad = -1, edit_active_arrow = -1, edit_active_marked = -1, edit_active = -1, edit_current = -1;
    int edit_prompt_pad = -1, edit_prompt_arrow = -1, edit_prompt_marked = -1, edit_prompt = -1;
    int forwbackw_arrow = -1, hot_paste = -1;
    int menu_frame = -1, menu_bg = -1, menu_n = -1, menu_entry = -1, menu_active = -1, menu_sb = -1;
    int whereis = -1, html = -1;
    int alink = -1, a = -1, status = -1, alert = -1, title = -1;
    int scroll_bar = -1, scroll_back = -1, scroll_arrow = -1, scroll_noarrow = -1;
};
/// The remembered slots, fixed until a sheet is read again or the colour mode changes.
const ZBRememberedStyles &ZBStyles();

// Switching.

/// Switches the main window to a style: ON saves the current attribute first, OFF restores the last saved one, SET
/// switches without saving. Style -1 does nothing.
void ZBSetWindowStyle(int style, int direction);
struct ZBWindow;
void curses_w_style(ZBWindow *window, int style, int direction);
/// Turns off "alink" (selected) or "a".
void ZBStopLinkStyle(bool selected);
/// Depth of the style stack; the page display resets it.
int ZBStyleStackDepth();
void ZBResetStyleStack();

// The cell cache: the style of each screen cell, so that a link can be drawn back in its own colours.

void ZBSetCellStyle(int row, int col, int style);
int ZBGetCellStyle(int row, int col);
bool ZBStyleCellValid(int row, int col);
void ZBClearStyleCache();
void ZBFreeCellStyles();

// Sheets.

/// The sheet in use (empty while none is chosen); and the sheets the options menu offers.
const std::string &ZBStyleFile();
struct ZBZssEntry {
    std::string name;
    std::string path;
};
const std::vector<ZBZssEntry> &ZBZssList();
/// The color_style key: adds a sheet (name or path), or with an empty value clears the list and turns styles off.
void add_to_zss_list(std::string_view name);
void clear_zss_list();
/// Chooses and reads the sheet at start-up from -zss (none: not given), ZORBEL_ZSS or the list; an empty name turns
/// styles off. Exits when the sheet is missing.
void init_color_styles(std::optional<std::string_view> option_value, std::string_view default_list);
/// Reads one sheet; 0, or -1 when the path is empty or unreadable.
int ZBReadStyleFile(std::string_view path);
void ZBLoadStyleSheet(std::string_view path);
/// Builds the style set from the lines read, or the built-in set.
void initialise_default_stylesheet();
void ZBResetStyles();
void ZBReloadStyles();
/// Rebuilds after a change of colour mode.
void update_color_style();
/// Parses one style line now (curses must be able to make pairs). Exits on a line without ':'.
void parse_style(std::string_view line);
/// Sheets are used at all (the options form may turn them off).
bool ZBUseColorStyles();
/// The options form's choice: no sheet, which turns sheets off, or the sheet at `path`, which is read at once. The
/// caller rebuilds the styles (`update_color_style`).
void ZBChooseStyleSheet(std::optional<std::string_view> path);
/// The colour attribute that the sheet gave a row of the style-number table (8 + element number, or a `ZB_STYLE_*`
/// name); -1 for none.
int ZBStyleNumberColourAttr(int number);
/// Attribute names joined by '+', and colour names, for traces.
std::string ZBAttrDescription(int attr);
