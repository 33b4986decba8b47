/*
 * Checks the table of anchors: which addresses share a record, how links find their destinations,
 * and when a document may be freed. Look-ups return an HTParentAnchor, whose core is the
 * HTParentAnchor0 that links point at; a core can exist without such a record.
 * HTAnchor_findChildAndLink makes links, which may stay pending until they are followed, and
 * HTAnchor_delete refuses a document that a text, a guard or a link still holds. The tests share
 * one table, so they choose separate addresses, and those that give a page a text release its
 * links and take the text off again.
 */
#include "library/address/HTAnchor.h"
#include "base/ScopeGuards.h"
#include "base/Trace.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/address/Settings.h"

#include "tests/unit/ScopedTraceLog.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Anchors never look inside a rendered document, so any address serves as one.
HText *fakeText(int &storage) { return reinterpret_cast<HText *>(&storage); }

TEST(HTAnchor, OneRecordPerIdentity)
{
    HTParentAnchor *plain = HTAnchor_findSimpleAddress("http://id.test/a");
    EXPECT_EQ(HTAnchor_findSimpleAddress("http://id.test/a"), plain);
    EXPECT_EQ(plain->address(), "http://id.test/a");

    HTByteString post = "q=1";
    // Post data is part of the identity and is compared by content: "q=1" finds this record again,
    // while "q=2" at the same address gets another.
    HTParentAnchor *posted = HTAnchor_findAddress({.address = "http://id.test/a", .post_data = &post});
    EXPECT_NE(posted, plain);
    EXPECT_EQ(HTAnchor_findAddress({.address = "http://id.test/a", .post_data = &post}), posted);
    HTByteString other = "q=2";
    EXPECT_NE(HTAnchor_findAddress({.address = "http://id.test/a", .post_data = &other}), posted);
    // An empty body is still a body. It must not be confused with a null pointer, which asks for
    // the plain document.
    HTByteString empty;
    HTParentAnchor *emptyPost = HTAnchor_findAddress({.address = "http://id.test/a", .post_data = &empty});
    EXPECT_NE(emptyPost, plain);
    EXPECT_EQ(HTAnchor_findAddress({.address = "http://id.test/a", .post_data = &empty}), emptyPost);

    // A request for the headers alone has a record of its own, so its result cannot stand in for
    // the document.
    HTParentAnchor *head = HTAnchor_findAddress({.address = "http://id.test/a", .head_request = true});
    EXPECT_NE(head, plain);
    EXPECT_TRUE(head->head_request);
}

// The byte-string traces show the copy of a form's body, never its bytes, which may hold a password.
TEST(HTAnchor, TheTraceOfPostDataKeepsItsBytes)
{
    ScopedValue trace(setting::trace, true);
    // The mask limits the trace to the byte-string group, so the text read back below comes from
    // the copying under test.
    ScopedValue groups(setting::trace_mask, static_cast<int>(TraceGroup::ByteStrings));
    // A temporary file is open for both writing and reading, which lets the test read back what
    // was traced.
    ScopedTraceLog log(std::tmpfile());
    HTByteString post = "user=jo&password=topsecret";
    HTParentAnchor *info = HTAnchor_findAddress({.address = "http://post.test/login", .post_data = &post});
    EXPECT_EQ(info->post_data, post);
    // The C library requires a repositioning between writing to a stream and reading from it, and
    // the reading has to start at the beginning anyway.
    std::rewind(ZBTraceLog());
    std::string traced;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, ZBTraceLog()))
        traced.append(buffer, n);
    // The file is closed while ZBTraceLog still returns it; its contents have already been copied
    // into the string.
    std::fclose(ZBTraceLog());
    // This shows that tracing was really on. Without it, the next check would also pass on an
    // empty log.
    EXPECT_THAT(traced, testing::HasSubstr("HTSABCopy("));
    EXPECT_THAT(traced, testing::Not(testing::HasSubstr("topsecret")));
}

