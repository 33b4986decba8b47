/*
 * Checks the rule language that rewrites, refuses or redirects addresses before a load.
 * HTParseRuleLine adds lines to a rule list that the whole program shares, and HTTranslateByRules
 * passes an address through that list in order. It returns the resulting address, or nothing when
 * the load is refused or redirected. Conditions are read from the LoadRequest, a redirection's
 * target is left in the LoadOutcome, and a protect rule sets the current protection.
 */
#include "base/HTAtom.h"
#include "library/access/HTAAProt.h"
#include "library/access/HTAccess.h"
#include "library/access/HTRules.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/LoadState.h"

#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

class Rules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rule list outlives a test, so rules from the test before would otherwise still
        // apply.
        HTClearRules();
        outcome = LoadOutcome();
    }
    // Lines are added to the rules already there, and each must be accepted with 0.
    void rules(std::initializer_list<std::string_view> lines)
    {
        for (std::string_view line : lines)
            EXPECT_EQ(HTParseRuleLine(line), 0) << line;
    }

    /// The request that the rules are applied for: not typed by the user unless a test says so.
    LoadRequest request;
    /// Where a redirecting rule leaves its target.
    LoadOutcome outcome;
};

TEST_F(Rules, TranslateAddressesInOrder)
{
    struct Case {
        std::vector<std::string_view> lines;
        std::string_view address;
        std::optional<std::string_view> result;
    };
    // Each rule works on the result of the one before: "/a/x/y" becomes "/b/x/y", and the second
    // map's star then takes "y" to give "/c/y". A matching pass or useproxy ends the search, so a
    // later fail is not reached. A number sign starts a comment only at the start of a word, which
    // is why "/a#b" stays whole.
    const Case cases[] = {
        {{"map /a/* /b/*", "map /b/x/* /c/*"}, "/a/x/y", "/c/y"},
        {{"map /a/* /fixed"}, "/a/q", "/fixed"},
        {{"pass /p/*", "fail *"}, "/p/x", "/p/x"},
        {{"pass /p/*", "fail *"}, "/q", std::nullopt},
        {{"pass /p/* /r/*"}, "/p/x", "/r/x"},
        {{"useproxy * none", "useproxy * http://proxy:3128/"}, "http://h/", "NoProxy=http://h/"},
        {{"useproxy http://* http://proxy:3128/"}, "http://h/", "Proxied=http://proxy:3128/http://h/"},
        {{"useproxy * none", "pass *"}, "x", "NoProxy=x"},
        {{"fail * if redirected"}, "/any", "/any"},
        {{"fail /a#b"}, "/a#b", std::nullopt},
        {{"map /a/* /b/* # comment", "#fail *"}, "/a/1", "/b/1"},
        // Rules without a target are passed over.
        {{"map /a/*", "redirect /a/*"}, "/a/1", "/a/1"},
        {{"fail * if userspec"}, "/x", "/x"},
        {{"fail * if user"}, "/x", "/x"},
    };
    for (const Case &c : cases) {
        HTClearRules();
        for (std::string_view line : c.lines)
            HTParseRuleLine(line);
        EXPECT_EQ(HTTranslateByRules(c.address, request, outcome), c.result) << c.lines.front() << " for " << c.address;
    }
}

TEST_F(Rules, ConditionsFollowTheLoad)
{
    // Conditions may be shortened, here down to "r" for redirected. "unless" turns the condition
    // round, so the second rule spares only addresses the user typed.
    rules({"fail * if r", "fail /typed unless userspecified"});
    EXPECT_EQ(HTTranslateByRules("/typed", request, outcome), std::nullopt);
    request.user_specified_url = true;
    EXPECT_EQ(HTTranslateByRules("/typed", request, outcome), "/typed");
    // Once the load has been redirected the first rule refuses everything, so having been typed no
    // longer helps.
    request.redirectionCount = 1;
    EXPECT_EQ(HTTranslateByRules("/typed", request, outcome), std::nullopt);
}

