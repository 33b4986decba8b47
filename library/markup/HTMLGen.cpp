// The HTML regenerator and the plain-text-to-HTML converter. Both build each output line in a small buffer and break
// it at the best place that the text, the tags or the attribute values offer.
#include "library/markup/HTMLGen.h"
#include "library/Settings.h"

#include "charsets/ZBCharUtils.h"

#include "base/Trace.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/SGML.h"
#include "library/markup/Settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

/// Break candidates, a higher one preferred.
enum BreakPriority : int {
    BREAK_BEFORE_END_TAG = 1,
    BREAK_AFTER_START_TAG = 2,
    BREAK_BLANK = 3,
    BREAK_BEFORE_ATTRIBUTE = 11,
    BREAK_BEFORE_CLOSING_BRACKET = 12,
    BREAK_TEXT_BLANK = 13,
    BREAK_BEFORE_ELEMENT_END_TAG = 14,
    BREAK_AFTER_ELEMENT_START_TAG = 15,
    // Size of the tables that a priority indexes. Besides the named values, `blankCandidate`
    // computes 6 to 9 for a blank after "," ";" ":" or "." in an attribute value, and 16 to 19 for
    // one in text, so a new priority must stay clear of those. Slot 0 holds no candidate, because
    // a `cleanness_` of 0 means that there is none.
    BREAK_PRIORITIES = 21,
};

// Must be at least the largest result of `fittingWidth`, 200: `writeCharacter` stores a character
// first and compares the length with the width afterwards.
constexpr int LINE_BUFFER = 204;

class HTMLGen : public HTStructured {
public:
    /// `parsedSource`: the parsed-source view, which escapes the internal space codes and marks colour styles.
    HTMLGen(HTStreamPtr target, int width, bool parsedSource)
        : target_(std::move(target)), buffer_len_(width), escape_spaces_(parsedSource), styles_(parsedSource)
    {
        // The break tables have no initialisers, so they must be set before the first character
        // arrives.
        clearBreaks();
    }

    std::string_view className() const override { return "HTMLGen"; }

    void free() override
    {
        // The unfinished line has to go out before the closing newline.
        flushLine();
        target_->put_character('\n');
        target_->free();
        class_path_.clear();
    }

    /// A cancelled document is cancelled downstream too.
    void abort(int error) override
    {
        // The pending line is dropped here, where `free` would send it.
        clearLine();
        target_->abort(error);
        class_path_.clear();
    }

    void put_character(char c) override
    {
        // Inside a literal element "<" and "&" pass unchanged, since a reader would not decode
        // references there. Markup written by the other methods goes through `writeText` and so
        // skips this escaping.
        if (literal_.empty() && (c == '<' || c == '&'))
            return writeText(c == '<' ? "&lt;" : "&amp;");
        writeCharacter(c);
    }

    void put_block(std::string_view text) override
    {
        for (char c : text)
            put_character(c);
    }

