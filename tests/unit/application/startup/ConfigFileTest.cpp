/*
 * Checks the way from a line of a configuration file to a global setting. The first tests take
 * single steps, such as splitting a line, finding a key and converting its value, and the parsers
 * for lists, suffixes, viewers and key bindings. The tests with a fixture write real files and
 * read them through includes, reloads and the page that shows the configuration. Values land in
 * globals, so some tests set a starting value first or build on the value that the step before has
 * left. Showing and reading share the same files but differ in effect: showing must change no
 * setting.
 */
#include "application/startup/ConfigFile.h"
#include "application/FetchRequest.h"
#include "application/Settings.h"
#include "application/document/Host.h"
#include "application/document/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/html/HTMLSwitches.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/ConfigReload.h"
#include "application/startup/Enumerations.h"
#include "application/startup/Restrictions.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Settings.h"
#include "base/HTString.h"
#include "base/ScopeGuards.h"
#include "base/Settings.h"
#include "library/Settings.h"
#include "library/address/Settings.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/ftp/Settings.h"
#include "library/streams/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// A directory of configuration files that goes away with the test.
class ConfigFiles : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/zorbel-config-XXXXXX";
        // mkdtemp replaces the X's in the array itself, so a string literal could not be passed
        // directly.
        directory_ = mkdtemp(name);
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = directory_ + "/" + name;
        // The unnamed stream is destroyed at the end of the statement, so the text is in the file
        // before the path is returned. A second call with the same name replaces the content,
        // which the reload tests rely on.
        std::ofstream(path) << text;
        return path;
    }

    std::string directory_;
};

