/*
 * Checks how protection setup files become HTAAProt records, along with the group definitions and
 * the lexer beneath them. Tests write small files into a private directory and read them back
 * through HTAAProt_new, HTAA_parseGroupDef or HTAALexNext. The setups already read, the current
 * and default protection and the lexer's position are kept between calls. HTAALexStart therefore
 * has to come before the first item of every file that a test opens itself.
 */
#include "library/access/HTAAProt.h"
#include "library/access/HTGroup.h"
#include "library/access/HTLex.h"

#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The stream is a temporary, so the text is written out and the file closed before the path is
// returned. An existing file is overwritten, which lets a loop use one name again and again.
std::string writeFile(std::string_view name, std::string_view text)
{
    std::filesystem::path path = privateDir() / name;
    std::ofstream(path) << text;
    return path.string();
}

TEST(ProtectionFile, ReadsSchemesMaskAndValuesOnce)
{
    // The indented line continues the list of schemes, and a colon after the field name is
    // optional. The line with too many values stands before "Shape" to show that reading goes on
    // after it.
    std::string path = writeFile("setup.prot", "Authenticate: Basic, Pubkey,\n   Digest\n"
                                               "\n"
                                               "Mask (a, b)@(*.x, *.y), c\n"
                                               "Color red\n"
                                               "Broken: one two three\n"
                                               "Shape: round\n");
    HTAAProt *prot = HTAAProt_new("/doc", path, "joe");
    // Digest is no known scheme and is left out, while its neighbours are kept.
    std::vector<HTAAAuthScheme> schemes = {HTAA_BASIC, HTAA_PUBKEY};
    EXPECT_EQ(prot->valid_schemes, schemes);
    EXPECT_EQ(HTAssoc_lookup(&prot->values, "Color"), "red");
    EXPECT_EQ(HTAssoc_lookup(&prot->values, "Shape"), "round");
    EXPECT_EQ(prot->uid_name, "joe");
    EXPECT_EQ(prot->gid_name, "nogroup");
    ASSERT_TRUE(prot->mask_group);
    // A list before the at sign is bound to the list of addresses after it; the name without an at
    // sign is accepted from any address.
    EXPECT_EQ(HTAA_groupDefText(prot->mask_group.get()), "\nGroup NULL:\n\t[a; b] @ [*.x; *.y]\n\t[c] @ ANYADDRESS\n");

    // The second rule naming the file takes it from the cache, with its own address and names.
    std::filesystem::remove(path);
    HTAAProt *again = HTAAProt_new("/other", path, std::nullopt);
    EXPECT_EQ(again, prot);
    EXPECT_EQ(again->address, "/other");
    // Both pointers are the same record, so whoever still holds the first one now sees these names
    // too. The old user "joe" is not carried over.
    EXPECT_EQ(again->uid_name, "nobody");
    EXPECT_EQ(again->gid_name, "nogroup");
}

TEST(ProtectionFile, DefaultAndCurrentProtection)
{
    std::string path = writeFile("default.prot", "Auth Basic\n");
    HTAA_setCurrentProtection("/a", std::nullopt, "x.y");
    // With neither a file of its own nor a default to fall back on, there is no current
    // protection.
    EXPECT_EQ(HTAA_getCurrentProtection(), nullptr);
    HTAA_setDefaultProtection("/a", path, std::nullopt);
    ASSERT_NE(HTAA_getDefaultProtection(), nullptr);
    EXPECT_EQ(HTAA_getDefaultProtection()->valid_schemes, std::vector<HTAAAuthScheme>{HTAA_BASIC});
    HTAA_setCurrentProtection("/a", std::nullopt, "x.y");
    // Without a file the default record itself becomes current, and the names from this call are
    // written into it: "x.y" is split at the dot into user x and group y.
    ASSERT_EQ(HTAA_getCurrentProtection(), HTAA_getDefaultProtection());
    EXPECT_EQ(HTAA_getCurrentProtection()->gid_name, "y");
    HTAAClearProtection();
    EXPECT_EQ(HTAA_getCurrentProtection(), nullptr);
    // A file that cannot be read gives an empty setup.
    HTAAProt *missing = HTAAProt_new("/m", writeFile("unused", "") + ".none", "u.g");
    EXPECT_TRUE(missing->valid_schemes.empty());
}