    int start_element(int element, const bool *present, const char **value, int, HeapString *) override
    {
        // `element` indexes the live table directly, so it must be a valid row number.
        const HTTag &tag = HTML_dtd.tags[element];
        bool styled = styles_ && tag.name;
        if (styled)
            enterStyle(element);
        std::string linkStyle = styled && element == HTML_LINK ? linkStyleName(present, value) : std::string();
        // While the tag itself is written, blanks are no break candidates; the places where a tag
        // may be broken are set by hand. The former state comes back for each value and after ">".
        bool was = preformatted_;
        preformatted_ = true;
        writeCharacter('<');
        writeText(tag.name);
        bool any = false;
        for (int i = 0; present && i < tag.number_of_attributes; ++i) {
            if (!present[i])
                continue;
            writeCharacter(' ');
            // The blank just written is replaced by the newline if the line is broken here. At
            // column 0 it is marked as kept, which makes `breakLine` refuse the place, as it would
            // yield an empty line; so is position -1, left when the blank itself filled the line
            // and sent it out.
            allowBreak(BREAK_BEFORE_ATTRIBUTE, length_ - 1, length_ > 1);
            // The link style opens before the first attribute name and closes before ">", so the
            // mark covers the attributes but not the tag name.
            if (!any && !linkStyle.empty()) {
                ZB_TRACE_IF(TraceGroup::Style, "CSSTRIM:link=%s\n", linkStyle);
                markStyle(ZBStyleHash(linkStyle), true);
            }
            any = true;
            writeText(tag.attributes[i].name);
            if (value && value[i]) {
                // Blanks in a value rank from 3 to 9, below each break between attributes (11), so
                // a value is split when nothing better is on the line. In a PRE element the
                // restored state offers no blank at all.
                no_space_ = true;
                preformatted_ = was;
                writeValue(value[i]);
                no_space_ = false;
                preformatted_ = true;
            }
        }
        if (any && !linkStyle.empty())
            markStyle(ZBStyleHash(linkStyle), false);
        // Nothing is dropped at this place: ">" itself would begin the next line.
        if (any)
            allowBreak(BREAK_BEFORE_CLOSING_BRACKET, length_, false);
        writeCharacter('>');
        // Stays set for the whole content, until `end_element` sees the PRE end tag.
        if (element == HTML_PRE) {
            preformatted_ = true;
        } else {
            preformatted_ = was;
            // Where the content is elements only, a newline after the tag adds no text, so the
            // place ranks 15, above an ordinary text blank; elsewhere it ranks 2, as a last
            // resort.
            if (!preformatted_ && tag.contents != CONTENT_EMPTY)
                allowBreak(tag.contents == CONTENT_ELEMENT ? BREAK_AFTER_ELEMENT_START_TAG : BREAK_AFTER_START_TAG,
                           length_, false);
        }
        // No end tag is awaited for such an element, so its style is closed and its class path
        // entry removed at once. `TAG_STYLE_CONTAINER` rows are left to `end_element`.
        if (styled && tag.contents == CONTENT_EMPTY && !tag.has(TAG_STYLE_CONTAINER)) {
            ZB_TRACE_IF(TraceGroup::Style, "STYLE:begin_element:ending EMPTY element style\n");
            markStyle(style_slot_, false);
            style_slot_ = ZBClassPathLeave(class_path_, element);
        }
        if (tag.contents == CONTENT_LITERAL || tag.contents == CONTENT_CDATA || tag.contents == CONTENT_SCRIPT)
            literal_.push_back(element);
        // The result tells the caller that the content of this OBJECT is to be read as HTML and
        // not as literal text.
        return element == HTML_OBJECT && parseObjectContent(present, value) ? HT_OTHER_CONTENT_MODEL : 0;
    }

    int end_element(int element, HeapString *) override
    {
        const HTTag &tag = HTML_dtd.tags[element];
        if (!preformatted_ && tag.contents != CONTENT_EMPTY)
            allowBreak(tag.contents == CONTENT_ELEMENT ? BREAK_BEFORE_ELEMENT_END_TAG : BREAK_BEFORE_END_TAG, length_,
                       false);
        // An end tag other than that of the innermost literal element leaves the stack alone, so
        // text remains unescaped until the right one arrives.
        if (!literal_.empty() && literal_.back() == element)
            literal_.pop_back();
        writeText("</");
        writeText(tag.name);
        writeCharacter('>');
        if (element == HTML_PRE)
            preformatted_ = false;
        style_slot_ = ZBClassPathLeave(class_path_, element);
        if (styles_ && (tag.contents != CONTENT_EMPTY || tag.has(TAG_STYLE_CONTAINER))) {
            ZB_TRACE_IF(TraceGroup::Style, "STYLE:end_element: ending non-EMPTY style\n");
            markStyle(style_slot_, false);
        }
        return 0;
    }

    int put_entity(int entity) override
    {
        writeCharacter('&');
        // The range test keeps the lookup inside the name table, whose last entry is a NULL.
        if (entity >= 0 && entity < HTML_ENTITIES)
            writeText(HTML_dtd.entity_names[entity]);
        writeCharacter(';');
        return 0;
    }

