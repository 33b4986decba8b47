/*
 * Builds the style sheet in use from a table of constant rows, copying each row into a
 * heap-allocated style that can then be altered for one document. `HTML_default_stylesheet` drives
 * this: it brings the sheet to its full length, has `applyCompiled` overwrite each style, and
 * records the styles' addresses by number. The alignment and spacing setters go through `entryOf`,
 * which accepts a style only when that table holds its address, so they do nothing before the
 * first such call. The functions that find, add or remove styles work on whatever sheet they are
 * given and need it non-null.
 */
#include "library/markup/HTStyle.h"

#include "base/Trace.h"
#include "library/Settings.h"

#include <algorithm>

namespace {

/// What a compiled style holds; the rest of `HTStyle` is unset in every one.
struct CompiledStyle {
    const char *name;
    const char *tag;
    int font_flags;
    // In the list rows this is smaller than `left_indent`, which makes a hanging paragraph: List
    // has 3 and 7, so its first line starts 4 columns left of the others.
    int first_indent;
    int left_indent;
    int right_indent;
    HTAlignment alignment;
    bool tabs_every_8;
    // Feeds both `word_wrap` and `free_format`, so a compiled style cannot have one without the
    // other.
    bool wrap_and_free;
    int space_before;
    int space_after;
};

constexpr int headingFlag = 2; // carried by the headings, and read by no line builder (not HT_CAPITALS)
constexpr bool tabs = true;
constexpr bool prose = true;

// A row's position is its style number, so the rows must keep their order to match
// `HTStyleNumber`: Example is row 36 counting from 0, Heading1 row 41. With a row missing the
// table would still compile, its last entry all zeros with a null name.
constexpr CompiledStyle compiledStyles[HTML_STYLE_COUNT] = {
    {"Normal", "P", 0, 3, 3, 6, HT_LEFT, tabs, prose, 1, 0},
    {"DivCenter", "DCENTER", 0, 3, 3, 6, HT_CENTER, tabs, prose, 1, 0},
    {"DivLeft", "DLEFT", 0, 3, 3, 6, HT_LEFT, tabs, prose, 1, 0},
    {"DivRight", "DRIGHT", 0, 3, 3, 6, HT_RIGHT, tabs, prose, 1, 0},
    {"Banner", "BANNER", 0, 3, 3, 6, HT_LEFT, tabs, prose, 1, 0},
    {"Blockquote", "BLOCKQUOTE", 0, 5, 5, 7, HT_LEFT, tabs, prose, 1, 0},
    {"Bq", "BQ", 0, 5, 5, 7, HT_LEFT, tabs, prose, 1, 0},
    {"Footnote", "FN", 0, 5, 5, 7, HT_LEFT, tabs, prose, 1, 0},
    {"List", "UL", 0, 3, 7, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"List1", "UL", 0, 8, 12, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"List2", "UL", 0, 13, 17, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"List3", "UL", 0, 18, 22, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"List4", "UL", 0, 23, 27, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"List5", "UL", 0, 28, 32, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"List6", "UL", 0, 33, 37, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Menu", "MENU", 0, 3, 7, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Menu1", "MENU", 0, 8, 12, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Menu2", "MENU", 0, 13, 17, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Menu3", "MENU", 0, 18, 22, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Menu4", "MENU", 0, 23, 27, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Menu5", "MENU", 0, 28, 33, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Menu6", "MENU", 0, 33, 38, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Glossary", "DL", 0, 3, 10, 6, HT_LEFT, !tabs, prose, 1, 1},
    {"Glossary1", "DL", 0, 8, 16, 6, HT_LEFT, !tabs, prose, 1, 1},
    {"Glossary2", "DL", 0, 14, 22, 6, HT_LEFT, !tabs, prose, 1, 1},
    {"Glossary3", "DL", 0, 20, 28, 6, HT_LEFT, !tabs, prose, 1, 1},
    {"Glossary4", "DL", 0, 26, 34, 6, HT_LEFT, !tabs, prose, 1, 1},
    {"Glossary5", "DL", 0, 32, 40, 6, HT_LEFT, !tabs, prose, 1, 1},
    {"Glossary6", "DL", 0, 38, 46, 6, HT_LEFT, !tabs, prose, 1, 1},
    {"GlossaryCompact", "DLC", 0, 3, 10, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"GlossaryCompact1", "DLC", 0, 8, 15, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"GlossaryCompact2", "DLC", 0, 13, 20, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"GlossaryCompact3", "DLC", 0, 18, 25, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"GlossaryCompact4", "DLC", 0, 23, 30, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"GlossaryCompact5", "DLC", 0, 28, 35, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"GlossaryCompact6", "DLC", 0, 33, 40, 6, HT_LEFT, !tabs, prose, 0, 0},
    {"Example", "XMP", 0, 0, 0, 0, HT_LEFT, tabs, !prose, 0, 0},
    {"Preformatted", "PRE", 0, 0, 0, 0, HT_LEFT, tabs, !prose, 0, 0},
    {"Listing", "LISTING", 0, 0, 0, 0, HT_LEFT, tabs, !prose, 0, 0},
    {"Address", "ADDRESS", 0, 4, 4, 7, HT_LEFT, tabs, prose, 2, 0},
    {"Note", "NOTE", 0, 5, 5, 7, HT_LEFT, tabs, prose, 1, 0},
    {"Heading1", "H1", headingFlag, 0, 0, 0, HT_CENTER, !tabs, prose, 1, 1},
    {"Heading2", "H2", headingFlag, 0, 0, 0, HT_LEFT, !tabs, prose, 1, 1},
    {"Heading3", "H3", headingFlag, 2, 2, 0, HT_LEFT, !tabs, prose, 1, 0},
    {"Heading4", "H4", headingFlag, 4, 4, 0, HT_LEFT, !tabs, prose, 1, 0},
    {"Heading5", "H5", headingFlag, 6, 6, 0, HT_LEFT, !tabs, prose, 1, 0},
    {"Heading6", "H6", headingFlag, 8, 8, 0, HT_LEFT, !tabs, prose, 1, 0},
    {"HeadingCenter", "HCENTER", headingFlag, 0, 0, 3, HT_CENTER, tabs, prose, 1, 0},
    {"HeadingLeft", "HLEFT", headingFlag, 0, 0, 3, HT_LEFT, tabs, prose, 1, 0},
    {"HeadingRight", "HRIGHT", headingFlag, 0, 0, 3, HT_RIGHT, tabs, prose, 1, 0},
};

/// Overwrites every field of `style` with the compiled values of `number`.
void applyCompiled(HTStyle &style, int number)
{
    const CompiledStyle &compiled = compiledStyles[number];
    // Assigning a whole new `HTStyle` also resets the fields not listed, `name` and `tag`, so a
    // run-time name is dropped and `styleName()` falls back to `builtin_name`. The object keeps
    // its address, so pointers to it stay good. A change of `no_margins` reaches the styles only
    // when this runs again.
    style = HTStyle{
        .builtin_name = compiled.name,
        .style_number = number,
        .builtin_tag = compiled.tag,
        .font_flags = compiled.font_flags,
        .first_indent = setting::no_margins ? 0 : compiled.first_indent,
        .left_indent = setting::no_margins ? 0 : compiled.left_indent,
        .right_indent = setting::no_margins ? 0 : compiled.right_indent,
        .alignment = compiled.alignment,
        .tab_stops = compiled.tabs_every_8 ? HTStyle_tabsEvery8 : nullptr,
        .word_wrap = compiled.wrap_and_free,
        .free_format = compiled.wrap_and_free,
        .space_before = compiled.space_before,
        .space_after = compiled.space_after,
    };
}

/// The sheet in use and its styles by number.
struct StyleSheetState {
    /// Made at the first call, it lives as long as the program.
    HTStyleSheet *defaultSheet = nullptr;
    HTStyleTable styleTable{};
};

StyleSheetState state;

} // namespace

