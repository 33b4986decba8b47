#include "application/system/CommandAddresses.h"

#include <gmock/gmock.h>

TEST(CommandAddresses, LocalProgramsKeepTheirBlanks)
{
    std::string address = "  ZorbelExec:ls%20-l%09%2F";
    EXPECT_TRUE(ZBTrimExecURL(address));
    EXPECT_EQ(address, "ZorbelExec:ls -l %2F");
    address = " http://host/a%20b";
    EXPECT_FALSE(ZBTrimExecURL(address));
    EXPECT_EQ(address, "http://host/a%20b");

    address = "http://host/a b\tc";
    ZBCleanURLBlanks(address);
    EXPECT_EQ(address, "http://host/abc");
    address = "zorbelprog:run  this";
    ZBCleanURLBlanks(address);
    EXPECT_EQ(address, "zorbelprog:run this");

    address = "http://host/a b\x7F";
    ZBEscapeURLInPlace(address);
    EXPECT_EQ(address, "http://host/a%20b%7F");
    address = "zorbelexec:echo hi";
    ZBEscapeURLInPlace(address);
    EXPECT_EQ(address, "zorbelexec:echo hi");
}