TEST(EnumLookup, ExactNameFirstThenUniquePrefix)
{
    struct Case {
        EnumTable table;
        const char *name;
        bool found;
        int value;
    };
    // Letter case is ignored, and a prefix counts if it fits one name alone: "adv" gives 2. A
    // prefix that settles nothing, such as "t", and the empty name both fail.
    const Case cases[] = {
        {choices::user_mode, "adv", true, 2},
        {choices::user_mode, "novice", true, 0},
        {choices::kb_rate, "k", false, -7},
        {choices::kb_rate, "FALSE", true, 1},
        {choices::tagsoup, "t", false, -7},
        {choices::tagsoup, "sortasgml", true, 0},
        {choices::keypad_mode, "links_are_n", false, -7},
        {choices::show_color, "never", true, 0},
        {choices::user_mode, "", false, -7},
    };
    for (const Case &c : cases) {
        // None of the expected values is -7, so finding it afterwards shows that a failed lookup
        // did not touch the target.
        int value = -7;
        EXPECT_EQ(ZBEnumLookup(c.table, c.name, value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(ConfigLine, CommentsAndFragments)
{
    struct Case {
        const char *line;
        const char *key;
        const char *value;
    };
    // A '#' starts a comment when a blank stands before it. Directly after other text it belongs
    // to the value, so the fragment of an address survives. The key ends at the first colon, and
    // later colons stay in the value.
    const Case cases[] = {
        {"VIEWER:image/png:xv %s # the old viewer", "VIEWER", "image/png:xv %s"},
        {"STARTFILE:http://example.com/page#part", "STARTFILE", "http://example.com/page#part"},
        {"  JUSTIFY:TRUE  ", "JUSTIFY", "TRUE"},
        {"KEY:value#notacomment", "KEY", "value#notacomment"},
    };
    for (const Case &c : cases) {
        std::optional<ConfigLine> line = ZBSplitConfigLine(c.line);
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(line->key, c.key);
        EXPECT_EQ(line->value, c.value);
    }
    // A comment sign counts even after leading blanks. A line without a colon gives no result,
    // just like an empty one.
    for (const char *comment : {"# JUSTIFY:TRUE", "  !JUSTIFY:TRUE", ";JUSTIFY:TRUE", "", "no colon here"})
        EXPECT_FALSE(ZBSplitConfigLine(comment)) << comment;
}

TEST(ConfigKeys, TableHasEveryKeyOnce)
{
    EXPECT_EQ(ZBConfigKeyTable().size(), 223u);
    // Addresses are compared, not names. If a name stood in the table twice, the lookup could
    // return only one of the rows and the check would fail for the other. The name is passed in
    // capitals to show that case does not matter.
    for (const ConfigKey &key : ZBConfigKeyTable())
        EXPECT_EQ(ZBConfigKeyLookup(asciiUpper(key.name)), &key) << key.name;
    EXPECT_EQ(ZBConfigKeyLookup("no_such_key"), nullptr);
    EXPECT_FALSE(ZBSetConfigValue("no_such_key", "1"));
    // An include is refused here because it is no value to store; it takes effect when a file is
    // read.
    EXPECT_FALSE(ZBSetConfigValue("include", "file"));
}

TEST(ConfigKeys, TheShippedFileExplainsEveryKeyAndReadsCleanly)
{
    std::string path = ZBDefaultConfigFile();
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << path;
    // The description of a key has to start its own line as "# KEY: " in capitals. A key mentioned
    // in passing does not count.
    for (const ConfigKey &key : ZBConfigKeyTable())
        EXPECT_NE(text.find("\n# " + asciiUpper(key.name) + ": "), std::string::npos) << key.name;
    // Tracing is switched on so that complaints about a line reach the captured output, where the
    // words "ignored" and "missing" must not occur.
    setting::trace = true;
    testing::internal::CaptureStderr();
    read_cfg(path, "main program", 1, nullptr);
    std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace.find("ignored"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("missing"), std::string::npos) << trace;
    // A few values are checked as well, because a file from which nothing was read would also
    // produce no complaint. The 1500 is in thousandths of a second.
    EXPECT_EQ(setting::connect_timeout, 30);
    EXPECT_EQ(setting::source_cache, 2);
    EXPECT_EQ(setting::alertsecs, 1500);
}

TEST(ConfigKeys, ValuesByType)
{
    EXPECT_TRUE(ZBSetConfigValue("JUSTIFY", "on"));
    EXPECT_TRUE(setting::justify);
    // A switch with any other word becomes false. That differs from a number, where an unusable
    // word leaves the old value.
    ZBSetConfigValue("JUSTIFY", "yes");
    EXPECT_FALSE(setting::justify) << "only TRUE and ON are true";
    // Seconds are stored as thousandths, so 1.5 gives 1500, and "soon" then keeps it.
    ZBSetConfigValue("alertsecs", "1.5");
    EXPECT_EQ(setting::alertsecs, 1500);
    ZBSetConfigValue("alertsecs", "soon");
    EXPECT_EQ(setting::alertsecs, 1500);
    ZBSetConfigValue("max_uri_size", "65536");
    EXPECT_EQ(setting::max_uri_size, 65536);
    // For a key with a fixed set of words, the word is turned into its number: mem is 2, the value
    // that stands for a copy in memory.
    ZBSetConfigValue("source_cache", "mem");
    EXPECT_EQ(setting::source_cache, 2);
    ZBSetConfigValue("list_format", "%a");
    EXPECT_EQ(std::string_view(setting::list_format), "%a");
    // A repeated key of this kind adds to the list in the order of the lines and does not replace
    // the first value.
    ZBSetConfigValue("broken_ftp_retr", "one");
    ZBSetConfigValue("broken_ftp_retr", "two");
    std::vector<std::string> inOrder(setting::broken_ftp_retr.begin(), setting::broken_ftp_retr.end());
    EXPECT_EQ(inOrder, (std::vector<std::string>{"one", "two"}));
}

TEST(ConfigKeys, Handlers)
{
    struct Case {
        const char *key;
        const char *value;
        int *target;
        int expected;
    };
    // The order of the rows matters. The "t" row expects the 0 left by "sortasgml" above it, and
    // the 7 row expects the 1 set just before, since a refused value changes nothing. The limits
    // work by moving a value into range: 0 becomes 1, and 20000 becomes 10000.
    const Case cases[] = {
        {"default_cache_size", "1", &setting::default_cache_size, 2},
        {"session_limit", "0", &setting::session_limit, 1},
        {"session_limit", "20000", &setting::session_limit, 10000},
        {"status_buffer_size", "1", &setting::status_buffer_size, 2},
        {"http_protocol", "1.1", &setting::http_protocol, 1},
        {"tagsoup", "on", &setting::tagsoup, 1},
        {"tagsoup", "sortasgml", &setting::tagsoup, 0},
        {"tagsoup", "t", &setting::tagsoup, 0},
        {"default_keypad_mode_is_numbers_as_arrows", "off", &setting::keypad_mode, 1},
        {"htmlsrc_tagname_xform", "1", &setting::htmlsrc_tagname_xform, 1},
        {"htmlsrc_tagname_xform", "7", &setting::htmlsrc_tagname_xform, 1},
    };
    for (const Case &c : cases) {
        ZBSetConfigValue(c.key, c.value);
        EXPECT_EQ(*c.target, c.expected) << c.key << ":" << c.value;
    }
    // Any word other than the two known ones selects 'D', so here an unknown word does change the
    // setting.
    for (auto [value, policy] : {std::pair{"send", 'S'}, {"partially", 'P'}, {"anything", 'D'}}) {
        ZBSetConfigValue("referer_with_query", value);
        EXPECT_EQ(setting::referer_with_query, policy) << value;
    }
}

TEST(ConfigKeys, EditorFixedBySystemEditor)
{
    ZBSetConfigValue("default_editor", "nano");
    EXPECT_EQ(setting::editor, "nano");
    // From here the editor is fixed, and the later default_editor has no effect. Before that line
    // the same key was still free to set it.
    ZBSetConfigValue("system_editor", "vi");
    ZBSetConfigValue("default_editor", "emacs");
    EXPECT_EQ(setting::editor, "vi");
}

TEST(ConfigKeys, EnvironmentKeysNeverOverrideTheEnvironment)
{
    // A variable that the user has set wins over the configured value.
    setenv("NNTPSERVER", "news.given", 1);
    ZBSetConfigValue("nntpserver", "news.configured");
    EXPECT_STREQ(getenv("NNTPSERVER"), "news.given");
    // Removed first, so that the configuration is what sets it. Then the first of two lines holds,
    // because the second finds the variable already there.
    unsetenv("http_proxy");
    ZBSetConfigValue("http_proxy", "http://first/");
    ZBSetConfigValue("http_proxy", "http://second/");
    EXPECT_STREQ(getenv("http_proxy"), "http://first/");
    // Freeing the state also takes back the variable that the configuration had put into the
    // environment.
    ZBFreeConfigState();
    EXPECT_EQ(getenv("http_proxy"), nullptr);
}

TEST(ConfigKeys, NewsPostingCannotLiftACommandLineRestriction)
{
    // As long as the restriction comes from the configuration, a later line may lift it. Once it
    // has been applied by name, the same "on" leaves it in force.
    ZBSetConfigValue("news_posting", "off");
    EXPECT_TRUE(restriction::news_post);
    ZBSetConfigValue("news_posting", "on");
    EXPECT_FALSE(restriction::news_post);
    ZBApplyRestrictions("news_post");
    ZBSetConfigValue("news_posting", "on");
    EXPECT_TRUE(restriction::news_post);
}

TEST(ListItems, FieldsFlagsAndConditions)
{
    // The fields are name, command, switch and page length. The blanks and the %s inside the
    // command are kept.
    std::optional<ZBListItem> printer = ZBParseListItem("Office:lpr -P office %s:FALSE:60", true);
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->name, "Office");
    EXPECT_EQ(printer->command, "lpr -P office %s");
    EXPECT_FALSE(printer->always_enabled);
    EXPECT_EQ(printer->pagelen, 60);

    // A backslash before the colon keeps it in the name. The item gives no page length and gets
    // 66.
    std::optional<ZBListItem> escaped = ZBParseListItem("Get\\: it:wget %s:on", false);
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->name, "Get: it");
    EXPECT_TRUE(escaped->always_enabled);
    EXPECT_EQ(escaped->pagelen, 66);

    // Both a missing and an empty command make the item unusable.
    EXPECT_FALSE(ZBParseListItem("only a name", true));
    EXPECT_FALSE(ZBParseListItem("Name only:", true));
    // Without a display, an item marked XWINDOWS is dropped and one marked NON_XWINDOWS is kept.
    unsetenv("DISPLAY");
    EXPECT_FALSE(ZBParseListItem("X:xprint %s:TRUE:XWINDOWS", true));
    EXPECT_TRUE(ZBParseListItem("Text:lpr %s:TRUE:NON_XWINDOWS", true));

    ZBSetConfigValue("downloader", "Save:cp %s %s:TRUE");
    // An unusable line adds no entry, so the list still holds just the one before it.
    ZBSetConfigValue("downloader", "Half");
    ASSERT_EQ(setting::downloaders.size(), 1u);
}

TEST(HandlerLines, SuffixAndViewer)
{
    // Without an encoding in the line, the type decides: the shell script gets 8bit and the octet
    // stream gets binary. The quality is 1.0 when not given.
    std::optional<SuffixLine> shell = ZBParseSuffixLine(".sh:application/x-sh");
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->encoding, "8bit");
    std::optional<SuffixLine> binary = ZBParseSuffixLine(".bin:application/octet-stream");
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->encoding, "binary");
    EXPECT_EQ(binary->quality, 1.0);
    // Blanks around a field are dropped and the encoding is put into small letters. The
    // description is the rest of the line, so the colon in "a: packed file" does not split it.
    std::optional<SuffixLine> full = ZBParseSuffixLine(".gz: application/x-gzip : GZIP :0.5:a: packed file  ");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->type, "application/x-gzip");
    EXPECT_EQ(full->encoding, "gzip");
    EXPECT_EQ(full->quality, 0.5);
    EXPECT_EQ(full->description, "a: packed file");
    // There is no line to register without a type, whether the colon is missing or nothing follows
    // it.
    EXPECT_FALSE(ZBParseSuffixLine(".x"));
    EXPECT_FALSE(ZBParseSuffixLine(".txt:"));

    unsetenv("DISPLAY");
    // Unlike a list item, a viewer whose condition fails is still returned, with wanted set to
    // false.
    std::optional<ViewerLine> x = ZBParseViewerLine("image/png:xv %s:XWINDOWS");
    ASSERT_TRUE(x);
    EXPECT_FALSE(x->wanted);
    // An unknown word in the condition field does not rule the viewer out. The type is trimmed and
    // put into small letters.
    std::optional<ViewerLine> other = ZBParseViewerLine(" Image/PNG :show %s:whatever");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->wanted);
    EXPECT_EQ(other->type, "image/png");
    EXPECT_EQ(other->command, "show %s");
}

