/*
 * Checks links and form fields from the moment they are begun until their place on the finished
 * lines is known. A test puts words or a value between the begin and end calls, ends the document,
 * and reads numbers, columns and text back through `first_anchor` and `last_anchor`. Columns and
 * `hightext` are settled by trimming, which ending the document completes, so most checks on them
 * come after a dump or `HText_endAppend`. Settings are changed after `SetUp`, because `TearDown`
 * puts the defaults back.
 */
#include "Layout.h"

#include "application/system/InternalPages.h"

TEST_F(Layout, NumbersLinksBeforeTheirTextOrAfterIt)
{
    struct Case {
        bool on_left;
        const char *shown;
        int column;
    };
    for (Case c : {Case{true, "[1]home and [2]away\n", 3}, Case{false, "home[1] and away[2]\n", 0}}) {
        TearDown();
        SetUp();
        // `TearDown` sets this to true, so it has to follow the rebuild of the frame and precede
        // the first link.
        setting::number_links_on_left = c.on_left;
        link("home", "http://a.test/");
        HText_addString(text, " and ");
        link("away", "http://b.test/");
        EXPECT_EQ(dump(), c.shown);
        // Read after the dump, when both links have kept their numbers.
        EXPECT_EQ(HText_lastAnchorNumber(text), 2);
        // The link itself is its text only, never its label.
        EXPECT_STREQ(text->first_anchor->hightext, "home") << c.on_left;
        EXPECT_EQ(text->first_anchor->column, c.column);
        EXPECT_STREQ(text->last_anchor->hightext, "away");
    }
}

TEST_F(Layout, NoLabelsWhenNumbersAreArrows)
{
    // Replaces the 1 that `SetUp` chose, before the link that would otherwise get a label.
    setting::keypad_mode = 0;
    link("home", "http://a.test/");
    EXPECT_EQ(dump(), "home\n");
}

TEST_F(Layout, AWrappedLinkKeepsItsStartAndCoversItsContinuation)
{
    HText_addString(text, "Read the ");
    link("very long link text", "http://a.test/");
    HText_endAppend(text);
    TextAnchor *a = text->first_anchor;
    EXPECT_EQ(a->line_num, 0);
    // "Read the " takes 9 columns and "[1]" takes 3, so the link starts at 12. "very" ends at 16;
    // a blank and "long" would reach 21, past the margin of 20.
    EXPECT_EQ(a->column, 12);
    EXPECT_STREQ(HText_hightextPiece(a, 0), "very");
    EXPECT_STREQ(HText_hightextPiece(a, 1), "long link text");
    EXPECT_EQ(HText_hightextColumn(a, 1), 0);
    // Pieces are counted from 0, and null marks the end of the link: this one covers two lines.
    EXPECT_EQ(HText_hightextPiece(a, 2), nullptr);
}

TEST_F(Layout, LinkColumnsCountCellsNotBytes)
{
    text->T.output_utf8 = true;
    HText_addString(text, "\xE6\xBC\xA2\xE5\xAD\x97 ");
    link("x", "http://a.test/");
    HText_endAppend(text);
    // Two wide characters, a blank and the label "[1]".
    EXPECT_EQ(text->first_anchor->column, 8);
}

