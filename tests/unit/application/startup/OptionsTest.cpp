/*
 * Drives the options page from both ends: ZBOptionsFormPage renders the settings as HTML, and a
 * posted body goes through break_data into tag and value pairs that ZBApplyOptionPair or
 * ZBApplyPostedOptions stores. The tests talk to that code through process-wide globals in setting
 * and restriction, so they assign the globals they depend on before rendering or applying. What a
 * change demands afterwards is gathered in a ZBPostEffects, which the caller creates and passes
 * along. The token field named secure and the page address are checked earlier, in postoptions.
 */
#include "application/startup/options/Options.h"
#include "application/startup/options/OptionFields.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Settings.h"
#include "base/Settings.h"
#include "charsets/Settings.h"
#include "library/Settings.h"
#include "library/markup/Settings.h"

#include "base/ScopeGuards.h"

#include "../../PrivateDirectory.h"

#include <gtest/gtest.h>

namespace {

// Folds the empty optional that break_data gives for an unusable body into an empty list. Callers
// that index the result directly must therefore pass a body known to hold a pair.
std::vector<ZBPostPair> pairsOf(std::string_view body)
{
    return break_data(HTByteString(body)).value_or(std::vector<ZBPostPair>{});
}

TEST(Options, PostDataSplitsIntoDecodedPairs)
{
    struct Case {
        const char *body;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    // Splitting on '&' and '=' has to come before decoding: in "t%3Dag=v%26w" the decoded '='
    // belongs to the tag and the decoded '&' to the value, giving one pair and not two. For the
    // same reason "x+%2B%2Bz" turns its '+' into a blank first and only then gains two plus signs.
    const Case cases[] = {
        {"a=b&c=d", {{"a", "b"}, {"c", "d"}}},
        {"bare&x=", {{"bare", ""}, {"x", ""}}},
        {"t%3Dag=v%26w", {{"t=ag", "v&w"}}},
        // Every '+' is a blank; a plus sign itself comes as %2B.
        {"v=a+b%2Bc", {{"v", "a b+c"}}},
        {"v=++a", {{"v", "  a"}}},
        {"v=a++b", {{"v", "a  b"}}},
        {"v=x+%2B%2Bz", {{"v", "x ++z"}}},
    };
    for (const Case &c : cases) {
        std::vector<ZBPostPair> got = pairsOf(c.body);
        // A wrong count ends the test here, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(got.size(), c.pairs.size()) << c.body;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].tag, c.pairs[i].first) << c.body;
            EXPECT_EQ(got[i].value, c.pairs[i].second) << c.body;
        }
    }
    EXPECT_FALSE(break_data(std::nullopt));
    EXPECT_FALSE(break_data(HTByteString("")));
}

TEST(Options, TracedPostHoldsNoPassword)
{
    // Tracing goes to stderr, so the capture has to surround the call that splits the body. The
    // flag is turned off again before the checks, which may themselves leave the test early.
    setting::trace = true;
    testing::internal::CaptureStderr();
    // The password is spelled with %63 for 'c', so its raw and decoded forms differ and the trace
    // can be searched for both.
    std::vector<ZBPostPair> got = pairsOf("user_mode=Novice&anonftp_password=se%63ret&x=1");
    std::string trace = testing::internal::GetCapturedStderr();
    setting::trace = false;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].value, "secret");
    EXPECT_EQ(trace.find("se%63ret"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("secret"), std::string::npos) << trace;
    // An ordinary field must still be traced. Without this check an empty trace would satisfy the
    // two searches above.
    EXPECT_NE(trace.find("user_mode=Novice"), std::string::npos) << trace;
}

TEST(Options, OptionsAddresses)
{
    // Scheme and page name match in either letter case, and one slash after the page name is
    // tolerated. The match covers the whole address: a longer name such as MBM_MENUS fails, and so
    // does a scheme that is not at the very start.
    EXPECT_TRUE(ZBIsOptionsURL("ZORBELOPTIONS:/", "/"));
    EXPECT_TRUE(ZBIsOptionsURL("zorbeloptions://mbm_menu", "//MBM_MENU"));
    EXPECT_TRUE(ZBIsOptionsURL("ZORBELOPTIONS://MBM_MENU/", "//MBM_MENU"));
    EXPECT_FALSE(ZBIsOptionsURL("ZORBELOPTIONS:/other", "/"));
    EXPECT_FALSE(ZBIsOptionsURL("ZORBELOPTIONS://MBM_MENUS", "//MBM_MENU"));
    EXPECT_FALSE(ZBIsOptionsURL("http://ZORBELOPTIONS:/", "/"));
}