TEST(GroupDefinitions, BrokenDefinitions)
{
    struct Case {
        std::string_view text;
        // No value means that the parser must return no definition at all, which differs from one
        // with an empty user list.
        std::optional<std::string_view> trace;
    };
    const Case cases[] = {
        {"a, b@c\n", "\nGroup NULL:\n\t[a] @ ANYADDRESS\n\t[b] @ [c]\n"},
        {"(a, b\n", "\nGroup NULL:\n\t[] @ ANYADDRESS\n"},
        {"a@, b\n", std::nullopt},
        {", a\n", std::nullopt},
        {"a b\n", "\nGroup NULL:\n\t[a] @ ANYADDRESS\n"},
    };
    for (const Case &c : cases) {
        std::string path = writeFile("group", c.text);
        std::FILE *file = std::fopen(path.c_str(), "r");
        // The lexer keeps state from the previous file, so it is started afresh for each case.
        HTAALexStart(file);
        std::unique_ptr<HTAAGroupDefinition> group = HTAA_parseGroupDef(file);
        std::fclose(file);
        if (c.trace)
            EXPECT_EQ(HTAA_groupDefText(group.get()), *c.trace) << c.text;
        else
            EXPECT_EQ(group, nullptr) << c.text;
    }
}

TEST(Lexer, ItemsLinesAndLongWords)
{
    std::string path = writeFile("lex", std::string(45, 'w') + " *.x:(\n@");
    std::FILE *file = std::fopen(path.c_str(), "r");
    HTAALexStart(file);
    EXPECT_EQ(HTAALexNext(file), LEX_ALPH_STR);
    // The word of 45 letters is one item whose text is cut to 39. The other six are consumed, not
    // returned as a second word, since the next item is the template.
    EXPECT_EQ(HTAALexText(), std::string(39, 'w'));
    EXPECT_EQ(HTAALexNext(file), LEX_TMPL_STR);
    EXPECT_EQ(HTAALexItemName(LEX_TMPL_STR), "template string '*.x'");
    EXPECT_EQ(HTAALexNext(file), LEX_FIELD_SEP);
    // The item pushed back is returned once more before reading goes on to the parenthesis.
    HTAALexPushBack(LEX_FIELD_SEP);
    EXPECT_EQ(HTAALexNext(file), LEX_FIELD_SEP);
    EXPECT_EQ(HTAALexNext(file), LEX_OPEN_PAREN);
    EXPECT_EQ(HTAALexNext(file), LEX_REC_SEP);
    // Reading the record separator moves the count on from the first line.
    EXPECT_EQ(HTAALexLine(), 2);
    EXPECT_EQ(HTAALexNext(file), LEX_AT_SIGN);
    EXPECT_EQ(HTAALexNext(file), LEX_EOF);
    std::fclose(file);
}

TEST(Ids, NamesAndIdsOfThisUser)
{
    std::string name(HTAA_UidToName(getuid()));
    // A user id may have no entry in the system's user database, for instance in a container; the
    // round trip is then skipped.
    if (!name.empty()) {
        EXPECT_EQ(HTAA_NameToUid(name), static_cast<int>(getuid()));
        EXPECT_EQ(HTAA_UidToName(getuid()), name);
    }
    EXPECT_EQ(HTAA_NameToUid("no-such-user-zz"), HTAA_NONE_ID);
    EXPECT_EQ(HTAA_NameToGid("no-such-group-zz"), HTAA_NONE_ID);
}

} // namespace