    void put_markup(std::string_view markup) override
    {
        bool was = preformatted_;
        // Blanks inside comments and declarations offer no break, so the markup is not rewrapped
        // at them.
        preformatted_ = true;
        writeText(markup);
        preformatted_ = was;
    }

    /// Writes "</" and the name of an element.
    void endTag(int element) { end_element(element, nullptr); }

    void startPlainText()
    {
        // Each newline sends its line at once, so the three header lines reach the target before
        // any text.
        writeText("<HTML>\n<BODY>\n<PRE>\n");
        no_space_ = false;
        // From here on blanks offer no break. A long text line goes out in pieces of the set width
        // with no newline between them, so the lines of the text stay as they were.
        preformatted_ = true;
        escape_spaces_ = false;
        styles_ = false;
    }

    // Ends without a newline: the rest waits in the buffer until `free` flushes it and adds one.
    void endPlainTextDocument() { writeText("</PRE>\n</BODY>\n</HTML>"); }

private:
    /// The element's colour style becomes the current one, and is marked when its style row holds a colour.
    void enterStyle(int element)
    {
        bool coloured = false;
        style_slot_ = ZBClassPathEnter(class_path_, element, next.class_value, coloured);
        if (coloured && markStyle(style_slot_, true))
            ZB_TRACE_IF(TraceGroup::Style, "CSSTRIM: start_element: top <%s>\n", HTML_dtd.tags[element].name);
    }

    /// The colour style of a LINK with a class and a relation or address: "link.", the class, "." and its title
    /// (else its relation); empty when it has none.
    static std::string linkStyleName(const bool *present, const char **value)
    {
        // Gives "" for an absent attribute, a missing value or missing arrays. A non-empty class
        // therefore proves that `present` is not null, and the tests below may index it.
        auto text = [&](int i) { return present && present[i] && value && value[i] ? value[i] : ""; };
        std::string_view cls = text(HTML_LINK_CLASS);
        if (cls.empty() || present[HTML_LINK_REV] || !(present[HTML_LINK_REL] || present[HTML_LINK_HREF]))
            return {};
        std::string_view title = ZBTrimTail(ZBTrimHead(text(HTML_LINK_TITLE)));
        if (title.empty() && present[HTML_LINK_REL])
            title = text(HTML_LINK_REL);
        // An address alone is not enough: class "x" with REL "next" gives "link.x.next", but class
        // "x" with just HREF gives no style.
        if (title.empty())
            return {};
        return "link." + std::string(cls) + "." + std::string(title);
    }

    /// Writes out the line built so far, so that a style change lands at its column; false without a document.
    bool flushForStyle()
    {
        if (!text_)
            text_ = ZBDocumentBeingBuilt();
        if (!text_)
            return false;
        // Flushing also forgets the break candidates, so text before a style mark cannot move to
        // another line afterwards, and the width is counted anew from the mark.
        flushLine();
        return true;
    }

    bool markStyle(int slot, bool start)
    {
        if (!flushForStyle())
            return false;
        host().text->styleChange(text_, slot, start);
        return true;
    }

    /// An OBJECT whose content is HTML rather than its own data: not declared, not named and not an image map.
    static bool parseObjectContent(const bool *present, const char **value)
    {
        // The question arises just for a row set whose OBJECT content is literal; with other
        // models the tokenizer reads the content as markup anyway.
        if (HTML_dtd.tags[HTML_OBJECT].contents != CONTENT_LITERAL)
            return false;
        if (!present)
            return true;
        auto given = [&](int i) { return present[i] && value && value[i] && *value[i]; };
        // DECLARE counts by its presence, NAME and USEMAP when they have a non-empty value. USEMAP
        // does not matter when SHAPES is present too.
        if (present[HTML_OBJECT_DECLARE] || given(HTML_OBJECT_NAME))
            return false;
        return !(given(HTML_OBJECT_USEMAP) && !present[HTML_OBJECT_SHAPES]);
    }

