#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/features/Settings.h"
#include "application/features/editor/ExternalEditor.h"
#include "application/features/search/Whereis.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(ExternalEditor, CommandsByEditor)
{
    struct Case {
        const char *editor;
        const char *line;
        const char *expected;
    } cases[] = {
        {"vi", "12", "vi +12 'my file.txt'"},
        {"/usr/bin/nvim -u NONE", "3", "/usr/bin/nvim -u NONE +3 'my file.txt'"},
        // The pico family takes "-t" as a word of its own.
        {"pico", "7", "pico +7 -t 'my file.txt'"},
        {"vi", "", "vi 'my file.txt'"},
        {"ed", "12", "ed 'my file.txt'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZBEditorCommand(c.editor, ZBEditorTakesLine(c.editor), c.line, "my file.txt"), c.expected)
            << c.editor;
}

TEST(ExternalEditor, ConfiguredEditorsTakeALineOnlyWhenNamedExactly)
{
    EXPECT_FALSE(ZBEditorTakesLine("myedit"));
    setting::positionable_editor.addObject("myedit");
    EXPECT_TRUE(ZBEditorTakesLine("myedit"));
    EXPECT_FALSE(ZBEditorTakesLine("myedit -x"));
    setting::positionable_editor.clear();
}

TEST(ExternalEditor, FailuresByWaitStatus)
{
    EXPECT_EQ(ZBEditorFailure(-1, "No such file"), "Error starting editor, No such file");
    EXPECT_EQ(ZBEditorFailure(9, ""), "Editor killed by signal");
    EXPECT_EQ(ZBEditorFailure(127 << 8, ""), "Error spawning editor, check your editor definition in the options menu");
    EXPECT_EQ(ZBEditorFailure(3 << 8, ""), "Editor returned with error status 3");
}

TEST(ExternalEditor, TheBackupGoesOnlyBesideTheBrowsersOwnTemporaryFiles)
{
    std::string name = (fs::temp_directory_path() / "zorbel-editor-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(name.data()));
    fs::path root = name;
    fs::create_directories(root / "temp");
    fs::create_directories(root / "user");
    ZBSetTempDirectory((root / "temp").string());
    for (const char *dir : {"temp", "user"}) {
        std::ofstream(root / dir / "text.html") << "x";
        std::ofstream(root / dir / "text.html~") << "backup";
    }
    ZBRemoveEditorBackup((root / "user" / "text.html").string());
    ZBRemoveEditorBackup((root / "temp" / "text.html").string());
    EXPECT_TRUE(fs::exists(root / "user" / "text.html~"));
    EXPECT_FALSE(fs::exists(root / "temp" / "text.html~"));
    fs::remove_all(root);
}

TEST(Whereis, FieldsAreFoundAsTheyAreShown)
{
    FormField password;
    password.type = F_PASSWORD_TYPE;
    HTSACopy(password.value, "secret");
    EXPECT_TRUE(ZBWhereisFieldMatch(&password, "******"));
    EXPECT_FALSE(ZBWhereisFieldMatch(&password, "*******"));
    EXPECT_FALSE(ZBWhereisFieldMatch(&password, "sec"));

    FormField radio;
    radio.type = F_RADIO_TYPE;
    radio.num_value = 1;
    EXPECT_TRUE(ZBWhereisFieldMatch(&radio, "(*)"));
    radio.num_value = 0;
    EXPECT_FALSE(ZBWhereisFieldMatch(&radio, "(*)"));

    FormField box;
    box.type = F_CHECKBOX_TYPE;
    box.num_value = 1;
    EXPECT_TRUE(ZBWhereisFieldMatch(&box, "[X]"));

    FormField list;
    list.type = F_OPTION_LIST_TYPE;
    list.select_list.resize(2);
    HTSACopy(list.select_list[1].name, "Second choice");
    EXPECT_TRUE(ZBWhereisFieldMatch(&list, "second"));

    FormField hidden;
    hidden.type = F_HIDDEN_TYPE;
    HTSACopy(hidden.value, "token");
    EXPECT_FALSE(ZBWhereisFieldMatch(&hidden, "token"));
    EXPECT_FALSE(ZBWhereisFieldMatch(nullptr, "x"));

    FormField text;
    HTSACopy(text.value, "Hello");
    EXPECT_TRUE(ZBWhereisFieldMatch(&text, "hello"));
    setting::case_sensitive_searching = true;
    EXPECT_FALSE(ZBWhereisFieldMatch(&text, "hello"));
    setting::case_sensitive_searching = false;
}