TEST(HandlerLines, Keymap)
{
    struct Case {
        const char *value;
        const char *key, *command;
        bool dired;
        const char *action;
        int selection;
        bool bad;
    };
    // In the third field DIRED sets a flag, and any other word is the action. A command that
    // merely begins with DIRED_ does not set that flag. The command may be empty when an action
    // follows.
    const Case cases[] = {
        {"^B:PREV_PAGE", "^B", "PREV_PAGE", false, nullptr, 0, false},
        {"x:HELP # comment", "x", "HELP", false, nullptr, 0, false},
        {"^D:REMOVE:DIRED", "^D", "REMOVE", true, nullptr, 0, false},
        {"^E:HOME:EOL:2", "^E", "HOME", false, "EOL", 2, false},
        {"^E::EOL", "^E", "", false, "EOL", 0, false},
        {"^E::EOL:2x", "^E", "", false, "EOL", 0, true},
        {"^F:DIRED_X:PASS!", "^F", "DIRED_X", false, "PASS!", 0, false},
    };
    for (const Case &c : cases) {
        std::optional<KeymapLine> line = ZBParseKeymapLine(c.value);
        ASSERT_TRUE(line) << c.value;
        EXPECT_EQ(line->key, c.key) << c.value;
        EXPECT_EQ(line->command, c.command) << c.value;
        EXPECT_EQ(line->dired, c.dired) << c.value;
        EXPECT_EQ(line->action.has_value(), c.action != nullptr) << c.value;
        // The check above records a mismatch but does not stop the test, so both sides must be
        // present before either one is read.
        if (line->action && c.action) {
            EXPECT_EQ(*line->action, c.action) << c.value;
        }
        // A selection that is not wholly a number, such as "2x", counts as bad and is left at 0.
        // The 2 is not taken from it.
        EXPECT_EQ(line->selection, c.selection) << c.value;
        EXPECT_EQ(line->badSelection, c.bad) << c.value;
    }
    EXPECT_FALSE(ZBParseKeymapLine("nocolon"));
}

