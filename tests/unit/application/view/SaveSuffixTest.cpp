// The suffix of a file name that a document is saved under follows the document's compression.
#include "application/view/DocumentInfo.h"

#include "library/address/HTAnchor.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveSuffix, FollowsTheCompression)
{
    HTParentAnchor *plain = HTAnchor_findSimpleAddress("http://example.test/plain");
    HTParentAnchor *gzipped = HTAnchor_findSimpleAddress("http://example.test/gzipped");
    // Only this record gets an encoding; the plain one stays without, so the two differ in nothing
    // else that matters here.
    HTSACopy(gzipped->content_encoding, "gzip");
    // With force, a plain document loses its compression suffix, and "tgz" shrinks to "tar". A
    // gzipped one gains ".gz", a trailing dot being reused rather than doubled. "-GZ" is
    // recognised in either case and rewritten as ".gz", which does not count as appended.
    struct Case {
        HTParentAnchor *record;
        bool force;
        const char *name, *saved;
        bool appended;
    } cases[] = {
        {plain, true, "dir/archive.tgz", "dir/archive.tar", false},
        {plain, true, "dir/notes.txt.gz", "dir/notes.txt", false},
        {plain, false, "dir/notes.txt.gz", "dir/notes.txt.gz", false},
        {gzipped, false, "dir/archive.tar", "dir/archive.tar.gz", true},
        {gzipped, false, "dir/archive.", "dir/archive.gz", true},
        {gzipped, false, "dir/archive.tar-GZ", "dir/archive.tar.gz", false},
        {plain, true, "dir/archive.tar-gz", "dir/archive.tar", false},
    };
    for (const Case &c : cases) {
        // The name is changed in place, so each case works on its own copy.
        std::string name = c.name;
        EXPECT_EQ(HTadjust_save_suffix(name, c.record, c.force), c.appended) << c.name;
        EXPECT_EQ(name, c.saved) << c.name;
    }
}

} // namespace