TEST(HTAnchor, ABookmarkSkipsACoreWithoutRecord)
{
    HTChildAnchor *link = HTAnchor_findChildAndLink(HTAnchor_findSimpleAddress("http://bm.test/"), "", "page", nullptr);
    // Following the link makes just the core of its destination, with no record attached.
    HTParentAnchor0 *bare = HTAnchor_followLink(link)->parent;
    ASSERT_FALSE(bare->info);
    // A look-up that names a bookmark file cannot be answered by a core without a record, so it
    // makes a second core for the same address.
    HTParentAnchor *marked = HTAnchor_findAddress({.address = "http://bm.test/page", .bookmark = "marks.html"});
    EXPECT_NE(marked->core(), bare);
    EXPECT_EQ(HTAnchor_bookmark(marked), "marks.html");
    // From then on the plain look-up finds the core that has the record, not the bare one.
    EXPECT_EQ(HTAnchor_findSimpleAddress("http://bm.test/page")->core(), marked->core());
}

TEST(HTAnchor, FragmentsAreNamedChildren)
{
    // The fragment is split off before the look-up: the record belongs to the address without it,
    // and "sec" names a child of that record.
    HTParentAnchor *info = HTAnchor_findSimpleAddress("http://frag.test/p#sec");
    EXPECT_EQ(info->address(), "http://frag.test/p");
    HTChildAnchor *section = HTAnchor_findNamedChild(info->core(), "sec");
    ASSERT_TRUE(section);
    EXPECT_EQ(HTAnchor_findSimpleAddress("http://frag.test/p#sec"), info);
    EXPECT_EQ(HTAnchor_findNamedChild(info->core(), "sec"), section);
    // An empty name stands for no child.
    EXPECT_FALSE(HTAnchor_findNamedChild(info->core(), ""));

    // The full address is put together from the parent's address, a number sign and the child's
    // name.
    EXPECT_EQ(HTAnchor_address(section), "http://frag.test/p#sec");
    EXPECT_EQ(HTAnchor_address(info), "http://frag.test/p");
    EXPECT_EQ(HTAnchor_address(info->core()), "http://frag.test/p");
    EXPECT_FALSE(HTAnchor_address(nullptr));
    EXPECT_EQ(HTAnchor_shortAddress(HTAnchor_findSimpleAddress("file://localhost/tmp/x")), "file:///tmp/x");
}

TEST(HTAnchor, Links)
{
    // This variable only lends its address to fakeText and is never read, so it needs no value.
    int text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://link.test/dir/page");
    HTAnchor_setDocument(page, fakeText(text));

    // An internal link leads to a named child of the page itself. It is not entered among the
    // page's sources, so a document does not count as linked to merely because it links to itself.
    HTChildAnchor *inside = HTAnchor_findChildAndLink(page, "", "#top", HTInternalLink());
    ASSERT_TRUE(HTAnchor_followLink(inside));
    EXPECT_EQ(HTAnchor_followLink(inside), HTAnchor_findNamedChild(page->core(), "top"));
    EXPECT_TRUE(page->core()->sources.empty());

    // The address is resolved against the page, giving "/dir/other", and the fragment becomes a
    // child there. The destination's core lists this link among its sources.
    HTChildAnchor *away = HTAnchor_findChildAndLink(page, "", "other#part", nullptr);
    HTParentAnchor0 *other = HTAnchor_followLink(away)->parent;
    EXPECT_EQ(other->address, "http://link.test/dir/other");
    EXPECT_EQ(HTAnchor_address(HTAnchor_followLink(away)), "http://link.test/dir/other#part");
    EXPECT_EQ(other->sources.first(), away);
    EXPECT_EQ(HTAnchor_followLink(away), away->dest);
    // Asking for a type finds only a link of that type, and this one was made without any.
    EXPECT_FALSE(HTAnchor_followTypedLink(away, HTInternalLink()));

    // A base given by the document replaces the page's own address when links are resolved, so "x"
    // now lands below "/b/".
    page->base_from_document = true;
    HTSACopy(page->content_base, "http://base.test/b/");
    EXPECT_EQ(HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "x", nullptr))->parent->address,
              "http://base.test/b/x");

    // The same name with the same destination gives back the same child. A second destination
    // under that name gets a new child without a name, so the name keeps leading to the first one.
    HTChildAnchor *named = HTAnchor_findChildAndLink(page, "n", "one", nullptr);
    EXPECT_EQ(HTAnchor_findChildAndLink(page, "n", "one", nullptr), named);
    HTChildAnchor *again = HTAnchor_findChildAndLink(page, "n", "two", nullptr);
    EXPECT_NE(again, named);
    EXPECT_FALSE(again->name);
    EXPECT_EQ(HTAnchor_followLink(again)->parent->address, "http://base.test/b/two");

    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
}