TEST(Colors, Names)
{
    // The second argument is the color that "default" stands for. NoColor and an unknown name have
    // negative answers of their own, so a caller can tell them apart from real colors.
    EXPECT_EQ(check_color("brightred", 7), 9);
    EXPECT_EQ(check_color("NoColor", 7), -2);
    EXPECT_EQ(check_color("default", 7), 7);
    EXPECT_EQ(check_color("purple", 7), -3);
    EXPECT_STREQ(ZBColorNameOf(15), "white");
    // A number past the sixteen colors, 0 to 15, is named default.
    EXPECT_STREQ(ZBColorNameOf(16), "default");
}

TEST_F(ConfigFiles, IncludesAreLimitedToTheirKeysAndNestedLimitsCombine)
{
    // Three files include one another. The outer list allows JUSTIFY, BOLD_HEADERS, INCLUDE and
    // BOLD_H1, and the inner one JUSTIFY and NO_MARGINS. In the innermost file only JUSTIFY is on
    // both lists, so it is the only one of the three lines there to take effect.
    write("nested.cfg", "JUSTIFY:TRUE\nBOLD_H1:TRUE\nNO_MARGINS:TRUE\n");
    write("inner.cfg", "BOLD_HEADERS:TRUE\nPARTIAL:FALSE\ninclude:nested.cfg:JUSTIFY NO_MARGINS UNKNOWN_KEY\n");
    std::string main = write("main.cfg", "include:inner.cfg for JUSTIFY BOLD_HEADERS INCLUDE BOLD_H1\n");
    testing::internal::CaptureStderr();
    read_cfg(main, "main program", 1, nullptr);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(setting::bold_headers);
    EXPECT_TRUE(setting::partial) << "PARTIAL is not among the keys of the include";
    EXPECT_TRUE(setting::justify);
    EXPECT_FALSE(setting::bold_h1) << "the nested include does not list BOLD_H1";
    EXPECT_FALSE(setting::no_margins) << "the outer include does not list NO_MARGINS";
    // A refused line and a key name that does not exist are reported, and reading goes on after
    // both.
    EXPECT_NE(errors.find("PARTIAL is not allowed in the"), std::string::npos);
    EXPECT_NE(errors.find("unknown option name UNKNOWN_KEY"), std::string::npos);
}

