// The paragraph style of each element and of the list, heading and division variants, taken from the default sheet.
#include "application/html/HTMLHandler.h"

#include "library/markup/HTStyle.h"

namespace {

struct SlotStyle {
    int slot;
    const char *name;
};

constexpr SlotStyle slotStyles[] = {
    {HTML_ADDRESS, "Address"},
    {HTML_BANNER, "Banner"},
    {HTML_BLOCKQUOTE, "Blockquote"},
    {HTML_BQ, "Bq"},
    {HTML_DIR, "Menu"},
    {HTML_MENU, "Menu"},
    {HTML_DL, "Glossary"},
    {HTML_DLC, "GlossaryCompact"},
    {HTML_FN, "Footnote"},
    {HTML_H1, "Heading1"},
    {HTML_H2, "Heading2"},
    {HTML_H3, "Heading3"},
    {HTML_H4, "Heading4"},
    {HTML_H5, "Heading5"},
    {HTML_H6, "Heading6"},
    {HTML_LISTING, "Listing"},
    {HTML_NOTE, "Note"},
    {HTML_OL, "List"},
    {HTML_UL, "List"},
    {HTML_PLAINTEXT, "Example"},
    {HTML_XMP, "Example"},
    {HTML_PRE, "Preformatted"},
    {HTML_HCENTER, "HeadingCenter"},
    {HTML_HLEFT, "HeadingLeft"},
    {HTML_HRIGHT, "HeadingRight"},
    {HTML_DCENTER, "DivCenter"},
    {HTML_DLEFT, "DivLeft"},
    {HTML_DRIGHT, "DivRight"},
};

/// The numbered variants 1 to 6 of a family start at `slot`.
struct Family {
    int slot;
    const char *prefix;
};

constexpr Family families[] = {
    {HTML_LIST1, "List"},
    {HTML_MENU1, "Menu"},
    {HTML_GLOSSARY1, "Glossary"},
    {HTML_GLOSSARY1_COMPACT, "GlossaryCompact"},
};

/// The styles of the sheet in use, by element or style slot, and the style with which the stack starts.
struct ElementStylesState {
    std::array<const HTStyle *, HTML_STYLE_SLOTS> styles{};
    const HTStyle *defaultStyle = nullptr;
};

ElementStylesState state;

} // namespace

void HTML_setup_styles()
{
    const HTStyleTable *table = nullptr;
    HTStyleSheet *sheet = HTML_default_stylesheet(table);
    state.styles.fill(nullptr);
    for (const SlotStyle &entry : slotStyles)
        state.styles[entry.slot] = HTStyleNamed(sheet, entry.name);
    for (const Family &family : families)
        for (int level = 1; level <= 6; ++level)
            state.styles[family.slot + level - 1] =
                HTStyleNamed(sheet, std::string(family.prefix) + std::to_string(level));
    state.defaultStyle = HTStyleNamed(sheet, "Normal");
}

const HTStyle *HTML_element_style(int slot)
{
    if (slot < 0 || slot >= HTML_STYLE_SLOTS)
        return nullptr;
    if (!state.styles[slot])
        HTML_setup_styles();
    return state.styles[slot];
}

const HTStyle *HTML_default_style()
{
    if (!state.defaultStyle)
        HTML_setup_styles();
    return state.defaultStyle;
}