// A plain link makes no anchor for its destination until it is followed, and reading its address makes none
// either; the one it makes is the document's only core, whether a look-up or the link asks first.
TEST(HTAnchor, APlainLinkMakesItsDestinationWhenFollowed)
{
    int text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("file://localhost/lazy/page");
    HTAnchor_setDocument(page, fakeText(text));
    // Two of these links are written alike and the third as an absolute path, but all three
    // resolve to one address.
    HTChildAnchor *first = HTAnchor_findChildAndLink(page, "", "a.html", nullptr);
    HTChildAnchor *second = HTAnchor_findChildAndLink(page, "", "/lazy/a.html", nullptr);
    HTChildAnchor *third = HTAnchor_findChildAndLink(page, "", "a.html", nullptr);
    // Asking whether there is a link, reading its address, its document or its short form must
    // leave it pending, which the check after these calls confirms.
    EXPECT_TRUE(HTAnchor_hasLink(first));
    EXPECT_EQ(HTAnchor_linkAddress(first), "file://localhost/lazy/a.html");
    EXPECT_EQ(HTAnchor_linkDocument(second), "file://localhost/lazy/a.html");
    std::string shortened;
    HTAnchor_appendLinkShortAddress(shortened, *third);
    EXPECT_EQ(shortened, "file:///lazy/a.html");
    EXPECT_TRUE(HTAnchor_linkPending(first) && HTAnchor_linkPending(second) && HTAnchor_linkPending(third));

    // The look-up makes the core before any of the links is followed, so each must find this one
    // instead of making its own.
    HTParentAnchor0 *core = HTAnchor_findSimpleAddress("file://localhost/lazy/a.html")->core();
    EXPECT_EQ(HTAnchor_followLink(first), core);
    EXPECT_FALSE(HTAnchor_linkPending(first));
    EXPECT_EQ(HTAnchor_followLink(second), core);
    EXPECT_EQ(HTAnchor_followTypedLink(third, nullptr), core);
    // The address reads the same as before, although the link now has a destination anchor.
    EXPECT_EQ(HTAnchor_linkAddress(first), "file://localhost/lazy/a.html");

    // A link's destination answers a bookmark's look-up as the empty record it stands for.
    HTChildAnchor *marked = HTAnchor_findChildAndLink(page, "", "b.html", nullptr);
    // The mark makes the difference to a bare core that a bookmark's look-up passes over: here the
    // look-up with a bookmark returns the link's own core and does not make a second one.
    HTAnchor_markLinkDestination(marked);
    HTParentAnchor0 *b = HTAnchor_followLink(marked)->parent;
    EXPECT_FALSE(b->info);
    EXPECT_EQ(HTAnchor_findAddress({.address = "file://localhost/lazy/b.html", .bookmark = "marks.html"})->core(), b);

    // A new base gives the same text another address.
    page->base_from_document = true;
    HTSACopy(page->content_base, "http://base.test/");
    // The text "a.html" was resolved before against the page's directory. What was kept for that
    // text must not be used again once the base has changed.
    EXPECT_EQ(HTAnchor_linkAddress(HTAnchor_findChildAndLink(page, "", "a.html", nullptr)), "http://base.test/a.html");
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
}