TEST_F(Layout, HiddenLinksGiveTheirNumberBackOrKeepIt)
{
    link("", "http://hidden.test/");
    link("shown", "http://shown.test/");
    // The link without text first took number 1 and gave it back, so the visible one is shown as 1
    // and not 2.
    EXPECT_EQ(dump(), "[1]shown\n");
    ASSERT_EQ(HText_hiddenLinkCount(text), 1);
    EXPECT_STREQ(HText_hiddenLinkAt(text, 0), "http://hidden.test/");
    // The index starts at 0, and one past the last hidden link gives null.
    EXPECT_EQ(HText_hiddenLinkAt(text, 1), nullptr);

    TearDown();
    setting::hiddenlinks = HIDDENLINKS_MERGE;
    SetUp();
    setting::hiddenlinks = HIDDENLINKS_MERGE;
    // A text carries its own `hiddenlinks` beside the global setting, and both must agree for this
    // part of the test.
    text->hiddenlinks = HIDDENLINKS_MERGE;
    link("", "http://hidden.test/");
    link(" shown", "http://shown.test/");
    EXPECT_EQ(dump(), "[1][2] shown\n");
    // Merged links stay in the page with their label and number, so none of them is listed as
    // hidden.
    EXPECT_EQ(HText_hiddenLinkCount(text), 0);

    // The link-list pages keep every link in place whatever the setting, as a bookmark page does.
    setting::hiddenlinks = HIDDENLINKS_SEPARATE;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("file:///tmp/list.html");
    for (int kind : {LIST_PAGE, ADDRESS_LIST_PAGE}) {
        // The frame's `address` gives the same answer for every page, so that is what gets
        // registered, not the file address above.
        ZBRegisterInternalPage(anchors.address(page), kind);
        EXPECT_EQ(HText_New(page)->hiddenlinks, HIDDENLINKS_MERGE) << kind;
        // Takes the registration back, so that the next kind is tested on its own and the last
        // check finds an ordinary page.
        ZBRegisterInternalPage(std::nullopt, kind);
    }
    EXPECT_EQ(HText_New(page)->hiddenlinks, HIDDENLINKS_SEPARATE);
}

TEST_F(Layout, AHiddenLinkTakesAwayOnlyItsOwnLabel)
{
    // With labels after the text, the "[n]" before a hidden link is the previous link's, or the page's own text.
    for (bool on_left : {true, false}) {
        TearDown();
        SetUp();
        setting::number_links_on_left = on_left;
        link("prev", "http://a.test/");
        link("", "http://hidden.test/");
        HText_addString(text, " see [7]");
        link("", "http://hidden2.test/");
        // The hidden links come directly after "[1]" in one layout and after the page's "[7]" in
        // both. Cutting whatever bracketed number stands last would eat these.
        EXPECT_EQ(dump(), on_left ? "[1]prev see [7]\n" : "prev[1] see [7]\n");
        EXPECT_STREQ(text->first_anchor->hightext, "prev") << on_left;
        EXPECT_EQ(HText_hiddenLinkCount(text), 2);
    }
}

TEST_F(Layout, UniqueAddressesShareANumberAcrossFragments)
{
    setting::unique_urls = true;
    link("a", "http://a.test/doc#one");
    HText_addChar(text, ' ');
    link("b", "http://b.test/");
    HText_addChar(text, ' ');
    // This address differs from the first one only after the '#', so the link is shown as 1 again
    // and does not take 3.
    link("c", "http://a.test/doc#two");
    EXPECT_EQ(dump(), "[1]a [2]b [1]c\n");

    // A hidden link gives back the number its label took before it, and keeps one that it shares.
    TearDown();
    SetUp();
    setting::unique_urls = true;
    link("", "http://hidden.test/");
    link("a", "http://a.test/doc");
    // Shares number 1 with the visible "a". If it gave that number back, "b" would be shown as 1
    // instead of 2.
    link("", "http://a.test/doc#x");
    HText_addChar(text, ' ');
    link("b", "http://b.test/");
    EXPECT_EQ(dump(), "[1]a [2]b\n");
    EXPECT_EQ(HText_hiddenLinkCount(text), 2);
}

namespace {

// An absent name and an empty one are different cases: a text field without a name is dropped,
// while a button with an empty name is kept. Hence the optionals.
InputFieldData input(std::string type, std::optional<std::string> name, std::optional<std::string> value = {})
{
    InputFieldData data;
    data.type = std::move(type);
    data.name = std::move(name);
    data.value = std::move(value);
    return data;
}

/// Begins a field and writes its visible text as the HTML stream does.
FormField *field(HText *text, InputFieldData data, char fill = '_')
{
    // The width returned is the number of columns the value must fill, with the room for a label
    // already taken off.
    int width = HText_beginInput(text, false, data);
    FormField *made = text->last_anchor->field();
    std::string shown = data.value.value_or("");
    // Pads a short value and leaves a long one for `substr` to cut: "ab" in a width of 6 becomes
    // "ab____".
    shown.resize(std::max<size_t>(width, shown.size()), fill);
    HText_addString(text, shown.substr(0, width));
    // Follows the value, since this is where a label on the right is written.
    HText_appendFieldNumber(text);
    return made;
}

} // namespace

