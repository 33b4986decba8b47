/*
 * Checks the base containers on small examples worked out by hand. HTList and HTLinkedList both
 * put new entries at the front, so iteration runs from newest to oldest, and HTChunk turns a
 * character code into UTF-8 bytes.
 */
#include "base/HTChunk.h"
#include "base/HTLinkedList.h"
#include "base/HTList.h"

#include <climits>
#include <gmock/gmock.h>

namespace {

TEST(HTList, IndexReverseAndAppend)
{
    HTList<int> list;
    for (int i : {1, 2, 3})
        list.addObject(i);
    EXPECT_EQ(list.indexOf(3), 0);
    EXPECT_EQ(list.indexOf(1), 2);
    EXPECT_EQ(list.indexOf(9), -1);

    HTList<int> other;
    for (int i : {4, 5})
        other.addObject(i);
    // The entries move over in their own order behind the existing ones, giving 3, 2, 1 and then
    // 5, 4, and the source list ends up empty.
    list.appendList(other);
    EXPECT_TRUE(other.empty());
    EXPECT_THAT(std::vector<int>(list.begin(), list.end()), testing::ElementsAre(3, 2, 1, 5, 4));
    list.reverse();
    EXPECT_THAT(std::vector<int>(list.begin(), list.end()), testing::ElementsAre(4, 5, 1, 2, 3));
}

// The links sit inside the item itself, so an item has to outlive its time in the list.
struct Linked {
    int value;
    HTListNode<Linked> node;
};

TEST(HTLinkedList, LinksAndUnlinksAnywhere)
{
    Linked items[4] = {{0, {}}, {1, {}}, {2, {}}, {3, {}}};
    HTLinkedList<Linked, &Linked::node> list;
    for (Linked &item : items)
        list.link(item);
    auto values = [&] {
        std::vector<int> seen;
        for (Linked *item = list.first(); item; item = list.next(item))
            seen.push_back(item->value);
        return seen;
    };
    EXPECT_THAT(values(), testing::ElementsAre(3, 2, 1, 0));
    // Linking an item twice is refused, both in the middle and at the front, where there is no
    // newer neighbour to tell by.
    EXPECT_FALSE(list.link(items[1]));
    EXPECT_FALSE(list.link(items[3]));
    EXPECT_EQ(list.count(), 4u);
    list.unlink(items[2]);
    list.unlink(items[0]);
    EXPECT_THAT(values(), testing::ElementsAre(3, 1));
    EXPECT_FALSE(items[2].node.newer || items[2].node.older);
    EXPECT_EQ(list.unlinkFirst(), &items[3]);
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.unlinkFirst(), &items[1]);
    EXPECT_EQ(list.unlinkFirst(), nullptr);
    EXPECT_TRUE(list.empty());
}

TEST(HTChunk, Utf8)
{
    // Most codes sit at the edge of an encoded length: 0x7FF is the last with two bytes, 0x800 the
    // first with three. Codes past Unicode still get five or six bytes, and -1 becomes the single
    // byte FF.
    std::pair<int, std::string_view> cases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {INT_MAX, "\xFD\xBF\xBF\xBF\xBF\xBF"},
        {-1, "\xFF"},
    };
    for (auto [code, bytes] : cases) {
        HTChunk chunk;
        chunk.putUtf8(code);
        EXPECT_EQ(chunk.view(), bytes) << code;
    }
}

} // namespace
