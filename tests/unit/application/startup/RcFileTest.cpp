/*
 * Checks the settings file as text: ZBRcFileText writes the enabled rows of the key table, and
 * ZBReadRcText parses such text back into the setting globals. A row that is not enabled is
 * neither written nor read, so tests of useragent or raw_mode enable it first. Most round trips
 * here write, overwrite the globals, read, and compare. List settings grow with repeated lines,
 * which is why ZBClearRcLists comes between two reads. ZBSaveRcFile and read_rc add the file on
 * disk and the colour mode.
 */
#include "application/startup/RcFile.h"
#include "application/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/options/OptionFields.h"
#include "application/startup/options/Options.h"
#include "application/terminal/Settings.h"
#include "charsets/UCAux.h"
#include "library/Settings.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::literals;

#include "SavedSettings.inc"

TEST(RcFile, WritesTheFileItAlwaysWroteAndReadsItBack)
{
    // Rows such as useragent start disabled, so all are switched on to make the comparison cover
    // the whole table.
    for (const RcKey &key : ZBRcKeyTable())
        ZBEnableRcKey(std::string(key.name) + ":on");
    EXPECT_EQ(ZBRcFileText(), savedSettings);
    // Each value read from the file is the one it was written from.
    setting::vi_keys_always_on = true;
    setting::dir_list_order = 2;
    setting::show_color = 3;
    HTSACopy(setting::personal_mail_name, "Jo");
    // This read has to undo the four assignments above, otherwise the second comparison fails.
    ZBReadRcText(savedSettings);
    EXPECT_EQ(ZBRcFileText(), savedSettings);
}

TEST(RcFile, RawModeShownPostedAndSavedIsTheOneInForce)
{
    ZBEnableRcKey("raw_mode:on");
    bool before = ZBRawMode();
    // The plain setting is made false before the mode is turned on, so a writer or form working
    // from a stale value would show "off".
    setting::raw_mode = false;
    ZBSetRawMode(true);
    // The line ends on both sides make this match a whole line, not the tail of a longer key or a
    // commented one.
    EXPECT_NE(ZBRcFileText().find("\nraw_mode=on\n"), std::string::npos);
    std::string page = ZBOptionsFormPage(true, "1", 80);
    size_t at = page.find("<select name=\"raw_mode\"");
    ASSERT_NE(at, std::string::npos);
    std::string select = page.substr(at, page.find("</select>", at) - at);
    EXPECT_NE(select.find("<option value=\"ON\" selected>"), std::string::npos) << select;
    ZBPostEffects effects;
    ZBApplyOptionPair({"raw_mode", "OFF"}, effects);
    EXPECT_FALSE(ZBRawMode());
    EXPECT_NE(ZBRcFileText().find("\nraw_mode=off\n"), std::string::npos);
    // Puts back the mode found at the start, since it outlives this test.
    ZBSetRawMode(before);
}

TEST(RcFile, TableHasItsRows)
{
    // Adding or removing a row means changing this count.
    EXPECT_EQ(ZBRcKeyTable().size(), 59u);
    EXPECT_TRUE(ZBrcKeyEnabled("vi_keys"));
    EXPECT_FALSE(ZBrcKeyEnabled("useragent"));
}

TEST(RcFile, ValuesByType)
{
    // A switch is on when its value begins with "on", so "onward" sets vi_keys and "yes" clears it
    // further down. Names may be shortened: "adv" gives user mode 2. Repeated cookie lines are
    // joined with a comma. The letter after multi_bookmark picks the entry, C being 2, and a comma
    // parts file from description. Entry A is not taken from such a line.
    ZBReadRcText("vi_keys=onward\n"
                 "  # a comment\n"
                 "user_mode = adv\n"
                 "show_kb_rate=k\n"
                 "cookie_accept_domains=a.example\n"
                 "cookie_accept_domains=b.example\n"
                 "multi_bookmarkC=work.html, Work things\n"
                 "multi_bookmarkA=ignored.html\n"
                 "useragent=Someone/1.0\n"
                 "no equals sign\n");
    EXPECT_TRUE(setting::vi_keys_always_on);
    EXPECT_EQ(setting::default_user_mode, 2);
    EXPECT_EQ(setting::show_kb_rate, 2) << "'k' begins three names";
    EXPECT_EQ(setting::user_cookie_accept_domains, "a.example,b.example");
    EXPECT_EQ(setting::sub_bookmark_files[2], "work.html");
    EXPECT_EQ(setting::sub_bookmark_descriptions[2], "Work things");
    EXPECT_TRUE(setting::sub_bookmark_files[0].empty());
    EXPECT_NE(setting::useragent, "Someone/1.0") << "a disabled row is not read";
    ZBsetRcValue("vi_keys", "yes");
    EXPECT_FALSE(setting::vi_keys_always_on);
}

TEST(RcFile, EnablingARowReadsAndWritesIt)
{
    EXPECT_EQ(ZBRcFileText().find("\nuseragent="), std::string::npos);
    // The row name is matched without regard to case, and from here on the value ignored in the
    // test above is stored and written.
    ZBSetConfigValue("enable_zorbelrc", "USERAGENT:on");
    ZBsetRcValue("useragent", "Someone/1.0");
    EXPECT_EQ(setting::useragent, "Someone/1.0");
    EXPECT_NE(ZBRcFileText().find("\nuseragent=Someone/1.0\n"), std::string::npos);
}