// A page of many plain links keeps each address whole, over many blocks, whether the link shares the part before
// its own text with others or gives its whole address.
TEST(HTAnchor, ManyPlainLinksKeepTheirAddresses)
{
    int text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://many.test/dir/page");
    HTAnchor_setDocument(page, fakeText(text));
    std::vector<std::pair<HTChildAnchor *, std::string>> links;
    // The remainder selects the kind of link: 0 gives a whole address, 1 a path below the page's
    // directory, 2 a path from the root. So 4 gives "sub/page4.html", expected below "/dir/", and
    // 5 gives "/top/5", expected directly after the host.
    for (int i = 0; i < 6000; ++i) {
        std::string href = i % 3 == 0   ? "https://other.test/p" + std::to_string(i)
                           : i % 3 == 1 ? "sub/page" + std::to_string(i) + ".html"
                                        : "/top/" + std::to_string(i);
        std::string expected = i % 3 == 0   ? href
                               : i % 3 == 1 ? "http://many.test/dir/" + href
                                            : "http://many.test" + href;
        links.emplace_back(HTAnchor_findChildAndLink(page, "", href, nullptr), expected);
    }
    // Checking starts only after all links have been made, so an address that a later one
    // overwrote or moved would be noticed.
    for (auto &[child, expected] : links)
        ASSERT_EQ(HTAnchor_linkAddress(child), expected);
    HTAnchor_markLinkDestination(links.back().first);
    EXPECT_EQ(HTAnchor_followLink(links.back().first)->parent->address, links.back().second);
    EXPECT_FALSE(HTAnchor_followLink(links.back().first)->parent->info);
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
}

// An address longer than the blocks that keep plain links' addresses is linked at once, and the links kept before
// and after it, of every kind, still reach a document that stays for them.
TEST(HTAnchor, AnAddressLongerThanABlockIsLinkedAtOnce)
{
    // The limit is raised to 1048576 first, because the address made below is more than 70000
    // characters long.
    ScopedValue limit(setting::max_uri_size, 1 << 20);
    int text, visited_text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://long.test/dir/page");
    HTAnchor_setDocument(page, fakeText(text));
    std::string huge = "sub/" + std::string(70000, 'x');
    HTChildAnchor *longLink = HTAnchor_findChildAndLink(page, "", huge, nullptr);
    // The link already has its destination, though nobody followed it.
    EXPECT_FALSE(HTAnchor_linkPending(longLink));
    EXPECT_EQ(HTAnchor_linkAddress(longLink), "http://long.test/dir/" + huge);
    std::vector<const char *> kept;
    // The first two spellings lead to one address, the third to a neighbour in the page's
    // directory and the last to another host. The pointers are read only after the loop, so
    // storing more addresses must leave earlier ones in place.
    for (const char *href : {"../visited", "/visited", "visited", "https://elsewhere.test/visited"}) {
        kept.push_back(HTAnchor_plainLinkAddress(page, href));
        ASSERT_TRUE(kept.back()) << href;
        HTAnchor_markAddressDestination(kept.back());
    }
    EXPECT_EQ(HTLinkAddresses::address(kept[0]), "http://long.test/visited");
    EXPECT_EQ(HTLinkAddresses::address(kept[1]), "http://long.test/visited");
    EXPECT_EQ(HTLinkAddresses::address(kept[2]), "http://long.test/dir/visited");
    EXPECT_EQ(HTLinkAddresses::address(kept[3]), "https://elsewhere.test/visited");

    HTParentAnchor *visited = HTAnchor_findSimpleAddress("http://long.test/visited");
    // Putting a text on and taking it off again is how these tests make a document count as
    // visited.
    HTAnchor_setDocument(visited, fakeText(visited_text));
    HTAnchor_setDocument(visited, nullptr);
    // No text holds the document any more; the kept plain addresses alone make the deletion fail.
    EXPECT_FALSE(HTAnchor_delete(visited->core()));
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
    EXPECT_TRUE(HTAnchor_delete(page->core()));
}

