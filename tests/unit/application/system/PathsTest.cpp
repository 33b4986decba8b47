/*
 * Checks how names typed by the user or suggested by a server become paths. Expectations are built
 * from CheckDir, ZBWorkingDirectory and the password database, so the tests hold for any user and
 * directory. Most tests are tables of an input and its exact result, where an empty string or
 * nullopt stands for a refusal. Settings are changed through ScopedValue, which puts them back
 * when its scope ends.
 */
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "base/Printf.h"
#include "base/ScopeGuards.h"
#include "base/ZBStrings.h"

#include <gmock/gmock.h>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string rootHome()
{
    // Root's home differs between systems, so it is looked up. getpwnam gives null where there is
    // no such entry.
    const passwd *root = getpwnam("root");
    return root ? root->pw_dir : "";
}

} // namespace

TEST(Paths, TildeExpansion)
{
    const std::string &home = CheckDir();
    EXPECT_EQ(ZBTildeExpand("~", false), home);
    EXPECT_EQ(ZBTildeExpand("~/notes/a.txt", false), home + "/notes/a.txt");
    // The name of an unknown user is left as it stands instead of being treated as an error.
    EXPECT_EQ(ZBTildeExpand("~nosuchuser4242/x", false), "~nosuchuser4242/x");
    EXPECT_EQ(ZBTildeExpand("~root/x", false), rootHome() + "/x");
    // The flag also expands a tilde after a slash within the path. It must be a whole part of the
    // path, so "a~b" below stays.
    EXPECT_EQ(ZBTildeExpand("dir/~/file", true), "dir/" + home + "/file");
    EXPECT_EQ(ZBTildeExpand("dir/~/file", false), "dir/~/file");
    EXPECT_EQ(ZBTildeExpand("a~b", true), "a~b");
}

TEST(Paths, NamesInTheHomeDirectory)
{
    const std::string &home = CheckDir();
    EXPECT_EQ(ZBPathInHome("./.zorbelrc"), home + "/.zorbelrc");
    EXPECT_EQ(ZBPathInHome("x", 1), "");
    // The limit includes one place beyond the text: home, a slash and "ab" take home.size() + 3,
    // which just fits in home.size() + 4. With a limit of 1 nothing fits, and the result is empty.
    EXPECT_EQ(ZBPathInHome("abcdef", home.size() + 4), home + "/ab");
    EXPECT_EQ(ZBHomeRelativePath("/etc/x"), "/etc/x");
    EXPECT_EQ(ZBHomeRelativePath("~/x"), home + "/x");
    EXPECT_EQ(ZBHomeRelativePath("x"), home + "/x");

    struct Case {
        const char *name;
        std::optional<std::string> file;
    } cases[] = {
        {"sig", "sig"},         {"~/mail/sig", "./mail/sig"},  {"~/sig", "sig"},        {"mail/sig", "./mail/sig"},
        {"./sig", "sig"},       {"/etc/passwd", std::nullopt}, {"../x", std::nullopt},  {"a/../../x", std::nullopt},
        {"dir/", std::nullopt}, {"~", std::nullopt},           {"~root", std::nullopt}, {".", std::nullopt},
        {"", std::nullopt},
    };
    // A name directly in the home directory comes back bare, and one further down gets "./" before
    // it. Names that are absolute, climb with "..", or name a directory give nothing.
    for (const Case &c : cases)
        EXPECT_EQ(ZBHomeFileName(c.name), c.file) << c.name;
}

