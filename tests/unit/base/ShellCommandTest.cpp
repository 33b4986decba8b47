/*
 * Checks how shell commands are built, by comparing strings and by running the results in a real
 * shell. The quoting cases compare against fixed text, while the literal-value cases send each
 * built command through shellOutput and compare what the shell prints with the value that went in.
 * The last test passes one command string through successive calls, so most expectations there
 * rest on the text left by the calls before.
 */
#include "base/ShellCommand.h"

#include <cstdio>
#include <filesystem>
#include <gmock/gmock.h>

namespace {

/// What the shell prints for a command.
std::string shellOutput(const std::string &command)
{
    std::string output;
    if (std::FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // Output longer than the buffer arrives in pieces of at most 256 bytes; a read of zero, at
        // the end or on an error, ends the loop.
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

TEST(ShellCommand, QuotesAllButPlainWords)
{
    // A single quote cannot stand inside single quotes, so the quoting is closed, the quote is put
    // between double quotes, and the quoting is opened again.
    std::pair<const char *, const char *> cases[] = {
        {"plain-1.0_a/b:c@d%e+f,g", "plain-1.0_a/b:c@d%e+f,g"},
        {"", ""},
        {"a b", "'a b'"},
        {"it's", "'it'\"'\"'s'"},
        {"[ab]", "'[ab]'"},
        {"~root", "'~root'"},
        {"a=b", "'a=b'"},
    };
    for (auto [text, quoted] : cases)
        EXPECT_EQ(HTQuoteParameter(text), quoted) << text;
}

TEST(ShellCommand, TheShellTakesValuesLiterally)
{
    // A file that a pattern would match, in a directory of its own.
    auto directory = std::filesystem::temp_directory_path() / ("zorbel-shell-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::FILE *file = std::fopen((directory / "a").c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
    std::string cd = "cd " + HTQuoteParameter(directory.string()) + " && ";

    // Unquoted, [ab] would turn into a, the name of the file made above, and $HOME or `id` into
    // whatever they expand to.
    for (const char *value : {"[ab]", "*", "~", "~root", "a b", "$HOME", "`id`", "it's", "\"q\"", "a\\b"}) {
        // "%.9999s" is no marker.
        for (const char *format : {"printf '%.9999s\\n' %s", "printf '%.9999s\\n' '%s'", "printf '%.9999s\\n' \"%s\"",
                                   "printf '%.9999s\\n' \"$(printf '%.9999s' %s)\""}) {
            // The value lands bare, in single quotes, in double quotes and in a command
            // substitution, so its quoting has to suit what surrounds the marker.
            std::string command = HTBuildCommand(format, {value});
            EXPECT_EQ(shellOutput(cd + command), std::string(value) + "\n") << command;
        }
    }
    std::filesystem::remove_all(directory);
}

TEST(ShellCommand, BuildsOneParameterAtATime)
{
    constexpr std::string_view format = "cmd %s -o %s end";
    std::string command = "old";
    // Parameter 1 starts the command afresh: "old" is dropped and the format is copied up to the
    // first marker.
    HTAddParam(command, format, 1, "x y");
    EXPECT_EQ(command, "cmd 'x y'");
    HTAddUnquotedParam(command, format, 2, "$OUT");
    EXPECT_EQ(command, "cmd 'x y' -o $OUT");
    // The format has two markers, so a third parameter adds nothing, and HTEndParam then appends
    // the text after the last marker.
    HTAddParam(command, format, 3, "spare");
    HTEndParam(command, format, 3);
    EXPECT_EQ(command, "cmd 'x y' -o $OUT end");

    // The value goes in without quotes, so its blanks go on separating words.
    HTAddExpandedParam(command, "%s %s", 1, "vi -c 1");
    EXPECT_EQ(command, "vi -c 1");
    HTAddParam(command, "%s %s", 2, "my file");
    HTEndParam(command, "%s %s", 2);
    EXPECT_EQ(command, "vi -c 1 'my file'");

    command = "kept";
    // Number 0 leaves the command as it was, unlike number 1.
    HTAddParam(command, format, 0, "ignored");
    HTEndParam(command, "no markers", 0);
    EXPECT_EQ(command, "keptno markers");

    // %% is a literal percent sign, so the s after it does not count; %s and %d make two.
    EXPECT_EQ(HTCountCommandArgs("%%s %s %d"), 2);
    // A marker left without a value stays in the command as written.
    EXPECT_EQ(HTBuildCommand("lpr %s %s", {"a"}), "lpr a %s");
}

} // namespace