// The header's extern declaration gives this constexpr array external linkage. The final {0, 0} is
// the end mark, as no length is published.
constexpr HTTabStop HTStyle_tabsEvery8[] = {
    {0, 8},   {0, 16},  {0, 24},  {0, 32},  {0, 40},  {0, 48},  {0, 56},  {0, 64},
    {0, 72},  {0, 80},  {0, 88},  {0, 96},  {0, 104}, {0, 112}, {0, 120}, {0, 128},
    {0, 136}, {0, 144}, {0, 152}, {0, 160}, {0, 168}, {0, 176}, {0, 0},
};

std::string_view HTStyle::styleName() const
{
    if (name)
        return name.view();
    // A `string_view` must not be built from a null pointer, so a style with neither name gives an
    // empty one.
    return builtin_name ? builtin_name : "";
}

std::unique_ptr<HTStyle> HTStyleNew() { return std::make_unique<HTStyle>(); }

std::unique_ptr<HTStyle> HTStyleNewNamed(std::string_view name)
{
    auto style = HTStyleNew();
    HTSACopy(style->name, name);
    // Without this the number would be the default 0, which is that of Normal.
    style->style_number = -1;
    return style;
}

HTStyle *HTStyleNamed(HTStyleSheet *sheet, std::string_view name)
{
    for (auto &style : sheet->styles)
        if (style->styleName() == name)
            return style.get();
    ZB_TRACE("StyleSheet: No style named `%s'\n", name);
    return nullptr;
}

