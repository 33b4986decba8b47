// A page drawn by curses on a pseudo-terminal, read back through a terminal emulator: the title row, the document
// rows, the highlighted link in reverse video and the status line.
#include "application/document/GridText.h"
#include "application/terminal/Curses.h"
#include "application/terminal/ScreenLinks.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"
#include "application/view/LinkHighlight.h"
#include "application/view/PageDisplay.h"
#include "application/view/ScreenPage.h"

#include "../document/Layout.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char *emulator = "/usr/bin/python3";

/// The screen that the bytes make on a 80x24 terminal: one line a row, then the cells in reverse video or on a
/// coloured background as "Rrow,col" lines.
std::string emulate(const std::string &bytes)
{
    // mkstemp writes the chosen name over the X's, so this has to be a writable array, and the
    // command below can be put together only after the call.
    char path[] = "/tmp/zbscreenXXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    // The shell takes the script in single quotes, so the Python code may use only double quotes
    // inside. A "\n" here is a real line break between statements, while "\\n" reaches Python as
    // an escape within a string. Rows and columns are printed counting from 0.
    std::string script = std::string(emulator) + " -c '" +
                         "import pyte,sys\n"
                         "s=pyte.Screen(80,24)\n"
                         "st=pyte.ByteStream(s)\n"
                         "st.feed(open(sys.argv[1],\"rb\").read())\n"
                         "print(\"\\n\".join(s.display))\n"
                         "print(\"\\n\".join(\"R%d,%d\"%(y,x) for y in range(24) for x in range(80) "
                         "if s.buffer[y][x].reverse or s.buffer[y][x].bg!=\"default\"))\n' " +
                         path;
    std::string out;
    if (std::FILE *pipe = popen(script.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // The output is larger than a single buffer can be relied on to hold, so it is gathered
        // until fread returns nothing.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    unlink(path);
    return out;
}

class TerminalPage : public Layout {};

TEST_F(TerminalPage, TitleRowsHighlightAndStatusLine)
{
    // Both the interpreter and its pyte module are needed; without them the test is skipped before
    // any process is forked.
    if (access(emulator, X_OK) != 0 || std::system("/usr/bin/python3 -c 'import pyte' 2>/dev/null") != 0)
        GTEST_SKIP() << "no terminal emulator to read the screen with";
    // The width is set before any text is added, to match the 80 columns of the pseudo-terminal.
    ZBSetCols(80);
    HText_addString(text, "First line of the page");
    HText_addChar(text, '\n');
    HText_addString(text, "See ");
    link("the other page", "http://example.test/other");
    HText_addString(text, " for more.");
    HText_addChar(text, '\n');
    HText_endAppend(text);

    int master = -1;
    struct winsize size = {24, 80, 0, 0};
    // Curses runs in a child with a terminal of its own, so its state never reaches the test
    // process. The child inherits the finished document through the fork.
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The terminal type and the locale must be in place before curses starts: the first
        // selects the control sequences, the second lets the accented letter go out as UTF-8.
        setenv("TERM", "xterm", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        setting::default_user_mode = 2;
        start_curses();
        ZBSetDisplayLines();
        auto page = std::make_unique<ZBScreenPage>();
        display_page(*page, text, 0, "");
        ZBhighlight(*page, true, 0, "");
        statusline("  Hello   from the   status line, caf\xc3\xa9");
        ZBRefresh();
        // _exit neither flushes stdio nor runs the exit handlers copied from the test process, so
        // pending output has to be pushed out first.
        std::fflush(stdout);
        _exit(0);
    }
    std::string bytes;
    char buffer[4096];
    // The output is drained before waiting for the child, which could otherwise block on a full
    // terminal buffer and never exit. On Linux the master reports an error, not end of file, once
    // the child's side is closed, so any failure except an interrupted call ends the loop.
    for (;;) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << bytes;

    std::string screen = emulate(bytes);
    std::vector<std::string> rows;
    // Cuts the output at line breaks; when no further break is found, the last piece is taken
    // whole and the cursor becomes empty.
    for (std::string_view cursor = screen; !cursor.empty();) {
        size_t end = cursor.find('\n');
        rows.emplace_back(cursor.substr(0, end));
        cursor = end == std::string_view::npos ? std::string_view() : cursor.substr(end + 1);
    }
    ASSERT_GE(rows.size(), 24u) << screen;
    // Row 0 holds the title, so the document starts at row 1.
    EXPECT_EQ(rows[1].substr(0, 22), "First line of the page");
    EXPECT_EQ(rows[2].substr(0, 33), "See [1]the other page for more.  ");
    // The status line loses its leading blanks and shows runs of blanks as one. The accented
    // letter takes two bytes, so 36 bytes cover 35 columns.
    EXPECT_EQ(rows[23].substr(0, 36), "Hello from the status line, caf\xc3\xa9   ");
    // The highlighted link stands out (colours or reverse video of the built-in "alink"), the text around it and its
    // label before it not.
    EXPECT_NE(screen.find("R2,7\n"), std::string::npos) << screen;
    // "See " fills columns 0 to 3 and "[1]" columns 4 to 6, so the 14 letters of the link run from
    // 7 to 20. The line break in the search text keeps "R2,7" from matching "R2,70".
    EXPECT_NE(screen.find("R2,20\n"), std::string::npos);
    EXPECT_EQ(screen.find("R2,0\n"), std::string::npos);
    EXPECT_EQ(screen.find("R2,4\n"), std::string::npos);
    EXPECT_EQ(screen.find("R2,6\n"), std::string::npos);
    EXPECT_EQ(screen.find("R2,21\n"), std::string::npos);
    EXPECT_EQ(screen.find("R1,0\n"), std::string::npos);
    EXPECT_NE(screen.find("R23,0\n"), std::string::npos);
}

} // namespace
