// Option lists and text areas in the HTML stream. The text of each OPTION and of a TEXTAREA is collected while the
// element is open and handed to the text model when it ends.
#include "application/html/FormElements.h"

#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/ZBCharUtils.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTStyle.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int DEFAULT_TEXTAREA_COLUMNS = 60;
constexpr int DEFAULT_TEXTAREA_ROWS = 4;

// A single-choice list shown as one bracketed field. The answer depends on select_multiple, so it
// holds only from where ZBHandleSELECT sets that flag to where HTML_end_SELECT clears it.
bool popupList(const HTMLHandler &me) { return !me.form.select_multiple && setting::use_select_popups; }

void badHtml(HTMLHandler &me, std::string_view message)
{
    if (me.badHtmlWanted())
        me.badHtmlMessage(message);
}

// nullopt stands for an OPTION that gave no value. The view borrows from LastOptionValue and must
// be used before that string is set or reset.
std::optional<std::string_view> lastOptionValue(const HTMLHandler &me)
{
    if (!me.form.LastOptionValue)
        return std::nullopt;
    return me.form.LastOptionValue.view();
}

/// Hands the collected text of the OPTION before this one to the text model.
std::optional<std::string> finishOption(HTMLHandler &me, int order)
{
    // Has to run before option, LastOptionValue and LastOptionChecked are overwritten for the next
    // OPTION or cleared at the end of the SELECT, since they still describe the option being
    // finished.
    std::string option(me.form.option.view());
    return HText_setLastOptionValue(me.text, option, lastOptionValue(me), order, me.form.LastOptionChecked, me.UCZBhndl,
                                    me.tag_charset);
}

/// A number of columns or rows from an attribute that begins with a digit.
std::optional<int> countOf(std::optional<std::string_view> value)
{
    // An absent or empty value, "-5" and " 5" all leave the caller to its default, while "0" is
    // accepted.
    if (!value || value->empty() || !isAsciiDigit((*value)[0]))
        return std::nullopt;
    return leadingInt(*value);
}

// A width from COLS is only capped to the screen. Without one, the width is what the indents
// leave: with ZBcols() at 80, no scrollbar and indents of 6, screen is 81 and the result is 81 - 6
// - 1 = 74.
int textareaColumns(const HTMLHandler &me, std::optional<std::string_view> cols)
{
    int screen = ZBcols() + (ZBShowScrollbar ? 0 : 1);
    int columns = 0;
    if (auto given = countOf(cols)) {
        columns = *given;
    } else {
        const HTStyle *style = me.new_style ? me.new_style : me.topStyle();
        int indents = style ? style->left_indent + style->right_indent : 0;
        columns = screen - indents - 1;
        if (setting::ZBDumpMode)
            columns = std::min(columns, DEFAULT_TEXTAREA_COLUMNS);
        // With indents of 6 the second test is columns * 6 - 6 >= 1015: 170 gives 1014 and stays,
        // 171 gives 1020 and falls back to 60. Widths below 2, negative ones from deep indents
        // included, fall back too.
        if (columns < 2 || columns * 6 - 6 >= 1021 - indents)
            columns = DEFAULT_TEXTAREA_COLUMNS;
    }
    // Also catches the default of 60 on a screen narrower than that.
    if (columns > screen - 1) {
        ZB_TRACE("Limited me->textarea_cols to %d, was %d\n", screen - 1, columns);
        columns = screen - 1;
    }
    return columns;
}

/// The lines of a text area's content: trailing line ends dropped, then leading ones; a CR inside a line is a blank
/// and one at its end is dropped.
std::vector<std::string> textareaLines(std::string_view text)
{
    // Trailing ends go first, so any text left ends in something other than CR or LF, and the loop
    // over leading ones must stop there. "\na\r\nb\rc\r\n" becomes "a" and "b c"; text made of
    // line ends alone gives no lines.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty())
        while (!text.empty() && text.front() == '\n')
            text.remove_prefix(1);
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    while (true) {
        Split split = splitAt(text, '\n');
        std::string line(split.before);
        // The CR of a CR LF pair goes before the replace below, which would otherwise turn it into
        // a trailing blank.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::replace(line.begin(), line.end(), '\r', ' ');
        lines.push_back(std::move(line));
        if (!split.found)
            break;
        text = split.after;
    }
    return lines;
}

} // namespace