// The links of a page to one document share its core, whatever their fragments; a core freed in between, or a new
// base, gives the next link a core of its own.
TEST(HTAnchor, LinksToOneDocumentShareItsCore)
{
    int text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://share.test/dir/page");
    HTAnchor_setDocument(page, fakeText(text));
    // With a fragment the link leads to a child, so its parent is compared; the link without one
    // leads to the core itself.
    HTParentAnchor0 *doc = HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "doc#one", nullptr))->parent;
    EXPECT_EQ(HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "doc#two", nullptr))->parent, doc);
    EXPECT_EQ(HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "doc", nullptr)), doc);
    // Text that is written differently but resolves to the same address must reach the same core.
    EXPECT_EQ(HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "./doc#one", nullptr))->parent, doc);

    // The links that held the destination are gone after this call, so the pointer to it is not
    // used again and the core is looked up afresh.
    HTAnchor_unlinkChildren(page);
    HTAnchor *again = HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "doc#three", nullptr));
    EXPECT_EQ(again->parent, HTAnchor_findSimpleAddress("http://share.test/dir/doc")->core());
    EXPECT_EQ(HTAnchor_address(again), "http://share.test/dir/doc#three");

    // With the new base the text "doc#one", followed earlier, has to lead to the other host.
    page->base_from_document = true;
    HTSACopy(page->content_base, "http://base.test/");
    EXPECT_EQ(HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "doc#one", nullptr))->parent->address,
              "http://base.test/doc");
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
}

TEST(HTAnchor, InternalLinksOfAPostResultStayInIt)
{
    int text;
    HTByteString post = "a=b";
    HTParentAnchor *result = HTAnchor_findAddress({.address = "http://post.test/form", .post_data = &post});
    HTAnchor_setDocument(result, fakeText(text));
    // The text resolves to the address of the result without its post data, which on its own would
    // name a different record. Because the link is internal, it stays in the posted result and
    // does not lead to a plain request for the form.
    HTChildAnchor *link = HTAnchor_findChildAndLink(result, "", "form#end", HTInternalLink());
    EXPECT_EQ(HTAnchor_followLink(link)->parent, result->core());
    HTAnchor_unlinkChildren(result);
    HTAnchor_setDocument(result, nullptr);
}

TEST(HTAnchor, ADocumentThatIsLinkedToStays)
{
    int text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://keep.test/page");
    HTAnchor_setDocument(page, fakeText(text));
    HTParentAnchor *target =
        HTAnchor_parent(HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "target", nullptr)));
    // The title serves as a marker: a later look-up that still finds it reached this very record,
    // while a freed and newly made one has none.
    HTAnchor_setTitle(target, "remembered");

    // The page is held by its text, although nothing links to it, and the target by the page's
    // link, although it has no text.
    EXPECT_FALSE(HTAnchor_delete(page->core()));
    EXPECT_FALSE(HTAnchor_delete(target->core()));
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://keep.test/target")), "remembered");

    // Releasing the linking document's links lets the target go with them.
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
    // The look-up makes a new record here, so the earlier pointer to the target must not be used
    // after the links are released.
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://keep.test/target")), "");
    EXPECT_TRUE(HTAnchor_delete(page->core()));
}

