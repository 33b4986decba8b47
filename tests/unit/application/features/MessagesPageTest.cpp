/*
 * Stores 42 messages and checks the order, numbering and escaping of the 40 that the page lists.
 */
#include "application/features/messages/MessageRing.h"

#include <gtest/gtest.h>

TEST(MessagesPage, ListsTheNewestFirstEscapedAndForgetsTheOldest)
{
    EXPECT_NE(ZBMessagesPageText().find("(No messages yet)"), std::string::npos);
    for (int i = 1; i <= 41; ++i)
        ZBStoreMessage("message " + std::to_string(i));
    ZBStoreMessage("Alert!: <a href=\"x\">");
    std::string page = ZBMessagesPageText();
    EXPECT_NE(page.find("<li value=40> <em>Alert!: &lt;a href=\"x\"&gt;</em>\n<li value=39> <em>message 41</em>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<li value=1> <em>message 3</em>\n</ol>"), std::string::npos) << page;
    // The "<" ends the number, so that messages 20 to 29 do not count as a match.
    EXPECT_EQ(page.find("message 2<"), std::string::npos);
}