// SELECT and OPTION

int HTML_start_SELECT(HTMLHandler &me, const ElementArgs &args, int &)
{
    if (me.form.inSELECT) {
        badHtml(me, "Bad HTML: SELECT start tag in SELECT element.  Faking SELECT end tag. *****\n");
        me.internalEnd(HTML_SELECT);
    }
    ZBHandleSELECT(me, args);
    return 0;
}

void ZBHandleSELECT(HTMLHandler &me, const ElementArgs &args)
{
    FormState &f = me.form;
    f.select_disabled = false;
    if (f.inTEXTAREA)
        badHtml(me, "Bad HTML: Missing TEXTAREA end tag\n");
    f.inSELECT = true;
    std::string name;
    if (auto given = args.nonEmpty(HTML_SELECT_NAME))
        name = contains(*given, '&') ? HTML_expanded(*given, me.tag_charset) : std::string(*given);
    f.select_disabled = args.has(HTML_SELECT_DISABLED);
    f.select_multiple = args.has(HTML_SELECT_MULTIPLE);
    if (auto size = args.nonEmpty(HTML_SELECT_SIZE))
        ZB_TRACE("ZBHandleSELECT: Ignoring SIZE=\"%s\" for SELECT.\n", *size);
    // A multiple list under popups keeps bold and underline; other lists are drawn without them.
    // resume_bold makes HTML_end_SELECT put bold back; underline needs no such note, since
    // underline_level is looked at there instead.
    bool keeps_emphasis = f.select_multiple && setting::use_select_popups;
    if (me.in_bold_heading && !keeps_emphasis) {
        HTML_add_char(me, LY_BOLD_OFF);
        me.in_bold_heading = false;
        f.resume_bold = true;
    }
    if (me.in_underline && !keeps_emphasis) {
        HTML_add_char(me, LY_UNDERLINE_OFF);
        me.in_underline = false;
    }
    // Has to follow the assignment of select_multiple, which popupList() reads.
    if (popupList(me))
        HTML_place_field(me, 7, false);
    HTML_add_target_anchor(me, args, HTML_SELECT_ID);
    HText_beginSelect(name, me.tag_charset, f.select_multiple, "");
    // Tells HTML_start_OPTION that no earlier option waits to be finished and, if still set at the
    // end, tells HTML_end_SELECT that the list was empty.
    f.first_option = true;
}

int HTML_start_OPTION(HTMLHandler &me, const ElementArgs &args, int &)
{
    FormState &f = me.form;
    if (!f.inSELECT) {
        badHtml(me, "Bad HTML: OPTION tag not within SELECT tag\n");
        return 0;
    }
    // An option is finished by the next one or by the end of the SELECT. With three options, the
    // second and third tags finish the first two here, and HTML_end_SELECT finishes the last with
    // LAST_ORDER.
    if (!f.first_option)
        finishOption(me, MIDDLE_ORDER);
    bool popup = popupList(me);
    // A popup list has one field, made at its first option; any other list makes a field for each
    // option.
    bool make_field = !popup || f.first_option;
    if (popup) {
        if (f.first_option) {
            HTML_add_char(me, '[');
            me.in_word = true;
        }
    } else {
        me.ensureNewLine();
    }

    // Without popups, a single-choice list starts with its first option checked even if that
    // option lacks SELECTED.
    bool single_without_popups = !f.select_multiple && !setting::use_select_popups;
    bool checked = args.has(HTML_OPTION_SELECTED) || (f.first_option && single_without_popups);
    InputFieldData I;
    I.name_cs = -1;
    I.value_cs = setting::character_set;
    I.type = "OPTION";
    I.checked = checked;
    std::optional<std::string> value;
    if (auto given = args.get(HTML_OPTION_VALUE)) {
        std::string text(*given);
        ZBUCTranslateWithEntities(text, me.tag_charset, me.tag_charset, false, false, true, UCStringType::Text);
        value = text;
        I.value = text;
        I.value_cs = me.tag_charset;
    }
    I.disabled = f.select_disabled;
    if (auto id = args.nonEmpty(HTML_OPTION_ID))
        HTML_add_named_anchor(me, *id);

    if (make_field && me.text) {
        HText_beginInput(me.text, me.in_underline, I);
        if (f.select_multiple || !setting::use_select_popups) {
            HText_addString(me.text, f.select_multiple ? "[_] " : "(_) ");
            me.rememberSpace();
            me.in_word = false;
        }
    }
    f.option.clear();
    f.LastOptionChecked = checked;
    f.first_option = false;
    if (value)
        HTSACopy(f.LastOptionValue, *value);
    else
        f.LastOptionValue.reset();

    // The number opens the option's collected text. Underscores fill it to five characters, so 7
    // gives "(7)__" and 123 gives "(123)"; 1234 gives "(1234)", which is longer and is not cut.
    if (popup && (setting::keypad_mode == 2 || setting::keypad_mode == 3)) {
        int number = HText_getOptionNum(me.text);
        if (number > 0 && number <= 99999) {
            std::string label = HTSprintf("(%d)", number);
            label.resize(std::max<size_t>(label.size(), 5), '_');
            f.option.append(label);
        }
    }
    return 0;
}