    void writeValue(const char *text)
    {
        std::string_view value = text;
        bool dquote = value.find('"') != std::string_view::npos;
        bool squote = value.find('\'') != std::string_view::npos;
        // A value with double quotes and no single ones is put in single quotes, so it needs no
        // escaping. With both kinds, double quotes enclose it and those inside become "&#34;".
        char quote = dquote && !squote ? '\'' : '"';
        writeCharacter('=');
        writeCharacter(quote);
        for (char c : value) {
            if (c == '"' && quote == '"')
                writeText("&#34;");
            else
                writeCharacter(c);
        }
        writeCharacter(quote);
    }

    void writeText(std::string_view text)
    {
        for (char c : text)
            writeCharacter(c);
    }

    void writeCharacter(char c)
    {
        // The replacement strings contain none of the three codes, so the call back into this
        // method through `writeText` goes one level deep.
        if (escape_spaces_ && (c == HT_NON_BREAK_SPACE || c == HT_EN_SPACE || c == LY_SOFT_HYPHEN))
            return writeText(c == HT_NON_BREAK_SPACE ? "&#xA0;" : c == HT_EN_SPACE ? "&#x2002;" : "&#xAD;");
        // On entry `length_` is below `buffer_len_`; the tests below restore that before the
        // method returns.
        buffer_[length_++] = c;
        if (c == '\n') {
            target_->put_block(std::string_view(buffer_, length_));
            clearLine();
            return;
        }
        if (!preformatted_ && (c == ' ' || c == '\t'))
            blankCandidate();
        if (length_ >= buffer_len_) {
            // The best candidate may be refused or leave the line too long, hence the second
            // length test.
            if (cleanness_ != 0)
                breakLine(cleanness_);
            // Without a place to break, the line goes out as it is.
            if (length_ >= buffer_len_) {
                target_->put_block(std::string_view(buffer_, length_));
                clearLine();
                overflowed_ = true;
            }
        } else if (overflowed_ && cleanness_ != 0) {
            // After a piece has gone out unbroken, the next candidate is tried at once instead of
            // waiting for the width to fill again.
            breakLine(cleanness_);
        }
    }

    void blankCandidate()
    {
        int at = length_ - 1;
        int index = BREAK_BLANK;
        if (at > 0) {
            // `strchr` also finds the terminating NUL of its string, so a NUL before the blank has
            // to be excluded separately.
            const char *after = strchr(",;:.", buffer_[at - 1]);
            // A blank after "." in text ranks 6 + 3 + 10 = 19, after "," in an attribute value 6 +
            // 0 = 6, after a letter in text 3 + 10 = 13.
            if (after && buffer_[at - 1])
                index = 6 + static_cast<int>(after - ",;:.");
            if (!no_space_)
                index += 10;
        }
        line_break_[index] = at;
        delete_char_[index] = true;
        // With ">=" a later blank of equal rank takes over, which fills the line best. A blank in
        // column 0 counts just when the start of the line has already been sent; otherwise
        // breaking there would write an empty line.
        if (index >= cleanness_ && (at > 0 || overflowed_))
            cleanness_ = index;
    }

    // `at` is the position of the character that begins the next line, or of the one that the
    // newline replaces when `dropped` is set. It may equal `length_`, for a character still to
    // come.
    void allowBreak(int index, int at, bool dropped)
    {
        line_break_[index] = at;
        delete_char_[index] = dropped;
        if (index >= cleanness_)
            cleanness_ = index;
    }

    // Sends the text before candidate `k` as a line and moves the rest to the front. With "aaa
    // bbb" and a dropped blank at 3, "aaa" and a newline go out, `start` is 4, and "bbb" remains
    // with a length of 3.
    void breakLine(int k)
    {
        int at = line_break_[k];
        // Breaking at 0 without dropping anything would send an empty line and leave the buffer as
        // it was.
        bool progress = at > 0 || (at == 0 && delete_char_[k]);
        if (at >= length_ || !progress)
            return;
        // The newline borrows the place of this character, which may belong to the next line and
        // so has to be put back before the move.
        char saved = buffer_[at];
        buffer_[at] = '\n';
        target_->put_block(std::string_view(buffer_, at + 1));
        buffer_[at] = saved;
        int start = delete_char_[k] ? at + 1 : at;
        std::memmove(buffer_, buffer_ + start, length_ - start);
        length_ -= start;
        cleanness_ = 0;
        // Candidates in the remaining text move with it, the others are cleared. As the loop runs
        // upwards, `cleanness_` ends as the highest priority that survives.
        for (int i = 0; i < BREAK_PRIORITIES; ++i) {
            if (line_break_[i] >= start) {
                line_break_[i] -= start;
                cleanness_ = i;
            } else {
                line_break_[i] = -1;
            }
        }
        overflowed_ = false;
    }