TEST(RcFile, WrittenTextReadsBackTheSame)
{
    setting::show_dotfiles = true;
    setting::dir_list_order = 2;
    HTSACopy(setting::personal_mail_name, "Jo Bloggs");
    HTSACopy(setting::sub_bookmark_files[3], "d.html");
    std::string text = ZBRcFileText();
    EXPECT_TRUE(text.starts_with("# Zorbel User Defaults File\n#\n"));
    EXPECT_NE(text.find("\nshow_dotfiles=on\n"), std::string::npos);
    // The number 2 is written as a name, which the read below has to turn back into 2.
    EXPECT_NE(text.find("\ndir_list_order=ORDER_BY_DATE\n"), std::string::npos);
    EXPECT_NE(text.find("\nmulti_bookmarkD=d.html\n"), std::string::npos);
    // Other values are put in place so that the checks after the read can only pass through the
    // text.
    setting::show_dotfiles = false;
    setting::dir_list_order = 0;
    HTSACopy(setting::personal_mail_name, "");
    ZBReadRcText(text);
    EXPECT_TRUE(setting::show_dotfiles);
    EXPECT_EQ(setting::dir_list_order, 2);
    EXPECT_EQ(setting::personal_mail_name, "Jo Bloggs");
}

TEST(RcFile, ValuesWithControlCharactersAndListsReadBackTheSame)
{
    // What a file gave, control characters and all, is written as it came; a list read again is not doubled.
    ZBClearRcLists();
    // The sv suffix keeps the full length of the literal. A plain C string would stop at the
    // embedded NUL and never show what happens to "rest".
    ZBReadRcText("personal_mail_name=a\x01\tb\x1b[31m\rc\n"
                 "cookie_accept_domains=a.example\ncookie_accept_domains=b\x7f.example\n"
                 "multi_bookmarkB=f\x02.html,\x0b desc\n"
                 "bookmark_file=marks.html\t\t\0rest\n"sv);
    std::string written = ZBRcFileText();
    // Empties the lists filled by the first read, so what they hold afterwards comes from the
    // written text alone.
    ZBClearRcLists();
    ZBReadRcText(written);
    EXPECT_EQ(setting::personal_mail_name, "a\x01\tb\x1b[31m\rc");
    EXPECT_EQ(setting::user_cookie_accept_domains, "a.example,b\x7f.example");
    EXPECT_EQ(setting::sub_bookmark_files[1], "f\x02.html");
    // The vertical tab and blank before the description count as white space and are dropped.
    EXPECT_EQ(setting::sub_bookmark_descriptions[1], "desc");
    EXPECT_EQ(setting::bookmark_file, "marks.html") << "a line ends at a NUL";
    EXPECT_EQ(ZBRcFileText(), written);

    // A line end in a value set elsewhere cannot start a setting of its own.
    HTSACopy(setting::personal_mail_name, "Jo\nvi_keys=on");
    setting::vi_keys_always_on = false;
    // The line end is written as a blank, so "vi_keys=on" stays inside the name. The switch was
    // cleared first so that a setting slipping through would show.
    ZBReadRcText(ZBRcFileText());
    EXPECT_FALSE(setting::vi_keys_always_on);
    EXPECT_EQ(setting::personal_mail_name, "Jo vi_keys=on");
    ZBClearRcLists();
}

TEST(RcFile, ColourModeFollowsShowColor)
{
    setting::color_mode = 2;
    ZBReadRcText("show_color=never\n");
    // An empty file adds no settings, which leaves only the step where read_rc derives color_mode
    // from show_color: "never" takes mode 2 down to 1.
    std::FILE *empty = std::tmpfile();
    read_rc(empty);
    EXPECT_EQ(setting::color_mode, 1);
    setting::color_mode = 0;
    ZBReadRcText("show_color=always\n");
    read_rc(std::tmpfile());
    EXPECT_EQ(setting::color_mode, 0) << "-nocolor wins";
}

TEST(RcFile, SavingReplacesTheFileOrReportsFailure)
{
    // mkdtemp fills in the X's in place, so the name must be a writable array.
    char name[] = "/tmp/zorbel-home-XXXXXX";
    std::string home = mkdtemp(name);
    setenv("HOME", home.c_str(), 1);
    setting::vi_keys_always_on = true;
    ASSERT_TRUE(ZBSaveRcFile());
    std::ifstream saved(home + "/.zorbelrc");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nvi_keys=on\n"), std::string::npos);

    fs::remove(home + "/.zorbelrc");
    // A directory under the file's name makes replacing it fail whatever the user's permissions.
    // It must still be there afterwards.
    fs::create_directory(home + "/.zorbelrc");
    EXPECT_FALSE(ZBSaveRcFile()) << "a failure is not reported as success";
    EXPECT_TRUE(fs::is_directory(home + "/.zorbelrc"));
    fs::remove_all(home);
}

} // namespace