int HTML_end_SELECT(HTMLHandler &me, int, HeapString *)
{
    FormState &f = me.form;
    if (!f.inSELECT) {
        badHtml(me, "Bad HTML: Unmatched SELECT end tag *****\n");
        return 0;
    }
    if (!f.inFORM)
        badHtml(me, "Bad HTML: SELECT end tag not within FORM element *****\n");
    // Taken before select_multiple is cleared further down; asked later, a multiple list could
    // pass for a popup.
    bool popup = popupList(me);
    f.inSELECT = false;
    f.select_disabled = false;
    bool any_option = !f.first_option;
    std::optional<std::string> shown;
    // Must come before LastOptionValue is reset, because finishOption() still passes it on.
    if (any_option)
        shown = finishOption(me, LAST_ORDER);
    f.LastOptionValue.reset();
    f.LastOptionChecked = false;

    if (popup && me.text) {
        std::string text = shown.value_or("");
        std::replace(text.begin(), text.end(), ' ', static_cast<char>(LY_NBSP));
        HTML_write_field_text(me, text);
        // HTML_start_OPTION wrote the '[' at the first option, so a list without options gets no
        // ']' either.
        if (any_option) {
            HText_addChar(me.text, ']');
            HText_appendFieldNumber(me.text);
            HText_rememberLastChar(me.text, ']');
            me.in_word = true;
        }
    } else if (!popup) {
        me.ensureNewLine();
    }
    f.option.clear();
    f.select_multiple = false;
    if (me.underline_level > 0) {
        HTML_add_char(me, LY_UNDERLINE_ON);
        me.in_underline = true;
    }
    if (f.resume_bold) {
        HTML_add_char(me, LY_BOLD_ON);
        me.in_bold_heading = true;
        f.resume_bold = false;
    }
    return 0;
}

// TEXTAREA