// A link that was never followed keeps the document it leads to as well, once that document has been visited: its
// title stays for the list of links after its text has gone.
TEST(HTAnchor, ADocumentThatAnUnfollowedLinkLeadsToStays)
{
    int text;
    int visited_text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://wait.test/page");
    HTAnchor_setDocument(page, fakeText(text));
    HTChildAnchor *link = HTAnchor_findChildAndLink(page, "", "visited", nullptr);
    // A second pending link to another address makes sure that only the one that leads to the
    // visited document is tied to it.
    HTAnchor_findChildAndLink(page, "", "other", nullptr);
    HTParentAnchor *visited = HTAnchor_findSimpleAddress("http://wait.test/visited");
    HTAnchor_setDocument(visited, fakeText(visited_text));
    HTAnchor_setTitle(visited, "visited");
    HTAnchor_setDocument(visited, nullptr);

    EXPECT_FALSE(HTAnchor_delete(visited->core()));
    // The link was settled without being followed: it now points at the visited document's core,
    // which is what keeps that document.
    EXPECT_FALSE(HTAnchor_linkPending(link));
    EXPECT_EQ(HTAnchor_followLink(link), visited->core());
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://wait.test/visited")), "visited");

    // The linking document's own links keep nothing while they are released.
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
    // The missing title shows that the old record went once its last link had been released, and
    // that this one is new.
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://wait.test/visited")), "");
    EXPECT_TRUE(HTAnchor_delete(page->core()));
}

// A plain link that holds only its address, with no child anchor, keeps the visited document as well; the child made
// for it later leads to that same document.
TEST(HTAnchor, ADocumentThatALinkWithoutChildLeadsToStays)
{
    int text;
    int visited_text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://plain.test/dir/page");
    HTAnchor_setDocument(page, fakeText(text));
    // A link with a fragment needs a child anchor as its destination, so it cannot be kept as an
    // address alone and gives null.
    EXPECT_EQ(HTAnchor_plainLinkAddress(page, "other#part"), nullptr);
    EXPECT_EQ(HTAnchor_plainLinkAddress(page, "#part"), nullptr);
    ASSERT_TRUE(HTAnchor_plainLinkAddress(page, "x.html"));
    const char *address = HTAnchor_plainLinkAddress(page, "../visited");
    ASSERT_TRUE(address);
    // The returned pointer is a handle to the kept address; the text itself is read through
    // HTLinkAddresses.
    EXPECT_EQ(HTLinkAddresses::address(address), "http://plain.test/visited");
    // This proves the premise of the test: the page holds two addresses but no child anchor for
    // them.
    EXPECT_TRUE(page->unnamed_children.empty());
    HTParentAnchor *visited = HTAnchor_findSimpleAddress("http://plain.test/visited");
    HTAnchor_setDocument(visited, fakeText(visited_text));
    HTAnchor_setTitle(visited, "visited");
    HTAnchor_setDocument(visited, nullptr);

    // The refusal can rest only on the address the page keeps, as the document has no text and no
    // link anchor points at it.
    EXPECT_FALSE(HTAnchor_delete(visited->core()));
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://plain.test/visited")), "visited");
    // The child is made from the kept address and must find the existing core, not make another
    // for the same address.
    HTChildAnchor *child = HTAnchor_plainLinkChild(page, address);
    EXPECT_EQ(HTAnchor_followLink(child), visited->core());

    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://plain.test/visited")), "");
    EXPECT_TRUE(HTAnchor_delete(page->core()));
}

TEST(HTAnchor, AGuardedDocumentStays)
{
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://guard.test/");
    page->core()->guarded = true;
    // The guard alone is enough: the page has no text and nothing links to it.
    EXPECT_FALSE(HTAnchor_delete(page->core()));
    // Releasing the links of its text, as a load that replaces the text does, keeps the guard of the load.
    int text;
    HTAnchor_setDocument(page, fakeText(text));
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
    EXPECT_TRUE(page->core()->guarded);
    EXPECT_FALSE(HTAnchor_delete(page->core()));
    page->core()->guarded = false;
    EXPECT_TRUE(HTAnchor_delete(page->core()));
    // Deleting null is allowed and reports that nothing was deleted.
    EXPECT_FALSE(HTAnchor_delete(nullptr));
}

