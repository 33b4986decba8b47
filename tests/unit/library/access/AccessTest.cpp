/*
 * Runs the document loader against `fakeLoad`, which stands in for real transfers under the
 * schemes `http` and `zbt`. Each fake load appends to `calls` and returns what `answer` yields, so
 * a test sets `answer`, loads an address, and then checks the record, the returned bool and
 * `HTLoad_outcome`. `calls`, `answer` and the proxy variables of the environment are shared by the
 * tests and cleared before each one, whereas the schemes are registered once for the suite. The
 * check of assumed character sets uses none of this and works on the charset settings directly.
 */
#include "application/document/GridText.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

struct Call {
    std::string physical;
    bool hadPost;
};
std::vector<Call> calls;
std::function<HTLoadStatus(std::string_view)> answer;

// Copies the address, since the view need not outlive the call, and notes whether the anchor
// carried post data at that moment. With no `answer` set the load succeeds.
HTLoadStatus fakeLoad(std::string_view physical, HTParentAnchor *anchor, HTFormat, HTStreamPtr, LoadRequest &)
{
    calls.push_back({std::string(physical), anchor->post_data.has_value()});
    return answer ? answer(physical) : load::Loaded;
}

class Dispatcher : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A first load registers the built-in schemes, so that these stand before them.
        LoadRequest first;
        HTAccess_loadAbsolute({.address = "zbt-unregistered:"}, first);
        // Static, because the loop hands out pointers to the entries, which have to stay valid
        // after this function returns.
        static const HTProtocol protocols[] = {{"http", fakeLoad}, {"zbt", fakeLoad}};
        for (const HTProtocol &protocol : protocols)
            HTAccess_addProtocol(&protocol);
    }
    void SetUp() override
    {
        calls.clear();
        answer = nullptr;
        // Proxy settings in the environment of whoever runs the tests would otherwise change the
        // addresses that reach `fakeLoad`.
        for (const char *name : {"no_proxy", "http_proxy", "zbt_proxy", "WWW_zbt_GATEWAY"})
            unsetenv(name);
    }

    // Every load in a test goes through the same `loadRequest`, so flags and the redirection count
    // carry over from one call to the next.
    bool load(std::string_view address) { return HTAccess_loadAbsolute({.address = address}, loadRequest); }

    LoadRequest loadRequest;
};

TEST_F(Dispatcher, NoProxyList)
{
    struct Case {
        const char *list;
        const char *url;
        bool bypass;
    };
    for (Case c :
         {Case{"*", "http://any.test/", true}, Case{"example.test", "http://www.example.test/", true},
          Case{"ample.test", "http://www.example.test/", true}, Case{"other.test", "http://example.test/", false},
          Case{"example.test:8080", "http://example.test:8080/", true},
          Case{"example.test:8080", "http://example.test/", false},
          Case{"example.test:80", "http://user@example.test/", true}, Case{"a.test, b.test", "http://b.test/", true},
          Case{"[::1]:0", "http://[::1]:99/", true}, Case{"news.test:119", "news://news.test/", true},
          Case{"any.test:80", "zbt://any.test/", true}}) {
        setenv("no_proxy", c.list, 1);
        EXPECT_EQ(HTAccess_noProxyFor(c.url), c.bypass) << c.list << " " << c.url;
    }
    unsetenv("no_proxy");
    // Even without a list a local file address bypasses the proxy.
    EXPECT_TRUE(HTAccess_noProxyFor("file://localhost/etc"));
    EXPECT_FALSE(HTAccess_noProxyFor("http://example.test/"));
}