    void flushLine()
    {
        // No newline is added: the output line goes on with whatever is written next.
        if (length_ > 0)
            target_->put_block(std::string_view(buffer_, length_));
        clearLine();
    }

    void clearBreaks()
    {
        std::fill(std::begin(line_break_), std::end(line_break_), -1);
        std::fill(std::begin(delete_char_), std::end(delete_char_), false);
        cleanness_ = 0;
    }

    void clearLine()
    {
        length_ = 0;
        clearBreaks();
    }

    HTStreamPtr target_;
    /// The colour-style class path of the open elements.
    std::string class_path_;
    // Not NUL-terminated; `length_` gives the end.
    char buffer_[LINE_BUFFER];
    int buffer_len_;
    int length_ = 0;
    // For each priority its latest position in `buffer_`, or -1.
    int line_break_[BREAK_PRIORITIES];
    bool delete_char_[BREAK_PRIORITIES];
    // The highest priority with a candidate on the line, 0 for none.
    int cleanness_ = 0;
    bool overflowed_ = false;
    bool preformatted_ = false;
    bool escape_spaces_;
    bool styles_;
    // Set while an attribute value is written; lowers the rank of its blanks by 10.
    bool no_space_ = false;
    /// The literal, CDATA and script elements open, whose text is written as it is.
    std::vector<int> literal_;
    /// In the parsed-source view: the document that receives the style marks, and the current style.
    HText *text_ = nullptr;
    int style_slot_ = -1;
};

/// A line width that fits the buffer.
int fittingWidth(int width)
{
    // Must be tested first, as such a width also exceeds 200. For example 1000 gives 78, 250 gives
    // 198, and 200 stays.
    if (width > 900)
        return 78;
    if (width > 200)
        return 198;
    return width;
}

/// The width of a regenerated line: 80, or in the parsed-source view the dump width, 80 in a dump, or the screen's.
int regeneratedWidth()
{
    if (!setting::preparsed)
        return 80;
    int width = ZBDumpWidth();
    if (width <= 1) {
        // A screen with 80 usable columns gives 79; one with 38 gives 37, which is raised to 40.
        width = setting::ZBDumpMode ? 80 : ZBUsableCols() - 1;
        if (width <= 37)
            width = 40;
    }
    return fittingWidth(width);
}

/// The width of plain text wrapped as HTML: the dump width when given, else 80.
int plainTextWidth()
{
    int width = ZBDumpWidth();
    // A dump width of 0 or 1 counts as not given.
    return fittingWidth(width >= 2 ? width : 80);
}

class PlainToHTMLStream final : public HTStream {
public:
    explicit PlainToHTMLStream(HTStreamPtr sink) : html_(std::move(sink), plainTextWidth(), false)
    {
        // The document header is written on construction, before any text can arrive.
        html_.startPlainText();
    }
    std::string_view className() const override { return "plaintexttoHTML"; }
    void free() override
    {
        // The closing tags must be in the buffer before `free`, which flushes it and ends the
        // target.
        html_.endPlainTextDocument();
        html_.free();
    }
    void abort(int error) override
    {
        html_.endTag(HTML_PRE);
        html_.abort(error);
    }
    void put_character(char c) override { html_.put_character(c); }
    void put_block(std::string_view text) override { html_.put_block(text); }

private:
    HTMLGen html_;
};

} // namespace

HTStructuredPtr HTMLGenerator(HTStreamPtr target)
{
    return std::make_unique<HTMLGen>(std::move(target), regeneratedWidth(), setting::preparsed);
}

HTStreamPtr PlainToHTML(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &sink)
{
    return std::make_unique<PlainToHTMLStream>(std::move(sink));
}