int HTML_start_TEXTAREA(HTMLHandler &me, const ElementArgs &args, int &)
{
    FormState &f = me.form;
    f.inTEXTAREA = true;
    f.textarea.clear();
    if (auto name = args.get(HTML_TEXTAREA_NAME)) {
        HTSACopy(f.textarea_name, contains(*name, '&') ? HTML_expanded(*name, me.tag_charset) : std::string(*name));
        f.textarea_name_cs = me.tag_charset;
    } else {
        HTSACopy(f.textarea_name, "");
    }
    // An attribute without a value is recorded as "UNKNOWN"; an absent one leaves the string
    // unset, and HTML_end_TEXTAREA then does not fill accept_cp.
    if (args.has(HTML_TEXTAREA_ACCEPT_CHARSET)) {
        auto given = args.get(HTML_TEXTAREA_ACCEPT_CHARSET);
        HTSACopy(f.textarea_accept_cs, given ? HTML_expanded(*given, me.tag_charset) : std::string("UNKNOWN"));
    } else {
        f.textarea_accept_cs.reset();
    }
    f.textarea_cols = textareaColumns(me, args.get(HTML_TEXTAREA_COLS));
    f.textarea_rows = countOf(args.get(HTML_TEXTAREA_ROWS)).value_or(DEFAULT_TEXTAREA_ROWS);
    // With 24 screen lines, ROWS of 500 becomes 72. Content longer than that still gets a field
    // for each of its lines.
    if (f.textarea_rows > 3 * ZBlines()) {
        ZB_TRACE("Limited me->textarea_rows to %d, was %d\n", 3 * ZBlines(), f.textarea_rows);
        f.textarea_rows = 3 * ZBlines();
    }
    f.textarea_readonly = args.has(HTML_TEXTAREA_READONLY);
    f.textarea_disabled = args.has(HTML_TEXTAREA_DISABLED);
    f.textarea_id.reset();
    if (auto id = args.nonEmpty(HTML_TEXTAREA_ID)) {
        std::string name = HTML_expanded(*id, me.tag_charset);
        if (!name.empty() && me.text) {
            HTML_add_named_anchor(me, name);
            HTSACopy(f.textarea_id, name);
        }
    }
    return 0;
}

int HTML_end_TEXTAREA(HTMLHandler &me, int, HeapString *)
{
    FormState &f = me.form;
    if (!f.inTEXTAREA) {
        badHtml(me, "Bad HTML: Unmatched TEXTAREA end tag\n");
        return 0;
    }
    f.inTEXTAREA = false;
    me.applyPendingStyle();
    HTML_blank(me);
    HTML_add_char(me, '\r');

    // The tokenizer expands references in the content unless it passes the content literally; either way the text
    // is translated once.
    int model = HTML_dtd.tags[HTML_TEXTAREA].contents;
    // Expanding twice would damage text that spells out a reference: "&amp;lt;" would end as "<"
    // and not as "&lt;".
    bool literal = model == CONTENT_LITERAL || model == CONTENT_CDATA || model == CONTENT_SCRIPT;
    std::string content(f.textarea.view());
    UCTranslateFlags flags{.use_entities = literal, .plain_space = true};
    ZBUCFullyTranslateString(content, me.UCZBhndl, setting::character_set, flags);

    InputFieldData record;
    record.value_cs = setting::character_set;
    record.type = "textarea";
    record.size = std::to_string(f.textarea_cols);
    record.name = std::string(f.textarea_name.view());
    record.name_cs = f.textarea_name_cs;
    if (f.textarea_accept_cs)
        record.accept_cp = std::string(f.textarea_accept_cs.view());
    record.disabled = f.textarea_disabled;
    record.readonly = f.textarea_readonly;

    std::vector<std::string> lines = textareaLines(content);
    // One field per line or row, whichever is more: ROWS of 4 gives four fields for one line of
    // content, three of them empty, and six for six lines. The inner max keeps a negative count
    // from turning into a huge size_t.
    size_t total = std::max(lines.size(), static_cast<size_t>(std::max(f.textarea_rows, 0)));
    for (size_t i = 0; i < total && me.text; ++i) {
        InputFieldData line = record;
        line.textarea_start = i == 0;
        if (i < lines.size())
            line.value = lines[i];
        int n = HText_beginInput(me.text, me.in_underline, line);
        // Lines beyond ROWS are drawn at the full width of the area, whatever HText_beginInput
        // returned.
        if (static_cast<int>(i) >= f.textarea_rows)
            n = f.textarea_cols;
        if (n > 0)
            HText_addString(me.text, std::string(static_cast<size_t>(n), '_'));
        HText_addChar(me.text, '\r');
    }

    // Runs even when me.text is null, so nothing of this area reaches the next one. The -1 matters
    // for an area without NAME, which does not set textarea_name_cs itself.
    f.textarea.clear();
    f.textarea_name.reset();
    f.textarea_id.reset();
    f.textarea_accept_cs.reset();
    f.textarea_name_cs = -1;
    return 0;
}