TEST(Options, PostsFromElsewhereAndOtherAddressesAreRefused)
{
    HTSACopy(setting::editor, "ed");
    FetchRequest request;
    ZBDocument doc;
    HTSACopy(doc.address, "ZORBELOPTIONS:/");
    // The body carries a freshly made token, so the refusal below cannot be put down to a missing
    // one.
    doc.post_data = HTByteString("file_editor=vi&secure=" + ZBNewOptionsToken());
    EXPECT_EQ(postoptions(request, doc), ZB_FETCH_NOT_FOUND) << "no options page is shown";
    EXPECT_EQ(setting::editor, "ed");
    // Only the address differs from the first post, yet the result code changes from
    // ZB_FETCH_NOT_FOUND to ZB_FETCH_NOTHING_NEW. The editor is compared after both calls, since a
    // refusal must come before the first pair is applied.
    HTSACopy(doc.address, "ZORBELOPTIONS:/elsewhere");
    EXPECT_EQ(postoptions(request, doc), ZB_FETCH_NOTHING_NEW);
    EXPECT_EQ(setting::editor, "ed");
}

TEST(Options, FieldsStandInTheirSectionsInOrder)
{
    std::string page = ZBOptionsFormPage(true, "1", 80);
    std::string names;
    // The searched text is 7 characters long, so the field name starts at at + 7 and runs to the
    // next quote. Its leading blank keeps the match to a whole attribute called name.
    for (size_t at = page.find(" name=\""); at != std::string::npos; at = page.find(" name=\"", at + 1))
        names += page.substr(at + 7, page.find('"', at + 7) - at - 7) + " ";
    // This is the page order of the fields, hidden and checkbox ones included. Adding, removing or
    // moving a field means editing this list too.
    EXPECT_EQ(names, "secure save_options user_mode file_editor case_sensitive_searching set_cookies "
                     "force_cookie_prompt force_ssl_prompt ssl_client_cert_file ssl_client_key_file keypad_mode "
                     "emacs_keys vi_keys lineedit_mode locale_charset html5_charsets character_set assume_charset "
                     "raw_mode display show_color show_cursor underline_links scrollbar select_popups tagsoup "
                     "bad_html images verbose_images collapse_br_tags trim_blank_lines personal_mail_address "
                     "personal_mail_name anonftp_password preferred_content_type preferred_media_types "
                     "preferred_encoding preferred_charset preferred_language http_protocol send_useragent "
                     "useragent ftp_passive file_sorting_method dir_list_style dir_list_order no_pause show_kb_rate "
                     "multi_bookmark bookmark_file auto_session session_file visited_links ");
    size_t general = page.find("General Preferences"), security = page.find("Security and Privacy");
    EXPECT_LT(general, page.find("name=\"case_sensitive_searching\""));
    EXPECT_LT(page.find("name=\"case_sensitive_searching\""), security);
    EXPECT_LT(page.find("Special Files and Screens"), page.find("name=\"multi_bookmark\""));
}

TEST(Options, ValuesAreEscapedSoThatAnotherAcceptKeepsThem)
{
    // The value holds a quote, an ampersand and angle brackets, which unescaped would end the
    // attribute or start a tag.
    HTSACopy(setting::editor, "vi \"q\" & <b>");
    std::string page = ZBOptionsFormPage(true, "123", 80);
    EXPECT_NE(page.find("name=\"file_editor\" value=\"vi &quot;q&quot; &amp; &lt;b&gt;\""), std::string::npos);
    // Text boxes follow the width given as third argument: 80 columns give size 43 here, while 45
    // columns give size 7 in the disabled form below.
    EXPECT_NE(page.find("<input size=43 type=\"text\" name=\"file_editor\""), std::string::npos);
    EXPECT_NE(page.find("<input name=\"secure\" type=\"hidden\" value=\"123\">"), std::string::npos);
    // What the form posts back, decoded, is the value itself.
    ZBPostEffects effects;
    ZBApplyOptionPair(pairsOf("file_editor=vi+%22q%22+%26+%3Cb%3E")[0], effects);
    EXPECT_EQ(setting::editor, "vi \"q\" & <b>");
}