TEST_F(ConfigFiles, ShowingTheConfigurationChangesNothing)
{
    write("more.cfg", "BOLD_H1:TRUE\n");
    std::string main = write("main.cfg", "JUSTIFY:TRUE\nhelpfile:<a&b>\ninclude:more.cfg\n");
    std::FILE *page = std::tmpfile();
    // With a page to write to, the reader copies the lines there and applies none of them, those
    // of the included file among them.
    ZBReadConfigFile(main, "", 1, page, nullptr);
    std::rewind(page);
    std::string shown(4096, '\0');
    shown.resize(std::fread(shown.data(), 1, shown.size(), page));
    std::fclose(page);
    EXPECT_FALSE(setting::justify);
    EXPECT_FALSE(setting::bold_h1);
    EXPECT_NE(shown.find("JUSTIFY:TRUE\n"), std::string::npos);
    // The characters that mean something in HTML are escaped, so the value appears on the page as
    // it stands in the file.
    EXPECT_NE(shown.find("helpfile:&lt;a&amp;b&gt;\n"), std::string::npos);
    EXPECT_NE(shown.find("    #&lt;begin  more.cfg&gt;\nBOLD_H1:TRUE\n    #&lt;end of more.cfg&gt;"),
              std::string::npos);
}

TEST_F(ConfigFiles, AnIncludeLoopEndsTheProgram)
{
    // The file includes itself without end, so the limit on nesting is what stops it. That ends
    // the program with status 1, hence the child process.
    std::string self = write("self.cfg", "include:self.cfg\n");
    EXPECT_EXIT(read_cfg(self, "main program", 1, nullptr), testing::ExitedWithCode(1),
                "More than 10 nested zorbel.cfg includes");
}