TEST_F(Layout, FieldsShowTheirStateAndAPasswordNever)
{
    for (bool on_left : {true, false}) {
        TearDown();
        SetUp();
        ZBSetCols(60);
        // Mode 2 labels fields as well as links; in mode 1 a field gets no label.
        setting::keypad_mode = 2;
        setting::number_fields_on_left = on_left;
        HText_beginForm("http://a.test/form", "post", "", "", "");
        auto user = input("text", "user", "ann");
        // Of the 6 columns asked for, "[1]" takes 3 and "ann" fills the other 3 exactly.
        user.size = "6";
        field(text, user);
        HText_addChar(text, ' ');
        auto secret = input("password", "pw", "hunter2");
        // 8 less 3 for the label leaves five '_', although the value has seven letters.
        secret.size = "8";
        field(text, secret);
        HText_addChar(text, ' ');
        auto box = input("checkbox", "ok");
        box.checked = true;
        field(text, box, ' ');
        HText_addChar(text, ' ');
        field(text, input("submit", std::nullopt));
        endForm(text);
        // A numbered field keeps room for its label inside the size asked for, on either side; a password shows
        // as '_'.
        EXPECT_EQ(dump(), on_left ? "[1]ann [2]_____ [3][X] [4]Submit\n" : "ann[1] _____[2] [X][3] Submit[4]\n");
        FormField *submit = text->last_anchor->field();
        // The default label "Submit" sets the size, and the room for the number is not taken from
        // it.
        EXPECT_EQ(submit->size, 6);
        EXPECT_EQ(submit->submit_method, URL_POST_METHOD);
        // The field starts after its label, or at its text with the label after it.
        EXPECT_EQ(text->first_anchor->column, on_left ? 3 : 0);
    }
}

TEST_F(Layout, RadioGroupsKeepOneChecked)
{
    HText_beginForm("", "", "", "", "");
    FormField *first = field(text, input("radio", "r", "a"));
    FormField *second = field(text, input("radio", "r", "b"));
    // Nothing asked for the first button to be checked, but a group starts with one checked. The
    // third, loaded as checked, takes over from it.
    EXPECT_EQ(first->num_value, 1);
    EXPECT_EQ(second->num_value, 0);
    auto checked = input("radio", "r", "c");
    checked.checked = true;
    FormField *third = field(text, checked);
    EXPECT_EQ(first->num_value, 0);
    EXPECT_EQ(third->num_value, 1);
    // Checking a button clears the others of its name, so the values must change together.
    HText_checkRadio(second);
    EXPECT_EQ(third->num_value, 0);
    EXPECT_EQ(second->num_value, 1);
    endForm(text);
}