TEST(Options, FormWithoutFormsOptionsIsAllDisabled)
{
    // With false as the first argument the page can still be read, but it offers no submit button
    // and no save box.
    std::string page = ZBOptionsFormPage(false, "1", 45);
    EXPECT_EQ(page.find("type=\"submit\""), std::string::npos);
    EXPECT_EQ(page.find("save_options"), std::string::npos);
    EXPECT_NE(page.find("<input size=7 type=\"text\""), std::string::npos);
    // Only the opening tag is examined, from "<select" up to its first '>', so a "disabled"
    // further on cannot satisfy the check for this field.
    for (size_t at = page.find("<select"); at != std::string::npos; at = page.find("<select", at + 1))
        EXPECT_NE(page.substr(at, page.find('>', at) - at).find("disabled"), std::string::npos) << page.substr(at, 60);
}

TEST(Options, EveryKeypadModeIsOffered)
{
    std::string page = ZBOptionsFormPage(true, "1", 80);
    for (const char *mode : {"number_arrows", "links_numbered", "links_and_forms", "forms_numbered"})
        EXPECT_NE(page.find(std::string("<option value=\"") + mode + "\""), std::string::npos) << mode;
    ZBPostEffects effects;
    ZBApplyOptionPair({"keypad_mode", "forms_numbered"}, effects);
    // The stored number is the position in the list above counted from 0, so forms_numbered is 3.
    EXPECT_EQ(setting::keypad_mode, 3);
    EXPECT_TRUE(effects.re_render);
}

TEST(Options, SessionIsLockedUnderSaveRestrictions)
{
    HTSACopy(setting::session_file, "old.session");
    // Looping over pointers to the flags runs the same checks with one restriction set at a time,
    // which shows that either is enough by itself.
    for (bool *restricted : {&restriction::disk_save, &restriction::option_save}) {
        *restricted = true;
        std::string page = ZBOptionsFormPage(true, "1", 80);
        EXPECT_NE(page.find("<select name=\"auto_session\" disabled>"), std::string::npos);
        EXPECT_NE(page.find("name=\"session_file\" value=\"old.session\" disabled>"), std::string::npos);
        ZBPostEffects effects;
        // A disabled field is not sent by a browser, but a body can still name it.
        // ZBApplyOptionPair therefore has to refuse these pairs itself, whatever the page showed.
        for (const ZBPostPair &pair : pairsOf("auto_session=ON&session_file=%2Ftmp%2Fx"))
            ZBApplyOptionPair(pair, effects);
        EXPECT_FALSE(setting::auto_session);
        EXPECT_EQ(setting::session_file, "old.session");
        *restricted = false;
    }
    // With both flags cleared the same field is accepted, so the refusals above came from the
    // restrictions and not from an unknown name.
    ZBPostEffects effects;
    ZBApplyOptionPair({"session_file", "new.session"}, effects);
    EXPECT_EQ(setting::session_file, "new.session");
}

TEST(Options, ShowColorUnderTheSaveRestrictionMarksTheCurrentMode)
{
    ScopedValue<bool> restricted(restriction::option_save, true);
    ScopedValue<int> mode(setting::color_mode, 0);
    // Four stored modes share two form values: 0 and 1 are shown as OFF, 2 and 3 as ON.
    for (int current : {0, 1, 2, 3}) {
        setting::color_mode = current;
        std::string page = ZBOptionsFormPage(true, "1", 80);
        size_t at = page.find("<select name=\"show_color\"");
        ASSERT_NE(at, std::string::npos);
        // Cutting at the closing tag keeps the selected option of a later field out of the search.
        std::string select = page.substr(at, page.find("</select>", at) - at);
        std::string marked = current >= 2 ? "ON" : "OFF";
        EXPECT_NE(select.find("<option value=\"" + marked + "\" selected>"), std::string::npos) << select;
        // The form sent back unchanged keeps the colour as it was.
        ZBPostEffects effects;
        ZBApplyOptionPair({"show_color", marked}, effects);
        // Only the half is compared, not the exact number, because the posted ON or OFF cannot
        // tell 2 from 3 or 0 from 1.
        EXPECT_EQ(ZBColorMode() >= 2, current >= 2) << current;
    }
}