TEST_F(Rules, RedirectionsGoToTheDispatcher)
{
    // The first rule only sets its flag and lets the search go on; the second ends it. The star's
    // text "page" moves into the target, and 301 marks the redirection as permanent.
    rules({"permitredirection /old/*", "redirect 301 /old/* /new/*"});
    EXPECT_EQ(HTTranslateByRules("/old/page", request, outcome), std::nullopt);
    EXPECT_EQ(outcome.redirectionLocation, "/new/page");
    EXPECT_TRUE(outcome.permanentRedirection);
    EXPECT_TRUE(outcome.permit_redirection);

    // Called by hand to drop the first half's rules and outcome; the old redirect and its flags
    // would otherwise remain.
    SetUp();
    // The request was not redirected, so the first rule is passed over and the second decides.
    // Without a number the redirection is not permanent.
    rules({"redirect /t /u if redirected", "redirect /t /v"});
    EXPECT_EQ(HTTranslateByRules("/t", request, outcome), std::nullopt);
    EXPECT_EQ(outcome.redirectionLocation, "/v");
    EXPECT_FALSE(outcome.permanentRedirection);
    EXPECT_FALSE(outcome.permit_redirection);
}

TEST_F(Rules, RefusedLines)
{
    // A missing argument, an unknown condition word and a condition word with nothing after it
    // each give -2.
    EXPECT_EQ(HTParseRuleLine("map"), -2);
    EXPECT_EQ(HTParseRuleLine("fail * when redirected"), -2);
    EXPECT_EQ(HTParseRuleLine("fail * if"), -2);
    EXPECT_EQ(HTParseRuleLine("bogus a b"), 0);
    EXPECT_EQ(HTParseRuleLine("   # only a comment"), 0);
    // None of the lines above left a rule behind: the refused "fail *" lines would otherwise have
    // stopped this address.
    EXPECT_EQ(HTTranslateByRules("/x", request, outcome), "/x");
}

TEST_F(Rules, MessagesKeepOneConversionForTheAddress)
{
    // Only the first %s survives: the address cannot be read as anything else.
    testing::internal::CaptureStderr();
    // The percent signs of the later conversions are turned into question marks, so "%d %n" is
    // printed as "?d ?n".
    rules({"alwaysalert /slow/* \"%s is slow %d %n%\""});
    // An alert only prints its message; the address comes through unchanged.
    EXPECT_EQ(HTTranslateByRules("/slow/x", request, outcome), "/slow/x");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("/slow/x is slow ?d ?n"), std::string::npos) << printed;
}

TEST_F(Rules, SuffixLinesRegisterTypes)
{
    // The fourth word is the value of the type. The second line leaves it out and gets 1.0.
    rules({"suffix .zbq application/x-zbq 8bit 0.7", "suffix .zbr text/x-zbr"});
    EXPECT_EQ(HTFile_formatOfName("a.zbq"), HTAtom_for("application/x-zbq"));
    // A tolerance is needed because 0.7 has no exact binary form, whereas 1.0 below has one.
    EXPECT_NEAR(HTFile_valueOf("a.zbq"), 0.7, 1e-6);
    EXPECT_EQ(HTFile_formatOfName("a.zbr"), HTAtom_for("text/x-zbr"));
    EXPECT_DOUBLE_EQ(HTFile_valueOf("a.zbr"), 1.0);
}

TEST_F(Rules, ReadsAFileAndSetsProtection)
{
    std::filesystem::path dir = privateDir();
    std::ofstream(dir / "prot.conf") << "Authenticate: Basic\n";
    std::ofstream(dir / "rules.conf") << "# rules\n"
                                      << "protect /secret/* " << (dir / "prot.conf").string() << " joe.staff\n"
                                      << "map /secret/* /open/*\n";
    EXPECT_TRUE(HTReadRulesFile((dir / "rules.conf").string()));
    EXPECT_FALSE(HTReadRulesFile((dir / "missing.conf").string()));
    // The protect rule does not end the search, so the address still reaches the map rule and is
    // changed there.
    EXPECT_EQ(HTTranslateByRules("/secret/a", request, outcome), "/open/a");
    const HTAAProt *prot = HTAA_getCurrentProtection();
    ASSERT_NE(prot, nullptr);
    EXPECT_EQ(prot->uid_name, "joe");
    EXPECT_EQ(prot->gid_name, "staff");
    EXPECT_EQ(HTTranslateByRules("/other", request, outcome), "/other");
    // The current protection belongs to the address translated last: one that meets no protect
    // rule clears what the address before it had set.
    EXPECT_EQ(HTAA_getCurrentProtection(), nullptr);
}

} // namespace