TEST_F(ConfigFiles, IncludedFilesAreFoundBesideTheirParent)
{
    fs::create_directory(directory_ + "/sub");
    write("sub/leaf.cfg", "JUSTIFY:TRUE\n");
    std::string parent = write("sub/parent.cfg", "include:leaf.cfg\n");
    // The main configuration named last does not exist, so the file can be found only beside the
    // one that includes it. An absolute path comes back unchanged.
    EXPECT_EQ(ZBLocateConfigFile("leaf.cfg", parent, "/nonexistent/zorbel.cfg"), directory_ + "/sub/leaf.cfg");
    EXPECT_EQ(ZBLocateConfigFile("/abs/x.cfg", parent, "/nonexistent/zorbel.cfg"), "/abs/x.cfg");
    // Reading the parent shows that includes really use this search and not the working directory.
    read_cfg(parent, "main program", 1, nullptr);
    EXPECT_TRUE(setting::justify);
}

TEST_F(ConfigFiles, ReloadReadsTheFileAgainAndKeepsTheCookieChoice)
{
    // The home directory is moved into the test's own directory, so a reload does not meet the
    // user's files.
    setenv("HOME", directory_.c_str(), 1);
    ZBSetTempDirectory(directory_ + "/");
    HTSACopy(setting::cfg, write("main.cfg", "JUSTIFY:TRUE\nPERSISTENT_COOKIES:TRUE\nCOOKIE_SAVE_FILE:/elsewhere\n"));
    // The name in force differs from the one in the file, so the result tells which of the two a
    // reload keeps.
    HTSACopy(setting::cookie_save_file, "/mine");
    setting::vi_keys_always_on = true; // as the options screen left it
    ZBReloadConfiguration();
    EXPECT_TRUE(setting::justify);
    EXPECT_TRUE(setting::vi_keys_always_on) << "the settings in force are read back after the configuration";
    // The file says TRUE, but the choice with which the program is running is kept.
    EXPECT_FALSE(setting::persistent_cookies);
    EXPECT_EQ(setting::cookie_save_file, "/elsewhere") << "with persistent cookies off the name may change";

    // With persistent cookies on, the save file is in use, and a new name in the configuration
    // must not replace it.
    setting::persistent_cookies = true;
    write("main.cfg", "COOKIE_SAVE_FILE:/third\n");
    ZBReloadConfiguration();
    EXPECT_EQ(setting::cookie_save_file, "/elsewhere");
}

TEST_F(ConfigFiles, ReloadResetsASwitchedValueOnlyWhereTheFileNamesIt)
{
    setenv("HOME", directory_.c_str(), 1);
    ZBSetTempDirectory(directory_ + "/");
    // These guards put both settings back at the end of the test, and they give each one a known
    // value from which to switch.
    ScopedValue<int> soup(setting::tagsoup, 0);
    ScopedValue<bool> links(setting::make_links_for_all_images, false);
    HTSACopy(setting::cfg, write("main.cfg", "TAGSOUP:sortasgml\n"));
    // Switching changes the value in use and not the configured one. The file then names TAGSOUP
    // with the same 0 as before, so a mere comparison of old and new settings would not notice
    // that the switch has to be undone.
    SGMLSwitchTagsoup();
    HTML_switchLinksForAllImages();
    ZBReloadConfiguration();
    EXPECT_EQ(SGMLTagsoup(), 0) << "named, although with the value the setting had before the switch";
    EXPECT_TRUE(HTML_linksForAllImages()) << "not named";
}