TEST(HTAnchor, DocumentsThatOnlyLinkToEachOtherGoTogether)
{
    // Each document is held by nothing but the other's link. Counting incoming links alone would
    // keep both for ever, so deletion has to see that no holder outside the pair is left.
    HTParentAnchor *one = HTAnchor_findSimpleAddress("http://cycle.test/one");
    HTAnchor_findChildAndLink(one, "to-two", "two", nullptr);
    HTParentAnchor *two = HTAnchor_findSimpleAddress("http://cycle.test/two");
    HTAnchor_findChildAndLink(two, "to-one", "one", nullptr);
    HTAnchor_setTitle(two, "two");
    EXPECT_TRUE(HTAnchor_delete(one->core()));
    // The title is gone, so deleting the first document took the second with it.
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress("http://cycle.test/two")), "");
}

TEST(HTAnchor, ScalesToManyLinksAndLongChains)
{
    constexpr int count = 100000;
    int text;
    HTParentAnchor *page = HTAnchor_findSimpleAddress("http://many.test/");
    HTAnchor_setDocument(page, fakeText(text));
    // The remainder spreads the 100000 links over 1000 destinations, so each gets 100. Following
    // every link makes it a real entry in its destination's sources, which the count for "p0" then
    // confirms.
    for (int i = 0; i < count; ++i)
        HTAnchor_followLink(HTAnchor_findChildAndLink(page, "", "p" + std::to_string(i % 1000), nullptr));
    HTParentAnchor0 *first = HTAnchor_findSimpleAddress("http://many.test/p0")->core();
    EXPECT_EQ(first->sources.count(), size_t(count / 1000));
    HTAnchor_unlinkChildren(page);
    HTAnchor_setDocument(page, nullptr);
    EXPECT_TRUE(HTAnchor_delete(page->core()));

    // Each document of a chain keeps the next through a named link; deleting the first lets all go.
    auto link = [](int i) { return "http://chain.test/" + std::to_string(i); };
    // Document 0 links to 1, 1 to 2 and so on, and the last link leads to number 100000. No
    // document has a text, so each after the first is held only by the one before it.
    for (int i = 0; i < count; ++i)
        HTAnchor_findChildAndLink(HTAnchor_findSimpleAddress(link(i)), "next", link(i + 1), nullptr);
    HTAnchor_setTitle(HTAnchor_findSimpleAddress(link(count - 1)), "last");
    // Freeing has to work through the chain without one nested call for each document, since
    // 100000 levels could exhaust the stack.
    EXPECT_TRUE(HTAnchor_delete(HTAnchor_findSimpleAddress(link(0))->core()));
    EXPECT_EQ(HTAnchor_title(HTAnchor_findSimpleAddress(link(count - 1))), "");
}

TEST(HTAnchorInfo, Texts)
{
    HTParentAnchor *info = HTAnchor_findSimpleAddress("http://info.test/");
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // without the break, the letters b, c and d would be read as part of the character codes.
    HTAnchor_setTitle(info, "a\x01"
                            "b\x02"
                            "c");
    // Control characters in a title are replaced by blanks, one for one, and the same holds for
    // text appended later.
    EXPECT_EQ(HTAnchor_title(info), "a b c");
    HTAnchor_appendTitle(info, "\x01"
                               "d");
    EXPECT_EQ(HTAnchor_title(info), "a b c d");
    // Passing no value removes the title altogether, which leaves the field unset and not merely
    // empty.
    HTAnchor_setTitle(info, std::nullopt);
    EXPECT_FALSE(info->title);

    EXPECT_TRUE(HTAnchor_setMessageID(info, "<id@host>"));
    // An empty message ID is refused and the one set before stays.
    EXPECT_FALSE(HTAnchor_setMessageID(info, ""));
    EXPECT_EQ(HTAnchor_messageID(info), "<id@host>");

    // A null anchor is accepted: reading gives an empty title or false, and setting does nothing.
    EXPECT_EQ(HTAnchor_title(nullptr), "");
    HTAnchor_setTitle(nullptr, "ignored");
    EXPECT_FALSE(HTAnchor_isIndex(nullptr));
    HTAnchor_setIndex(info, "http://info.test/search");
    EXPECT_TRUE(HTAnchor_isIndex(info));
}