TEST(Paths, SavePathsAndFileAddresses)
{
    EXPECT_EQ(ZBResolveSavePath("/tmp/a"), "/tmp/a");
    {
        // The inner scope ends the setting, so the same name goes to the home directory in the
        // check after it.
        ScopedValue space(setting::save_space, std::string("/srv/saves/"));
        EXPECT_EQ(ZBResolveSavePath("a.txt"), "/srv/saves/a.txt");
    }
    EXPECT_EQ(ZBResolveSavePath("a.txt"), CheckDir() + "/a.txt");
    EXPECT_EQ(ZBFileURLFromPath("/tmp/x y"), "file://localhost/tmp/x y");
    EXPECT_EQ(ZBFileURLFromPath("rel"), "file://localhost" + ZBWorkingDirectory() + "/rel");

    std::string result, target = "~/saved.html";
    // The tilde is expanded in target itself, and result gets the full path.
    EXPECT_TRUE(ZBCheckOutputTarget(result, target));
    EXPECT_EQ(target, CheckDir() + "/saved.html");
    EXPECT_EQ(result, target);
    target = "rel.html";
    EXPECT_TRUE(ZBCheckOutputTarget(result, target));
    EXPECT_EQ(result, ZBWorkingDirectory() + "/rel.html");
    target = "/dev/null";
    EXPECT_FALSE(ZBCheckOutputTarget(result, target));
    target = "|lpr";
    EXPECT_TRUE(ZBCheckOutputTarget(result, target));
    // The same "|lpr" was accepted just above; the shell restriction alone turns it down.
    ScopedValue noShell(restriction::shell, true);
    EXPECT_FALSE(ZBCheckOutputTarget(result, target));
}

TEST(Paths, SuggestedSaveNamesArePlainNames)
{
    struct Case {
        const char *address;
        const char *name;
    } cases[] = {
        {"http://host/dir/my%20file.html", "my-file.html"},
        {"http://host/dir/sub/", "sub"},
        {"http://host/it's \"q\"", "it-s--q-"},
        {"http://host/a%2Fb", "b"},
        {"http://host/%7Cshutdown", "_shutdown"},
        {"http://host/~user", "_user"},
        // Names a server suggests: never a path, a hidden file, an option or more than one word.
        {"../../.bashrc", "_bashrc"},
        {"..", "_."},
        {"-rf", "_rf"},
        {"--output=x", "_-output=x"},
        {"/etc/passwd", "passwd"},
        {"a b;rm -rf ~", "a-b;rm--rf-~"},
        {"$(reboot)`id`'x'.dat", "$(reboot)`id`-x-.dat"},
        {" lead", "_lead"},
        {"http://host/x%0Ay%01", "x-y-"},
        {"http://host/%252F", "%2F"},
        {"http://host/index  [2]", "index"},
    };
    // Escapes are decoded once and before the last part is taken: a%2Fb gives "b", while %252F
    // gives "%2F". Only a leading character is changed to '_', so "--output=x" keeps its second
    // dash. Spaces, quotes and control characters become '-'.
    for (const Case &c : cases)
        EXPECT_EQ(ZBSuggestSaveName(c.address), c.name) << c.address;

    ZBSetTempDirectory("/tmp/zorbel-test/");
    // Has the form of the program's own temporary names, process number included. Such a name
    // means nothing to the user and is replaced by a plain one.
    std::string own = "file://localhost/tmp/zorbel-test/" + HTSprintf("Z%u-42TMP.html", getpid());
    EXPECT_EQ(ZBSuggestSaveName(own), "temp.html");
}

TEST(Paths, SmallHelpers)
{
    EXPECT_EQ(ZBLastPathPart("/a/b.txt"), "b.txt");
    EXPECT_EQ(ZBLastPathPart("b.txt"), "b.txt");
    EXPECT_EQ(ZBLastSlash("/a/b"), 2u);
    EXPECT_FALSE(ZBLastSlash("ab"));
    std::string address = "page#frag#more";
    // Cuts at the first '#', so later ones go with it.
    EXPECT_EQ(ZBCutFragment(address), 4u);
    EXPECT_EQ(address, "page");
    EXPECT_EQ(ZBTrimOneSlash("a//"), "a/");
    EXPECT_EQ(ZBTrimTrailingSlashes("a//"), "a");
    std::string directory = "a";
    EXPECT_EQ(ZBAddSlashIfMissing(directory), 2u);
    // The result is the length afterwards, the same whether or not a slash was added. An empty
    // name stays empty, as a slash alone would name the root directory.
    EXPECT_EQ(ZBAddSlashIfMissing(directory), 2u);
    std::string empty;
    EXPECT_EQ(ZBAddSlashIfMissing(empty), 0u);

    ZBRememberFileName("one");
    ZBRememberFileName("two");
    ZBRememberFileName("one");
    ZBRememberFileName("");
    // A name given twice is listed once, and the empty one is not kept.
    EXPECT_THAT(ZBRecentFileNames(), testing::ElementsAre("one", "two"));
}