TEST_F(ConfigFiles, ConfigurationPage)
{
    std::string main = write("main.cfg", "JUSTIFY:TRUE\n");
    // 2 is the user mode that the word "adv" selects.
    setting::default_user_mode = 2;
    // A path of the test's own makes it visible if writing the page resets the program paths. They
    // are initialized again below for what follows.
    HTSetProgramPath(ppGZIP, "/opt/mine/gzip");
    std::FILE *page = std::tmpfile();
    ZBWriteConfigInfo(page, main);
    EXPECT_STREQ(HTGetProgramPath(ppGZIP), "/opt/mine/gzip") << "showing leaves the program paths as they were";
    HTInitProgramPaths();
    std::rewind(page);
    std::string shown(8192, '\0');
    shown.resize(std::fread(shown.data(), 1, shown.size(), page));
    std::fclose(page);
    EXPECT_TRUE(shown.starts_with("<pre>\n<em>The following is read from your zorbel.cfg file.\n"));
    // The page holds links besides the lines: to the compile-time options, to the reload and to
    // the configuration file itself.
    EXPECT_NE(shown.find("<a href=\"ZORBELCOMPILEOPTS:\">compile time options</a>"), std::string::npos);
    EXPECT_NE(shown.find("  <a href=\"ZORBELCFG://reload\">RELOAD THE CHANGES</a>\n"), std::string::npos);
    EXPECT_NE(shown.find("#<em>Your primary configuration <a href=\"file://localhost" + main + "\">"),
              std::string::npos);
    EXPECT_TRUE(shown.ends_with("JUSTIFY:TRUE\n</pre>\n"));
    EXPECT_FALSE(setting::justify);
}

TEST_F(ConfigFiles, ConfigurationPageIsWrittenOnceAndAgainAfterAReload)
{
    setenv("HOME", directory_.c_str(), 1);
    ZBSetTempDirectory(directory_ + "/");
    FetchRequest request;
    HTSACopy(setting::cfg, write("main.cfg", "JUSTIFY:TRUE\n"));
    std::optional<std::string> first = ZBWriteConfigInfoPage(request, "ZORBELCFG:");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->starts_with("file://localhost/"));
    std::ifstream page(first->substr(16));
    std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Zorbel.cfg Information"), std::string::npos);
    EXPECT_NE(text.find("JUSTIFY:TRUE"), std::string::npos);
    // Up to this point the file has only been shown. The setting changes with the reload link
    // further down.
    EXPECT_FALSE(setting::justify);
    // The second request returns the same address, which shows that no new page was made.
    EXPECT_EQ(ZBWriteConfigInfoPage(request, "ZORBELCFG:"), first) << "the page is kept while its file is there";
    ZBWriteConfigInfoPage(request, "ZORBELCFG://reload");
    EXPECT_TRUE(setting::justify) << "the reload link reads the configuration again";
}

TEST(IncludeLine, Forms)
{
    IncludeLine withFor = ZBParseIncludeLine("local.cfg for COLOR VIEWER");
    // The keys may follow the word for or a colon, and both forms give the same list. Two blanks
    // between keys do not make an empty one.
    EXPECT_EQ(withFor.file, "local.cfg");
    EXPECT_EQ(withFor.keys, (std::vector<std::string>{"COLOR", "VIEWER"}));
    IncludeLine withColon = ZBParseIncludeLine("local.cfg:COLOR  VIEWER");
    EXPECT_EQ(withColon.keys, withFor.keys);
    IncludeLine plain = ZBParseIncludeLine(" local.cfg ");
    EXPECT_EQ(plain.file, "local.cfg");
    // No keys means that the line itself names no limit.
    EXPECT_TRUE(plain.keys.empty());
}

} // namespace