TEST_F(Dispatcher, ProxiesAndGateways)
{
    setenv("zbt_proxy", "http://proxy.test:3128", 1);
    setenv("WWW_zbt_GATEWAY", "http://gateway.test/", 1);
    EXPECT_TRUE(load("zbt://site.test/a"));
    setenv("zbt_proxy", "http://proxy.test:3128/", 1);
    EXPECT_TRUE(load("zbt://site.test/b"));
    unsetenv("zbt_proxy");
    EXPECT_TRUE(load("zbt://site.test/c"));
    setenv("zbt_proxy", "http://proxy.test:3128/", 1);
    setenv("no_proxy", "site.test", 1);
    EXPECT_TRUE(load("zbt://site.test/d"));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].physical, "http://proxy.test:3128/zbt://site.test/a");
    EXPECT_EQ(calls[1].physical, "http://proxy.test:3128/zbt://site.test/b");
    EXPECT_EQ(calls[2].physical, "http://gateway.test/site.test/c");
    EXPECT_EQ(calls[3].physical, "zbt://site.test/d");
}

TEST_F(Dispatcher, RedirectionChains)
{
    // Each answer points to an address one `x` longer, so no target repeats and only the limit on
    // redirections can end the chain.
    answer = [](std::string_view physical) {
        std::string next(physical);
        next += "x";
        HTSACopy(HTLoad_outcome.redirectionLocation, next);
        return load::Redirecting;
    };
    std::string address = "zbt://r.test/";
    int loads = 0;
    // The loader does not follow a redirection itself: it returns false and leaves the target in
    // `pendingRedirection`, and the caller loads that next. The target is copied into `address`
    // before the next load can change it.
    while (!load(address) && HTLoad_outcome.pendingRedirection) {
        address = std::string(HTLoad_outcome.pendingRedirection.view());
        ++loads;
    }
    EXPECT_EQ(calls.size(), 11u); // the first address and ten redirection targets
    EXPECT_EQ(loadRequest.redirectionCount, 0);

    calls.clear();
    // Here the target is the address just loaded. That counts as a shown document, not as a
    // redirection to follow.
    answer = [](std::string_view physical) {
        HTSACopy(HTLoad_outcome.redirectionLocation, physical);
        return load::Redirecting;
    };
    EXPECT_TRUE(load("zbt://self.test/"));
    EXPECT_EQ(loadRequest.redirectionCount, 1);
}

TEST_F(Dispatcher, PermanentRedirectionIsRemembered)
{
    answer = [](std::string_view) {
        HTSACopy(HTLoad_outcome.redirectionLocation, "zbt://new.test/");
        HTLoad_outcome.permanentRedirection = true;
        return load::Redirecting;
    };
    HTParentAnchor *old = HTAnchor_findSimpleAddress("zbt://old.test/");
    EXPECT_FALSE(HTAccess_loadDocument("zbt://old.test/", old, WWW_PRESENT(), nullptr, loadRequest));
    EXPECT_EQ(HTLoad_outcome.pendingRedirection, "zbt://new.test/");
    // Emptied so that the check below proves the second request was answered from the remembered
    // target, without calling the handler.
    calls.clear();
    EXPECT_FALSE(HTAccess_loadDocument("zbt://old.test/", old, WWW_PRESENT(), nullptr, loadRequest));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(HTLoad_outcome.pendingRedirection, "zbt://new.test/");
}

TEST_F(Dispatcher, StatusesBecomeAnswers)
{
    for (auto [status, shown] : {std::pair{load::Loaded, true},
                                 {load::Partial, true},
                                 {load::NoData, false},
                                 {load::Interrupted, false},
                                 {load::Failed, false}}) {
        // The init capture makes a plain copy, as lambdas could not capture a structured binding
        // by name before C++20.
        answer = [status = status](std::string_view) { return status; };
        // Reset on each round, or the flag set by the partial load would still be there for the
        // statuses after it.
        HTLoad_outcome.loadIncomplete = false;
        EXPECT_EQ(load("zbt://status.test/" + std::to_string(HTLoadCode(status))), shown) << HTLoadCode(status);
        EXPECT_EQ(HTLoad_outcome.loadIncomplete, status == load::Partial);
    }
    EXPECT_FALSE(load("nosuch://x/"));
}

