/*
 * Checks that blanks are removed or escaped in ordinary addresses but kept in zorbelexec and
 * zorbelprog ones, where they separate the words of a command.
 */
#include "application/system/CommandAddresses.h"

#include <gmock/gmock.h>

TEST(CommandAddresses, LocalProgramsKeepTheirBlanks)
{
    struct Case {
        void (*tidy)(std::string &);
        const char *address;
        const char *tidied;
    } cases[] = {
        {ZBCleanURLBlanks, "http://host/a b\tc", "http://host/abc"},
        {ZBCleanURLBlanks, "zorbelprog:run  this", "zorbelprog:run this"},
        {ZBEscapeURLInPlace, "http://host/a b\x7F", "http://host/a%20b%7F"},
        {ZBEscapeURLInPlace, " zorbelexec:echo hi", "zorbelexec:echo hi"},
    };
    for (const Case &c : cases) {
        std::string address = c.address;
        c.tidy(address);
        EXPECT_EQ(address, c.tidied) << c.address;
    }

    // Leading blanks go, "%20" and the tab "%09" end up as plain blanks, and "%2F" stays escaped.
    // Other addresses only lose their leading blanks.
    std::string address = "  ZorbelExec:ls%20-l%09%2F";
    EXPECT_TRUE(ZBTrimExecURL(address));
    EXPECT_EQ(address, "ZorbelExec:ls -l %2F");
    address = " http://host/a%20b";
    EXPECT_FALSE(ZBTrimExecURL(address));
    EXPECT_EQ(address, "http://host/a%20b");
}