TEST(HTAnchorInfo, CharsetStages)
{
    // The character sets have to be registered first; the look-up by MIME name below depends on
    // it.
    ZBStartCharsets();
    HTParentAnchor *info = HTAnchor_findSimpleAddress("http://stages.test/");
    HTSACopy(info->charset, "iso-8859-2");
    UCHandle latin2 = UCGetZBhndl_byMIME("iso-8859-2");
    ASSERT_GE(latin2, 0);
    // Nobody set this stage; its handle is worked out from the charset name stored in the record.
    EXPECT_EQ(HTAnchor_getUCZBhndl(info, UC_STAGE_DELIVERED), latin2);
    EXPECT_STREQ(HTAnchor_getUCInfoStage(info, UC_STAGE_DELIVERED)->info.MIMEname, UCInfo(latin2).MIMEname);

    HTParentAnchor *unknown = HTAnchor_findSimpleAddress("http://stages.test/unknown");
    HTSACopy(unknown->charset, "no-such-charset");
    {
        // The setting holds only inside this block, so the look-up that needs it has to happen
        // here, before the old value returns.
        ScopedValue assumed(setting::assume_unrec_charset, latin2);
        EXPECT_EQ(HTAnchor_getUCZBhndl(unknown, UC_STAGE_DELIVERED), latin2);
    }
    // A document that names no charset takes the default for unspecified ones, a different case
    // from a name that is not recognised.
    EXPECT_EQ(HTAnchor_getUCZBhndl(HTAnchor_findSimpleAddress("http://stages.test/none"), UC_STAGE_DELIVERED),
              UCZBhndl_for_unspec());
    // The later stages are not derived from the charset and stay at -1 until something sets them.
    for (int stage : {UC_STAGE_PARSER, UC_STAGE_STRUCTURED, UC_STAGE_TEXT})
        EXPECT_EQ(HTAnchor_getUCZBhndl(info, stage), -1);

    // The last argument is the strength of the setting. At strength 3 a later attempt with 2 is
    // refused and the handle stays 3, while another with 3 is as strong and replaces it by 5.
    EXPECT_TRUE(HTAnchor_setUCInfoStage(info, 3, UC_STAGE_PARSER, 3));
    EXPECT_FALSE(HTAnchor_setUCInfoStage(info, 4, UC_STAGE_PARSER, 2));
    EXPECT_EQ(HTAnchor_getUCZBhndl(info, UC_STAGE_PARSER), 3);
    EXPECT_TRUE(HTAnchor_setUCInfoStage(info, 5, UC_STAGE_PARSER, 3));
    EXPECT_EQ(HTAnchor_getUCZBhndl(info, UC_STAGE_PARSER), 5);

    // With -1 for the strength, the copy takes over that of the stage it came from, so the text
    // stage ends up with handle 5 held at 3.
    UCInfoStage *copy = HTAnchor_copyUCInfoStage(info, UC_STAGE_TEXT, UC_STAGE_PARSER, -1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->lock, 3);
    EXPECT_EQ(copy->handle, 5);
    // At this point the text stage is held at 3, more than the 2 offered, and the structured stage
    // has no charset to give.
    EXPECT_FALSE(HTAnchor_copyUCInfoStage(info, UC_STAGE_TEXT, UC_STAGE_STRUCTURED, 2));

    // A reset is not bound by the strength held: 0 is enough here, although the stage was held at
    // 3.
    EXPECT_TRUE(HTAnchor_resetUCInfoStage(info, -1, UC_STAGE_TEXT, 0));
    EXPECT_EQ(HTAnchor_getUCZBhndl(info, UC_STAGE_TEXT), -1);
    // A record for which no stage has been set up yet has nothing to reset, so the call reports
    // failure.
    EXPECT_FALSE(HTAnchor_resetUCInfoStage(HTAnchor_findSimpleAddress("http://stages.test/new"), 1, 0, 1));
    EXPECT_FALSE(HTAnchor_getUCInfoStage(nullptr, 0));
}

} // namespace