TEST(Options, BookmarkFileStaysInsideTheHomeDirectory)
{
    setenv("HOME", privateDir().c_str(), 1);
    HTSACopy(setting::bookmark_file, "marks.html");
    ZBPostEffects effects;
    // An absolute path and one that climbs out with ".." are dropped without touching the stored
    // name.
    for (const char *outside : {"/etc/passwd", "../elsewhere.html", ""})
        ZBApplyOptionPair({"bookmark_file", outside}, effects);
    EXPECT_EQ(setting::bookmark_file, "marks.html");
    ZBApplyOptionPair({"bookmark_file", "sub/more.html"}, effects);
    // An accepted name is stored relative to the home directory with "./" in front, and entry 0 of
    // the sub-bookmark files is kept equal to it.
    EXPECT_EQ(setting::bookmark_file, "./sub/more.html");
    EXPECT_EQ(setting::sub_bookmark_files[0], "./sub/more.html");
}

TEST(Options, ChangesCountOnlyWhenAValueDiffers)
{
    // Known starting values make the posted ones equal to them. For collapse_br_tags the post is
    // built from whatever the setting holds.
    setting::html5_charsets = true;
    ZBPostEffects same;
    ZBApplyOptionPair({"html5_charsets", "ON"}, same);
    ZBApplyOptionPair({"collapse_br_tags", setting::collapse_br_tags ? "ON" : "OFF"}, same);
    HTSACopy(setting::preferred_language, "en");
    ZBApplyOptionPair({"preferred_language", "en"}, same);
    EXPECT_FALSE(same.charset_changed || same.re_render || same.reload);

    // A second ZBPostEffects is used because the flags add up over the pairs applied with it.
    ZBPostEffects changed;
    ZBApplyOptionPair({"html5_charsets", "OFF"}, changed);
    ZBApplyOptionPair({"preferred_language", "de"}, changed);
    EXPECT_TRUE(changed.charset_changed);
    EXPECT_TRUE(changed.reload);
    EXPECT_FALSE(setting::html5_charsets);
    EXPECT_EQ(setting::preferred_language, "de");
}

TEST(Options, UserAgentBoxIsClearedOnlyWhenTheFormHadIt)
{
    setting::send_useragent = true;
    // A browser sends nothing for an unchecked box, so the pairs alone cannot separate "unchecked"
    // from "not on this page". The second argument settles it: false leaves send_useragent alone,
    // true reads its absence as off.
    ZBApplyPostedOptions(pairsOf("visited_links=visit_tree"), false, {});
    EXPECT_TRUE(setting::send_useragent) << "the visited-links page has no such box";
    EXPECT_EQ(setting::visited_links, 1);
    ZBApplyPostedOptions(pairsOf("user_mode=Advanced"), true, {});
    EXPECT_FALSE(setting::send_useragent) << "an unchecked box posts nothing";
    ZBApplyPostedOptions(pairsOf("send_useragent=on"), true, {});
    EXPECT_TRUE(setting::send_useragent);
    // Under the restriction the missing box no longer turns the setting off, and the posted text
    // is dropped as well.
    restriction::useragent = true;
    ZBApplyPostedOptions(pairsOf("useragent=Other"), true, {});
    EXPECT_TRUE(setting::send_useragent);
    EXPECT_NE(setting::useragent, "Other");
}

TEST(Options, UnknownValuesLeaveSettingsAlone)
{
    // A value other than 0 is chosen so that falling back to 0 on an unknown name would be
    // noticed.
    setting::dir_list_order = 2;
    ZBPostEffects effects;
    // Covers an unknown name, two numbers outside their lists, and the token field, which is not a
    // setting.
    for (const ZBPostPair &pair : pairsOf("dir_list_order=by_nothing&lineedit_mode=99&character_set=9999&secure=1"))
        ZBApplyOptionPair(pair, effects);
    EXPECT_EQ(setting::dir_list_order, 2);
    EXPECT_EQ(setting::lineedit_mode, 0);
    EXPECT_EQ(setting::character_set, 0);
}

} // namespace