TEST_F(Dispatcher, ReloadPostsTheSameData)
{
    HTByteString data = "a=1";
    HTDocAddress request{.address = "zbt://form.test/", .post_data = &data};
    // `force_reload` and `forceReload` are two separate fields. The load clears the first, as
    // checked below; the test itself sets the second back to 0.
    loadRequest.force_reload = true;
    EXPECT_TRUE(HTAccess_loadAbsolute(request, loadRequest));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].hadPost);
    EXPECT_FALSE(loadRequest.force_reload);

    // A rendered copy that the RELOAD command fetches again posts the same data too.
    HTParentAnchor *anchor = HTAnchor_findAddress(request);
    // Gives the anchor a finished document, so that the next request finds a rendered copy and
    // only the reload setting makes it load again.
    HText *text = HText_New(anchor);
    HText_endAppend(text);
    HTAnchor_setDocument(anchor, text);
    loadRequest.forceReload = 2;
    EXPECT_TRUE(HTAccess_loadDocument(request.address, anchor, WWW_PRESENT(), nullptr, loadRequest));
    loadRequest.forceReload = 0;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].hadPost);
}

TEST_F(Dispatcher, SearchBuildsTheQuery)
{
    HTParentAnchor *here = HTAnchor_findSimpleAddress("zbt://search.test/page");
    // The query goes to the index address, not to the page, and replaces the old one after `?`.
    // Outer spaces are trimmed, the inner one becomes `+` and the ampersand `%26`.
    HTAnchor_setIndex(here, "zbt://search.test/find?old");
    EXPECT_TRUE(HTSearch("  two words&more ", here, loadRequest));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].physical, "zbt://search.test/find?two+words%26more");
}

TEST(AssumedCharset, PopRestoresWhatWasAssumedBefore)
{
    ZBStartCharsets();
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("zbt://charset.test/");
    UCHandle latin2 = UCGetZBhndl_byMIME("iso-8859-2");
    ASSERT_GE(latin2, 0);
    HTAnchor_setUCInfoStage(anchor, latin2, UC_STAGE_PARSER, 1);
    // Starts from a known handle, 0, so that the first pop has a definite value to return. The
    // second pop finds nothing left and returns -1.
    UCSetZBhndl_for_unspec(0);
    setting::assume_charset = "iso-8859-1";
    ZBUCPushAssumed(anchor);
    EXPECT_EQ(UCZBhndl_for_unspec(), latin2);
    EXPECT_EQ(ZBAssumedCharsetName(), "iso-8859-2");
    EXPECT_EQ(setting::assume_charset, "iso-8859-1") << "the setting stays as chosen";
    EXPECT_EQ(ZBUCPopAssumed(), 0);
    EXPECT_EQ(UCZBhndl_for_unspec(), 0);
    EXPECT_EQ(ZBAssumedCharsetName(), "iso-8859-1");
    EXPECT_EQ(ZBUCPopAssumed(), -1);
}

} // namespace

namespace {

TEST_F(Dispatcher, FailedReloadShowsThePreviousCopy)
{
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("zbt://copy.test/");
    HText *text = HText_New(anchor);
    HText_endAppend(text);
    HTAnchor_setDocument(anchor, text);
    ASSERT_EQ(HTAnchor_document(anchor), text);
    answer = [](std::string_view) { return load::Failed; };
    // Without this flag the existing copy would be shown at once and the failing handler never
    // reached; the single recorded call proves that it was.
    loadRequest.force_reload = true;
    EXPECT_TRUE(HTAccess_loadDocument("zbt://copy.test/", anchor, WWW_PRESENT(), nullptr, loadRequest));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(HTAnchor_document(anchor), text);

    // `answer` still fails, but the flag no longer forces a load, so the kept copy is enough.
    calls.clear();
    EXPECT_TRUE(HTAccess_loadDocument("zbt://copy.test/", anchor, WWW_PRESENT(), nullptr, loadRequest));
    EXPECT_TRUE(calls.empty()); // shown again without a load
}

} // namespace