TEST_F(Layout, AResetRestoresEveryFieldAsLoaded)
{
    HText_beginForm("", "", "", "", "");
    FormField *entry = field(text, input("text", "t", "start"));
    // Buttons without a value of their own are loaded with their default labels.
    FormField *submit = field(text, input("submit", std::nullopt));
    FormField *reset = field(text, input("reset", std::nullopt));
    HText_beginSelect("s", -1, false, "");
    InputFieldData option = input("OPTION", std::nullopt);
    HText_beginInput(text, false, option);
    FormField *list = text->last_anchor->field();
    // The options share the one field begun above and are told apart by their order. The true in
    // the second call selects "three".
    HText_setLastOptionValue(text, "one", std::nullopt, FIRST_ORDER, false, -1, -1);
    HText_setLastOptionValue(text, "three", std::nullopt, MIDDLE_ORDER, true, -1, -1);
    auto shown = HText_setLastOptionValue(text, "second", std::nullopt, LAST_ORDER, false, -1, -1);
    // Stops the test when there is no text, because reading an empty optional is undefined.
    ASSERT_TRUE(shown);
    // The list shows its selected option, padded to the longest: "second" has 6 letters, so
    // "three" gets one dot.
    EXPECT_EQ(*shown, "three.");
    EXPECT_EQ(list->size, 6);
    endForm(text);
    EXPECT_FALSE(HText_hasChangedFields(text));

    HTSACopy(entry->value, "changed");
    // A list keeps its choice as an index, a shown value and a value to submit. Changing it by
    // hand means changing the three together.
    list->num_value = 0;
    HTSACopy(list->value, "one");
    HTSACopy(list->cp_submit_value, "one");
    EXPECT_TRUE(HText_hasChangedFields(text));
    // One field stands for its whole form: passing the entry restores the list too.
    HText_resetForm(entry);
    EXPECT_EQ(entry->value, "start");
    EXPECT_EQ(submit->value, "Submit");
    EXPECT_EQ(reset->value, "Reset");
    // Options are counted from 0, so 1 is "three", the one selected when the page was loaded.
    EXPECT_EQ(list->num_value, 1);
    EXPECT_EQ(list->value, "three");
    EXPECT_FALSE(HText_hasChangedFields(text));
}

TEST_F(Layout, AFormsOnlyFieldSubmitsOnReturnAndKeepsItsType)
{
    HText_beginForm("http://a.test/login", "get", "", "", "");
    field(text, input("hidden", "h", "x"));
    FormField *pw = field(text, input("password", "pw"));
    endForm(text);
    EXPECT_EQ(pw->type, F_PASSWORD_TYPE);
    // The hidden field does not count, so the password field is the only one a user can type in
    // and Return submits the form.
    EXPECT_TRUE(pw->submits_on_return);
    EXPECT_EQ(pw->submit_action, "http://a.test/login");
}

TEST_F(Layout, AFileFieldStartsEmptyAndAnUnnamedFieldIsDropped)
{
    HText_beginForm("", "", "", "", "");
    // A page may not choose the file to send, so the value given here is dropped. It is absent
    // from `orig_value` too, so a reset cannot bring it back.
    FormField *file = field(text, input("file", "f", "/etc/passwd"), ' ');
    InputFieldData unnamed = input("text", std::nullopt, "v");
    EXPECT_EQ(HText_beginInput(text, false, unnamed), 0);
    // A dropped field returns a width of 0 and adds no anchor, so the file field is still the last
    // one.
    EXPECT_EQ(text->last_anchor->field(), file);
    // Buttons need no name to be pressed: they take an empty one.
    FormField *submit = field(text, input("submit", std::nullopt, ""));
    FormField *reset = field(text, input("reset", std::nullopt, ""));
    endForm(text);
    EXPECT_EQ(file->value, "");
    EXPECT_EQ(file->orig_value, "");
    // The file field and the two buttons; the unnamed field was not stored.
    EXPECT_EQ(text->field_store.size(), 3u);
    for (FormField *button : {submit, reset}) {
        ASSERT_TRUE(button->name);
        EXPECT_EQ(button->name.view(), "");
    }
}

TEST_F(Layout, MailtoActionsTakeTheMailMethodWhateverTheCase)
{
    HText_beginForm("MAILTO:someone@a.test", "post", "", "", "");
    // The scheme decides, not the "post" given with it, and it is recognised in capitals.
    EXPECT_EQ(HText_currentForm()->method, URL_MAIL_METHOD);
    endForm(text);
    EXPECT_EQ(HText_formByNumber(1)->method, URL_MAIL_METHOD);
    // Forms are counted from 1, and a number beyond the last gives null.
    EXPECT_EQ(HText_formByNumber(2), nullptr);
}

