// Forms in the HTML stream: FORM, INPUT, BUTTON, ISINDEX and the elements that only frame a form's fields. Each
// field is handed to the text model, which decides its width; what is written around it is decided here.
#include "application/html/FormElements.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/CellWidth.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "charsets/ZBCharUtils.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/markup/HTStyle.h"

#include <algorithm>

namespace {

// Cap that inputSize puts on SIZE before the text model sees it: "5000" is handed on as "1024".
constexpr int MAX_INPUT_SIZE = 1024;

// False when there is no type, so a field without TYPE matches no name and callers test for its
// absence themselves.
bool isType(std::optional<std::string_view> type, std::string_view name) { return type && equalsNoCase(*type, name); }

/// The field's value as the text model keeps it, which holds the default of a button without one.
std::string fieldValue(HTMLHandler &me)
{
    // Looks at the text's last anchor, not at a given field, so call it straight after
    // HText_beginInput, before another anchor is begun. The result is a copy, empty when there is
    // no text, no anchor or no field on it.
    TextAnchor *a = me.text ? me.text->last_anchor : nullptr;
    return a && a->field() ? std::string(a->field()->value.view()) : std::string();
}

/// An image submit button: a link to its image when images are links, and the default value of the button.
std::optional<std::string> imageButton(HTMLHandler &me, std::string_view src)
{
    if (HTML_linksForAllImages()) {
        std::string address(src);
        ZBLegitimizeHREF(me, address, true, true);
        // Without a result here, startINPUT leaves the value unset unless VALUE or ALT supplied
        // one, and the label is then read back from the text model.
        if (address.empty() || !me.text)
            return std::nullopt;
        // An anchor still open is ended first, so that the image link does not start inside it.
        HTML_end_open_anchor(me);
        HTChildAnchor *child = HTAnchor_findChildAndLink(me.node_anchor, "", address, nullptr);
        HText_beginAnchor(me.text, me.in_underline, child);
        HTML_bold_start(me);
        HTML_add_text(me, setting::verbose_images && HTML_src_names_file(src) ? HTML_basename_label(src)
                                                                              : std::string("[IMAGE]"));
        HTML_bold_end(me);
        HText_endAnchor(me.text, 0);
        // Stands between the image link just closed and the button that startINPUT writes next.
        HTML_add_char(me, '-');
        return "Submit";
    }
    // The label carries the last part of the path: "pics/go.gif" gives "[go.gif]-Submit".
    if (setting::verbose_images && HTML_src_names_file(src))
        return "[" + std::string(splitAtLast(src, '/').after) + "]-Submit";
    return std::nullopt;
}

/// VALUE (or ALT) of an INPUT, with its references expanded for every type; text-like fields get their white space
/// collapsed and are shown in the display charset, hidden ones keep their charset and bytes.
std::string inputValue(HTMLHandler &me, std::string_view value, std::optional<std::string_view> type, int &value_cs)
{
    bool hidden = isType(type, "hidden");
    // Types not listed, such as password, checkbox or one that is unknown, are not plain: their
    // value is expanded but its white space stays as written.
    bool plain = !type || isType(type, "text") || isType(type, "file") || isType(type, "submit") ||
                 isType(type, "image") || isType(type, "reset");
    if (plain)
        ZB_TRACE("normal field type: %s\n", type.value_or("(null)"));
    // Reported back to the caller because the field must record the charset its bytes are really
    // in. For a hidden field source and target are the same charset.
    value_cs = hidden ? me.tag_charset : setting::character_set;
    std::string text(value);
    ZBUCTranslateWithEntities(text, me.tag_charset, value_cs, false, plain && !hidden, hidden, UCStringType::Text);
    return plain ? ZBTrimAndCollapse(text) : text;
}

/// The size that a SIZE attribute asks for: a negative one counts as absent, a large one is cut.
std::optional<std::string> inputSize(std::optional<std::string_view> size)
{
    if (!size || size->empty())
        return std::nullopt;
    int value = leadingInt(*size);
    if (value < 0)
        return std::nullopt;
    if (value > MAX_INPUT_SIZE) {
        ZB_TRACE("Limited I.size to %d, was %d\n", MAX_INPUT_SIZE, value);
        value = MAX_INPUT_SIZE;
    }
    return std::to_string(value);
}

void writeUnderscores(HTMLHandler &me, int n)
{
    // The test for a positive count has to come before the cast, as a negative one would turn into
    // a huge size_t.
    if (me.text && n > 0)
        HText_addString(me.text, std::string(static_cast<size_t>(n), '_'));
}

// Collects the attributes in an InputFieldData, registers the field with HText_beginInput, and
// only then writes what the reader sees, since the returned width n decides how many cells to
// fill. The field's number comes last.
int startINPUT(HTMLHandler &me, const ElementArgs &args, int &)
{
    me.applyPendingStyle();
    // Runs before the type is looked at, so hidden and range fields pass through it too.
    HTML_place_field(me, 6, true);
    auto type = args.nonEmpty(HTML_INPUT_TYPE);
    // Leaves before an open SELECT is closed and before a field is registered, so the text model
    // never hears of it.
    if (isType(type, "range")) {
        ZB_TRACE("HTML: Ignoring TYPE=\"range\"\n");
        return 0;
    }
    if (isType(type, "button")) {
        // Underlining is switched on and off here only if it was off before; otherwise the closing
        // marker would end an underline begun outside the button. Control goes on below, so the
        // field itself is still registered.
        bool was = me.in_underline;
        if (!was)
            HTML_add_char(me, LY_UNDERLINE_ON);
        // Such a button only runs a script of the page, which is never run: the reader is told so.
        HTML_add_text(me, "[BUTTON Input]");
        HTML_add_text(me, " (not implemented)");
        if (!was)
            HTML_add_char(me, LY_UNDERLINE_OFF);
    }
    ZB_TRACE("Ok, we're trying type=[%s]\n", type.value_or("(null)"));
    if (me.form.inTEXTAREA && me.badHtmlWanted())
        me.badHtmlMessage("Bad HTML: Missing TEXTAREA end tag.\n");
    // An open SELECT is ended before the new field begins, whereas an open TEXTAREA above is
    // merely reported.
    if (me.form.inSELECT) {
        ZB_TRACE("HTML: Missing SELECT end tag, faking it...\n");
        me.internalEnd(HTML_SELECT);
    }

    InputFieldData I;
    I.name_cs = I.value_cs = me.tag_charset;
    // An empty VALUE counts as missing at this point, which lets an image button fall back to ALT
    // and leaves an empty checkbox value to the test further down.
    std::optional<std::string_view> value = args.nonEmpty(HTML_INPUT_VALUE);
    bool from_alt = false;
    if (!value && isType(type, "image") && args.nonEmpty(HTML_INPUT_ALT)) {
        value = args.nonEmpty(HTML_INPUT_ALT);
        from_alt = true;
    }
    std::optional<std::string> default_value;
    // Called even when VALUE or ALT gave a value, because it may also write the link to the image.
    // Its result is used last: VALUE first, then ALT, then this label.
    if (isType(type, "image"))
        if (auto src = args.nonEmpty(HTML_INPUT_SRC))
            default_value = imageButton(me, *src);
    // A checkbox or radio button with VALUE="" gets an explicit empty value. A text field written
    // the same way keeps its value unset.
    bool empty_choice = (isType(type, "checkbox") || isType(type, "radio")) && args.get(HTML_INPUT_VALUE);
    if (value || from_alt || empty_choice) {
        I.value = inputValue(me, value.value_or(""), type, I.value_cs);
        ZB_TRACE("3.Ok, we're trying type=[%s]\n", type.value_or("(null)"));
    } else if (default_value) {
        I.value = default_value;
    }
    ZB_TRACE("4.Ok, we're trying type=[%s]\n", type.value_or("(null)"));

    I.checked = args.has(HTML_INPUT_CHECKED);
    I.disabled = args.has(HTML_INPUT_DISABLED);
    I.readonly = args.has(HTML_INPUT_READONLY);
    if (auto maxlength = args.nonEmpty(HTML_INPUT_MAXLENGTH))
        I.maxlength = std::string(*maxlength);
    // The name is expanded only if it holds an ampersand; an empty name is still passed on as an
    // empty string.
    if (auto name = args.get(HTML_INPUT_NAME))
        I.name = contains(*name, '&') ? HTML_expanded(*name, me.tag_charset) : std::string(*name);
    I.size = inputSize(args.get(HTML_INPUT_SIZE));
    if (type)
        I.type = std::string(*type);
    // The attribute written without a value is recorded as "UNKNOWN", which differs from not being
    // written at all.
    if (args.has(HTML_INPUT_ACCEPT_CHARSET))
        I.accept_cp = std::string(args.get(HTML_INPUT_ACCEPT_CHARSET).value_or("UNKNOWN"));
    // Has to precede HText_beginInput: fieldValue later takes the last anchor of the text, and
    // that must be the field's.
    HTML_add_target_anchor(me, args, HTML_INPUT_ID);

    // n is the number of cells the field takes up. It is 0 when there is no text, which ends the
    // method just below.
    int n = me.text ? HText_beginInput(me.text, me.in_underline, I) : 0;
    ZB_TRACE("I.%s have %d chars, or something\n", type.value_or("text"), n);
    ZB_TRACE("I.%s, %d\n", type.value_or("text"), n);
    if (n <= 0 || isType(type, "hidden"))
        return 0;
    bool pre = HTML_preformatted(me);
    // The marks "(_)" and "[_]" are three cells wide, so they are used only when the text model
    // gave exactly that width; another width is filled with underscores further down.
    if ((isType(type, "radio") || isType(type, "checkbox")) && n == 3) {
        HText_addString(me.text, isType(type, "radio") ? "(_)" : "[_]");
        HText_appendFieldNumber(me.text);
        HText_rememberLastChar(me.text, ')');
        me.in_word = true;
        // Preformatted text keeps the document's own spacing, so no blank is added after the mark
        // there.
        if (!pre)
            HTML_blank(me);
        return 0;
    }
    // Buttons show their label, read back from the text model so that a default one appears too;
    // other fields show n underscores, twenty for a width of 20.
    if (isType(type, "submit") || isType(type, "reset") || isType(type, "image"))
        HTML_write_button_label(me, fieldValue(me), n, pre);
    else
        writeUnderscores(me, n);
    HText_appendFieldNumber(me.text);
    HText_rememberLastChar(me.text, '_');
    me.in_word = true;
    return 0;
}

// Follows the same order as startINPUT, but the label stands in parentheses that lie outside the
// field: the opening one is written before HText_beginInput, the closing one after the label.
int startBUTTON(HTMLHandler &me, const ElementArgs &args, int &)
{
    InputFieldData I;
    I.name_cs = I.value_cs = me.tag_charset;
    me.applyPendingStyle();
    auto type = args.nonEmpty(HTML_BUTTON_TYPE);
    // A BUTTON without TYPE submits. Types other than submit and reset are kept under their own
    // name.
    if (!type || isType(type, "submit")) {
        I.type = "submit";
    } else if (isType(type, "reset")) {
        I.type = "reset";
    } else {
        I.type = std::string(*type);
        ZB_TRACE("found button for a script\n");
    }
    HTML_place_field(me, 6, true);
    HTML_add_char(me, '(');
    if (auto name = args.get(HTML_BUTTON_NAME))
        I.name = contains(*name, '&') ? HTML_expanded(*name, me.tag_charset) : std::string(*name);
    if (auto value = args.nonEmpty(HTML_BUTTON_VALUE)) {
        std::string text(*value);
        ZBUCTranslateWithEntities(text, me.tag_charset, setting::character_set, false, true, false, UCStringType::Text);
        I.value = ZBTrimAndCollapse(text);
        // Must change together with the value, which has just been converted; until here it named
        // the charset of the tag.
        I.value_cs = setting::character_set;
    } else if (isType(type, "button")) {
        // A script button without a value is labelled with its NAME, or "BUTTON" if it has none.
        // Submit and reset stay unset here, so that the text model supplies the default.
        auto name = args.nonEmpty(HTML_BUTTON_NAME);
        I.value = name ? std::string(*name) : std::string("BUTTON");
    }
    I.readonly = args.has(HTML_BUTTON_READONLY);
    I.disabled = args.has(HTML_BUTTON_DISABLED);
    HTML_add_target_anchor(me, args, HTML_BUTTON_ID);
    int n = me.text ? HText_beginInput(me.text, me.in_underline, I) : 0;
    bool pre = HTML_preformatted(me);
    // A submit or reset button without a value shows the text model's default, "Submit" or "Reset".
    HTML_write_button_label(me, n > 0 ? fieldValue(me) : I.value.value_or(""), n, pre);
    HTML_add_char(me, ')');
    if (me.text)
        HText_rememberLastChar(me.text, ')');
    if (!pre)
        HTML_blank(me);
    return 0;
}

// FORM

int startFORM(HTMLHandler &me, const ElementArgs &args, int &)
{
    // A FORM inside a FORM ends the open one first, so its end handling runs before the state of
    // the new form is set.
    if (me.form.inFORM) {
        ZB_TRACE("HTML: Missing FORM end tag.  Faking it!\n");
        me.internalEnd(HTML_FORM);
    }
    me.form.inFORM = true;
    if (me.text)
        me.text->justification.form_in_htext = true;

    std::string accept_cs;
    if (args.has(HTML_FORM_ACCEPT_CHARSET))
        accept_cs = args.get(HTML_FORM_ACCEPT_CHARSET).value_or("UNKNOWN");
    std::string base = HTML_base_address(me);
    // The base address is the action unless ACTION is given, and a relative ACTION is resolved
    // against it.
    std::string action = base;
    if (auto given = args.get(HTML_FORM_ACTION)) {
        std::string href(*given);
        ZBLegitimizeHREF(me, href, true, true);
        action = HTParse(href, base, PARSE_ALL);
    }
    HTChildAnchor *child = HTAnchor_findChildAndLink(me.node_anchor, "", action, nullptr);
    // The address is read back from the anchor that the link leads to, and is empty if that anchor
    // yields none.
    action = HTAnchor_address(HTAnchor_followLink(child)).value_or("");

    std::string method;
    // METHOD without a value means "GET"; without the attribute an empty method is passed to
    // HText_beginForm.
    if (args.has(HTML_FORM_METHOD))
        method = args.get(HTML_FORM_METHOD).value_or("GET");
    std::string enctype;
    if (auto given = args.nonEmpty(HTML_FORM_ENCTYPE)) {
        enctype = std::string(*given);
        ZBLowerCase(enctype);
    }
    std::string title;
    // TITLE wins over SUBJECT, which is read only when TITLE is missing or empty.
    if (auto t = args.nonEmpty(HTML_FORM_TITLE))
        title = HTML_display_value(me, *t, me.tag_charset);
    else if (auto s = args.nonEmpty(HTML_FORM_SUBJECT))
        title = HTML_display_value(me, *s, me.tag_charset);
    HText_beginForm(action, method, enctype, title, accept_cs);
    HTML_add_target_anchor(me, args, HTML_FORM_ID);
    return 0;
}

// An unmatched end tag is reported but still runs through all the steps below.
int endFORM(HTMLHandler &me, int, HeapString *)
{
    if (!me.form.inFORM && me.badHtmlWanted())
        me.badHtmlMessage("Bad HTML: Unmatched FORM end tag\n");
    if (me.text)
        me.text->justification.form_in_htext = false;
    // The SELECT is ended while the form is still open, before endForm closes it, so that its
    // options end up in this form.
    if (me.form.inSELECT) {
        if (me.badHtmlWanted())
            me.badHtmlMessage("Bad HTML: Open SELECT at FORM end. Faking SELECT end tag. *****\n");
        me.internalEnd(HTML_SELECT);
    }
    me.form.inFORM = false;
    endForm(me.text);
    if (!me.inList())
        me.ensureNewLine();
    return 0;
}

// ISINDEX

int startISINDEX(HTMLHandler &me, const ElementArgs &args, int &)
{
    std::optional<std::string_view> given = args.nonEmpty(HTML_ISINDEX_HREF);
    if (!given)
        given = args.nonEmpty(HTML_ISINDEX_ACTION);
    std::string action;
    if (given) {
        std::string href(*given);
        ZBLegitimizeHREF(me, href, true, true);
        // An empty reference or a bare fragment such as "#top" points into the document itself, so
        // it is resolved against the document's address even if a BASE was given.
        bool use_base = me.link.inBASE && !href.empty() && !href.starts_with('#');
        action = HTParse(href, use_base ? HTML_base_address(me) : HTML_document_address(me), PARSE_ALL);
    } else {
        action = HTML_base_address(me);
    }
    // The search is recorded on the document's anchor; nothing is written into the text.
    HTAnchor_setIndex(me.node_anchor, action);
    std::string prompt;
    if (auto p = args.nonEmpty(HTML_ISINDEX_PROMPT))
        prompt = HTML_display_value(me, *p, me.tag_charset);
    // A prompt from the page gets a space appended, so "Name:" becomes "Name: "; an empty one
    // gives way to the default.
    HTAnchor_setPrompt(me.node_anchor, prompt.empty() ? std::string(_("Enter a database query: ")) : prompt + " ");
    return 0;
}

// Elements that frame fields

int startLABEL(HTMLHandler &me, const ElementArgs &args, int &)
{
    HTML_add_target_anchor(me, args, HTML_LABEL_ID);
    return 0;
}

int startKEYGEN(HTMLHandler &me, const ElementArgs &args, int &)
{
    HTML_add_target_anchor(me, args, HTML_KEYGEN_ID);
    return 0;
}

// Serves both ends of FIELDSET and LEGEND. The end tags pass null for args, since they have no ID
// to make a target of.
void frameBlock(HTMLHandler &me, const ElementArgs *args, int id)
{
    me.ensureBlankLine();
    me.setCurrentAlignment();
    if (args)
        HTML_add_target_anchor(me, *args, id);
}

int startFIELDSET(HTMLHandler &me, const ElementArgs &args, int &)
{
    frameBlock(me, &args, HTML_GEN_ID);
    return 0;
}

int startLEGEND(HTMLHandler &me, const ElementArgs &args, int &)
{
    frameBlock(me, &args, HTML_CAPTION_ID);
    return 0;
}

int endFrameBlock(HTMLHandler &me, int, HeapString *)
{
    frameBlock(me, nullptr, -1);
    return 0;
}

// Pairs each element with its start and end handler; nullptr marks one with nothing to do at its
// end tag.
constexpr ElementCase form_cases[] = {
    {HTML_FORM, startFORM, endFORM},           {HTML_INPUT, startINPUT, nullptr},
    {HTML_BUTTON, startBUTTON, nullptr},       {HTML_SELECT, HTML_start_SELECT, HTML_end_SELECT},
    {HTML_OPTION, HTML_start_OPTION, nullptr}, {HTML_TEXTAREA, HTML_start_TEXTAREA, HTML_end_TEXTAREA},
    {HTML_ISINDEX, startISINDEX, nullptr},     {HTML_LABEL, startLABEL, nullptr},
    {HTML_KEYGEN, startKEYGEN, nullptr},       {HTML_FIELDSET, startFIELDSET, endFrameBlock},
    {HTML_LEGEND, startLEGEND, endFrameBlock},
};

} // namespace