HTStyleSheet *HTStyleSheetAddStyle(HTStyleSheet *sheet, std::unique_ptr<HTStyle> style)
{
    sheet->styles.push_back(std::move(style));
    return sheet;
}

std::unique_ptr<HTStyle> HTStyleSheetRemoveStyle(HTStyleSheet *sheet, HTStyle *style)
{
    auto found = std::find_if(sheet->styles.begin(), sheet->styles.end(),
                              [style](const auto &each) { return each.get() == style; });
    if (found == sheet->styles.end())
        return nullptr;
    // Ownership is taken out first, since erasing destroys what the slot still holds.
    std::unique_ptr<HTStyle> removed = std::move(*found);
    sheet->styles.erase(found);
    return removed;
}

std::unique_ptr<HTStyleSheet> HTStyleSheetNew() { return std::make_unique<HTStyleSheet>(); }

HTStyleSheet *HTML_default_stylesheet(const HTStyleTable *&table)
{
    if (!state.defaultSheet) {
        state.defaultSheet = HTStyleSheetNew().release();
        state.defaultSheet->name = "default.style";
    }
    // The sheet holds the compiled styles and nothing else, whatever was added to it or taken from it since.
    std::vector<std::unique_ptr<HTStyle>> &styles = state.defaultSheet->styles;
    // Works both ways: surplus styles at the end are destroyed, and missing ones become null slots
    // that the loop below fills. If style 8 was removed from a full sheet, the former 9 to 49 sit
    // at 8 to 48, slot 49 gets a new style, and each shifted object takes on the values of its new
    // number.
    styles.resize(HTML_STYLE_COUNT);
    for (std::unique_ptr<HTStyle> &style : styles)
        if (!style)
            style = HTStyleNew();
    // Undoes what the last document changed, such as the alignment of a shared style.
    for (auto &style : state.defaultSheet->styles) {
        int number = static_cast<int>(&style - state.defaultSheet->styles.data());
        applyCompiled(*style, number);
        // Rewritten each time, because a removal may have moved another object to this number.
        state.styleTable[number] = style.get();
    }
    table = &state.styleTable;
    return state.defaultSheet;
}

namespace {

/// The sheet's own entry for `style`, null for one that is not in it.
HTStyle *entryOf(const HTStyle *style)
{
    int number = style ? style->style_number : -1;
    // The address test matters because the number alone proves nothing: `HTStyle_unstyled()` and a
    // style fresh from `HTStyleNew()` carry 0 like Normal, and without the test a change meant for
    // them would alter Normal. The range test comes first so that -1 never indexes the table.
    if (number < 0 || number >= HTML_STYLE_COUNT || state.styleTable[number] != style)
        return nullptr;
    return state.styleTable[number];
}

} // namespace

void HTStyle_setAlignment(const HTStyle *style, int alignment)
{
    if (HTStyle *entry = entryOf(style))
        entry->alignment = static_cast<int16_t>(alignment);
}

void HTStyle_setSpacing(const HTStyle *style, int space_before, int space_after)
{
    if (HTStyle *entry = entryOf(style)) {
        entry->space_before = space_before;
        entry->space_after = space_after;
    }
}

HTStyle *HTStyle_unstyled()
{
    // One object shared by all callers. `HTML_default_stylesheet` does not reset it, so a change
    // made through the returned pointer would last.
    static HTStyle unstyled{
        .builtin_name = "(Unstyled)",
        .builtin_tag = "",
        .alignment = HT_LEFT,
    };
    return &unstyled;
}