TEST_F(Layout, JustifiedLinksMoveWithTheirWords)
{
    setting::justify = true;
    HText_resetJustification(text);
    HText_addString(text, "aa bb ");
    link("cc", "http://a.test/");
    // The twelve letters do not fit behind the 14 columns already used, and so force the line to
    // be broken and justified.
    HText_addString(text, " dd eeeeeeeeeeee");
    std::string out = dump();
    // "aa bb [1]cc dd" has 6 spare columns over 3 gaps.
    EXPECT_EQ(out.substr(0, out.find('\n')), "aa   bb   [1]cc   dd");
    // Before justification "cc" stands at 9, after "aa bb [1]". The two gaps ahead of it grow by 2
    // each, which makes 13.
    EXPECT_EQ(text->first_anchor->column, 13);
    EXPECT_STREQ(text->first_anchor->hightext, "cc");
}

TEST_F(Layout, APartialTrimFixesOnlyFinishedLinesAndGoesOnLater)
{
    link("one", "http://a.test/1");
    HText_addChar(text, '\n');
    HText_addChar(text, '\n');
    link("two", "http://a.test/2");
    // "one" is on a finished line and gets its text. "two" is on the line still being filled, and
    // fixing it now could record a place that later changes.
    HText_trimHightext(text, false, 5);
    EXPECT_STREQ(text->first_anchor->hightext, "one");
    EXPECT_EQ(text->last_anchor->hightext, nullptr);
    HText_endAppend(text);
    EXPECT_STREQ(text->last_anchor->hightext, "two");
    EXPECT_EQ(text->last_anchor->line_num, 2);
}

TEST_F(Layout, ALinkBegunAtALineEndWaitsForTheIndentOfTheLineItContinuesOn)
{
    style.first_indent = style.left_indent = 3;
    HText_addString(text, "x");
    HText_beginAnchor(text, false, nullptr);
    HText_addChar(text, '\n');
    HText_addChar(text, '\n');
    HText_addString(text, "far link");
    // Ending the anchor by hand: it has no destination, so give it the number a link would have.
    text->last_anchor->number = ++text->last_anchor_number;
    HText_endAnchor(text, 0);
    ASSERT_EQ(text->last_anchor->line_num, 0);
    HText_trimHightext(text, false, text->Lines);
    // The unfinished line has no indent yet: its links are left for a later trim.
    EXPECT_EQ(text->last_anchor->hightext, nullptr);
    HText_endAppend(text);
    EXPECT_EQ(text->last_anchor->line_num, 2);
    EXPECT_EQ(text->last_anchor->column, 3);
    EXPECT_STREQ(text->last_anchor->hightext, "far link");
}

TEST_F(Layout, AnAnchorAtTheVeryEndKeepsItsLine)
{
    HText_addString(text, "text\n\n");
    HText_beginAnchor(text, false, nullptr);
    HText_endAnchor(text, 0);
    HText_endAppend(text);
    // Only the upper bound is fixed: an anchor without words may not point beyond `Lines`, and the
    // exact line is left open.
    EXPECT_LE(text->last_anchor->line_num, text->Lines);
}

TEST_F(Layout, AFieldThatWrapsGoesOnAtTheNextLine)
{
    ZBSetCols(12);
    HText_beginForm("", "", "", "", "");
    // No break point before the field: its text is broken at the margin and its value goes on below.
    HText_addString(text, "Name:");
    auto name = input("text", "n", "abcdefghij");
    name.size = "10";
    field(text, name, '_');
    // Changed after the layout: the dump shows the field's present value, not the letters written
    // above. It has the same 10 characters and so covers the same cells.
    HTSACopy(text->last_anchor->field()->value, "0123456789");
    HText_addString(text, " ok");
    endForm(text);
    // "Name:" takes 5 of the 12 columns, so seven digits fit and the other three open the next
    // line, ahead of the text that follows.
    EXPECT_EQ(dump(), "Name:0123456\n789 ok\n");
}
