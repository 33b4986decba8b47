// Acting on form fields through their screen links: toggles, submission and the help line.
#include "application/view/FieldEdit.h"
#include "application/FetchRequest.h"
#include "application/browser/Page.h"
#include "application/system/Settings.h"
#include "application/terminal/KeyCodes.h"
#include "application/terminal/ScreenLinks.h"
#include "library/Settings.h"
#include "tests/unit/application/html/Render.h"

#include <gtest/gtest.h>

namespace {

// Fixture for acting on form fields by link index. place() lays out a document and lists its
// fields as links, act() works one of them, and the tests then read the field values, the request
// or the refresh flag.
class Fields : public Render {
protected:
    /// Puts every field of the document on the screen as a link, in order.
    void place(std::string_view html)
    {
        load({html});
        // HelpByTypeAndMode calls this again for each case, so the count starts over and link 0 is
        // the first visible field of the newest document.
        page.screen_link_count = 0;
        for (FormField &f : ZBCurrentText()->field_store) {
            // Hidden fields take no link, so the indexes given to act() and text() count visible
            // fields only.
            if (f.type == F_HIDDEN_TYPE)
                continue;
            ScreenLink &link = page.screen_links[page.screen_link_count++];
            // The records belong to the shared page and are reused, so whatever an earlier
            // document left in this one is wiped first.
            link = ScreenLink{};
            link.type = WWW_FORM_LINK_TYPE;
            link.form_field = &f;
            // The count has already gone up, so the first link gets row 1.
            link.row = page.screen_link_count;
        }
    }
    void TearDown() override
    {
        // The page, the user mode and the mail restriction are global and would otherwise carry
        // over into the next test.
        page.screen_link_count = 0;
        setting::default_user_mode = 0;
        restriction::mail = false;
        Render::TearDown();
    }
    ZBFieldResult act(int link)
    {
        // Cleared before each call, so that a true value afterwards comes from this act alone.
        refresh = false;
        return ZBOptionsList(page, link, request, fetch, refresh, false, false);
    }
    std::string_view text(int link)
    {
        // A string_view must not be built from a null pointer, so a link without text reads as
        // empty.
        return page.screen_links[link].first_piece ? page.screen_links[link].first_piece : "";
    }