// A pending style counts before the one on the stack, because it governs the text about to be
// written. Besides the four literal elements, a style that turns word wrap off qualifies.
bool HTML_preformatted(const HTMLHandler &me)
{
    int top = me.topElement();
    const HTStyle *style = me.new_style ? me.new_style : me.topStyle();
    return top == HTML_PRE || top == HTML_LISTING || top == HTML_XMP || top == HTML_PLAINTEXT ||
           (style && !style->word_wrap);
}

void HTML_place_field(HTMLHandler &me, int room, bool blank_first)
{
    if (!me.text)
        return;
    if (HTML_preformatted(me)) {
        // With 80 columns, a room of 6 and no scrollbar the limit is 75: a line already 75 cells
        // wide is broken before the field. With a scrollbar it is 74.
        int limit = ZBcols() + 1 - room - (ZBShowScrollbar ? 1 : 0);
        if (HText_lastLineWidth(me.text, false) >= limit) {
            me.put_character('\n');
            me.in_word = false;
        }
    } else if (blank_first) {
        HTML_blank(me);
        me.in_word = false;
    }
}

// The text's kanji code is switched to the display's while the string is added, then put back, so
// that document text which follows is still read in its own code.
void HTML_write_field_text(HTMLHandler &me, std::string_view shown)
{
    if (!me.text)
        return;
    int kcode = HText_getKcode(me.text);
    if (ZBCJKKind() != NOCJK)
        HText_setKcode(me.text, ZBDisplayKanjiCode());
    HText_addString(me.text, shown);
    HText_setKcode(me.text, kcode);
}

void HTML_write_button_label(HTMLHandler &me, std::string_view label, int n, bool pre)
{
    if (!me.text)
        return;
    // Padding and no-break spaces would disturb the document's own layout, so preformatted labels
    // are written as they are.
    if (pre) {
        HTML_write_field_text(me, label);
        return;
    }
    std::string shown(label);
    // With no-break spaces the text model has no place to wrap inside the label.
    std::replace(shown.begin(), shown.end(), ' ', static_cast<char>(LY_NBSP));
    CellText how{.utf8 = HText_isUTF8Output(me.text), .markers = true};
    // Measured in cells, not bytes, since a UTF-8 character may take several bytes. "Go" with n =
    // 6 gets four no-break spaces; a label wider than n is not cut.
    size_t width = ZBTextWidth(shown, how);
    if (width < static_cast<size_t>(n))
        shown.append(static_cast<size_t>(n) - width, static_cast<char>(LY_NBSP));
    HTML_write_field_text(me, shown);
}

ElementCases HTML_formCases() { return form_cases; }