    HTFormRequest request;
    FetchRequest fetch;
    bool refresh = false;
    ZBPage &page = ZBMainPage();
};

TEST_F(Fields, TogglesAndReset)
{
    // Links 0 to 4 are the checkbox, radio a, radio b, the disabled checkbox and the reset button.
    place("<form action=/q><input type=checkbox name=c><input type=radio name=r value=a checked>"
          "<input type=radio name=r value=b><input type=checkbox name=l disabled><input type=reset></form>");
    // Toggling ends within the call: the result is a DO_NOTHING key, not a submission.
    EXPECT_EQ(act(0), ZBFieldResult{ZBFieldKey{ZBKey(key::DO_NOTHING)}});
    EXPECT_EQ(text(0), "[X]");
    EXPECT_EQ(page.screen_links[0].form_field->num_value, 1);

    // A checked radio button stays checked; another one takes the group over.
    act(1);
    EXPECT_EQ(page.screen_links[1].form_field->num_value, 1);
    act(2);
    EXPECT_EQ(text(1), "( )");
    EXPECT_EQ(text(2), "(*)");
    EXPECT_EQ(page.screen_links[1].form_field->num_value, 0);

    act(3); // disabled
    EXPECT_EQ(page.screen_links[3].form_field->num_value, 0);

    // Reset restores the values of the markup, not merely zeros: the checkbox goes from 1 back to
    // 0, while radio a, which lost the group to b, goes from 0 back to 1.
    act(4);
    EXPECT_TRUE(refresh);
    EXPECT_EQ(page.screen_links[0].form_field->num_value, 0);
    EXPECT_EQ(page.screen_links[1].form_field->num_value, 1);
}

TEST_F(Fields, SubmitButtonsFillTheRequest)
{
    place("<form method=post action=/p><input name=a value=1><input type=submit name=s value=Go>"
          "<input type=submit name=t value=No disabled></form>");
    EXPECT_TRUE(std::holds_alternative<ZBFormSubmitted>(act(1)));
    EXPECT_EQ(request.address, "http://example.test/p");
    // Only the button that was pressed adds its pair, so s=Go follows a=1 and the other button's
    // t=No is absent.
    EXPECT_EQ(*request.post_data, "a=1&s=Go");
    EXPECT_EQ(act(2), ZBFieldResult{ZBFieldKey{ZBKey(key::DO_NOTHING)}});
}

TEST_F(Fields, LonePasswordSubmitsAndStaysMasked)
{
    place("<form action=/login><input type=password name=pw value=secret></form>");
    // Called directly because act() passes false as the last argument, where this case needs true.
    EXPECT_TRUE(std::holds_alternative<ZBFormSubmitted>(ZBOptionsList(page, 0, request, fetch, refresh, false, true)));
    // With no method given the data goes into the address after a question mark, and it is the
    // real value; the link text below shows one asterisk for each of its six characters.
    EXPECT_EQ(request.address, "http://example.test/login?pw=secret");
    EXPECT_EQ(text(0), "******");
}

// One expected help line. The message is compared as a format, so a %s for the field's name is
// still in it. In the cases below, mode 1 gives the texts for a field being edited and mode 0 the
// inactive ones.
struct HelpCase {
    const char *html;
    int mode;
    int user_mode;
    const char *message;
};

TEST_F(Fields, HelpByTypeAndMode)
{
    // The second input u is there on purpose: a form with a single text field gets the "Use
    // <return> to submit" wording instead, as the case with q shows. The inactive text names the
    // field in user mode 2 but not in user mode 0.
    const HelpCase cases[] = {
        {"<input name=t><input name=u>", 1, 0,
         "(Textfield \"%s\") Enter text.  Use UP or DOWN arrows or tab to move off."},
        {"<input name=t><input name=u>", 0, 0, "(Text entry field) Inactive.  Press <return> to activate."},
        {"<input name=t><input name=u>", 0, 2, "(Textfield \"%s\") Inactive.  Press <return> to activate."},
        {"<input name=t readonly><input name=u>", 1, 0,
         "UNMODIFIABLE form text field.  Use UP or DOWN arrows or tab to move off."},
        {"<input type=checkbox name=c>", 1, 2, "(Checkbox \"%s\")   Use right-arrow or <return> to toggle."},
        {"<input type=submit>", 1, 0, "(Form submit button) Use right-arrow or <return> to submit ('x' for no cache)."},
        {"<input name=q>", 1, 0, "(Form field) Enter text.  Use <return> to submit."},
        {"<textarea name=t></textarea>", 0, 0, "(Textarea) Inactive.  Press <return> to activate."},
    };
    for (const HelpCase &c : cases) {
        setting::default_user_mode = c.user_mode;
        place(std::string("<form action=/q>") + c.html + "</form>");
        ZBFieldHelp help = ZBFieldHelpFor(page.screen_links[0].form_field, c.mode);
        ASSERT_TRUE(help.message) << c.html;
        EXPECT_STREQ(help.message, c.message) << c.html;
    }
    // Set only after the loop, so that the cases above run without the restriction; TearDown lifts
    // it again.
    restriction::mail = true;
    place("<form action=mailto:a@b.test><input type=submit></form>");
    EXPECT_STREQ(ZBFieldHelpFor(page.screen_links[0].form_field, 1).message,
                 "(mailto form submit button) Mail is disallowed so you cannot submit.");
}

TEST(Paste, FirstLineGoesInAndTheWholeRestGoesBack)
{
    struct Case {
        const char *clipboard;
        const char *line;
        // Empty optional when nothing is left to paste, which differs from an empty string:
        // "one\n" ends in a line break with nothing behind it and gives nullopt.
        std::optional<std::string> rest;
    };
    // A tab turns into a space, and "\r\n" counts as one line end. The rest keeps its own line
    // breaks, so it can be split again. Another control character ends the text and drops what
    // follows, leaving no rest.
    const Case cases[] = {
        {"one\ttab", "one tab", std::nullopt},
        {"one\r\ntwo\nthree\n", "one", "two\nthree\n"},
        {"one\n", "one", std::nullopt},
        {"one\x01gone", "one", std::nullopt},
    };
    for (const Case &c : cases) {
        ZBPastePieces pieces = ZBSplitPaste(c.clipboard);
        EXPECT_EQ(pieces.line, c.line) << c.clipboard;
        EXPECT_EQ(pieces.rest, c.rest) << c.clipboard;
    }
}

} // namespace
