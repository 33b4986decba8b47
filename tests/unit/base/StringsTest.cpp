/*
 * Checks formatted printing, owned strings, interned names, the list, header parsing and the byte
 * scans, mostly against literal results. For the routines that work on eight bytes at once, a
 * plain loop over single bytes supplies the expected answer, and the two must agree at each
 * position. Many tests carry one object from line to line, so the order of their calls is part of
 * the test, above all where a string is assigned from a view of its own text.
 */
#include "base/Ascii.h"
#include "base/HTAtom.h"
#include "base/HTList.h"
#include "base/HTString.h"
#include "base/HeapString.h"
#include "base/Printf.h"
#include "base/ZBStrings.h"

#include <climits>
#include <gmock/gmock.h>
#include <set>
#include <type_traits>

using testing::ElementsAre;

TEST(Printf, FormatsByTheTypeOfEachArgument)
{
    EXPECT_EQ(HTSprintf("%s %s %s", "a", std::string("b"), HeapString("c")), "a b c");
    // %4.2s cuts bcd to bc and then pads it on the left to four columns, and the star takes the 1
    // before ef as its precision.
    EXPECT_EQ(HTSprintf("[%-4s|%4.2s|%.*s]", "a", "bcd", 1, "ef"), "[a   |  bc|e]");
    // The long figure is 2 to the 64th less 1, so this expectation needs a 64-bit size_t.
    EXPECT_EQ(HTSprintf("%d %lu %03o %02X %c %3d%%", -5, SIZE_MAX, 8, 10, 'z', 7),
              "-5 18446744073709551615 010 0A z   7%");
    // 2.25 lies exactly halfway and rounds to the even digit, 2.2. The numbered conversions choose
    // their argument by place, so 1$ goes back to the number after 2$ has printed x.
    EXPECT_EQ(HTSprintf("%.1f %2$s %1$.0f", 2.25, "x"), "2.2 x 2");
}

// Arguments print by their own type whatever the letter says: 1 for %s and two for %d. %n prints
// its 3 instead of storing through it, the last %s finds no argument and prints nothing, and the
// closing percent sign stays.
TEST(Printf, AFormatThatDoesNotMatchIsHarmless) { EXPECT_EQ(HTSprintf("%s %d %n %s%", 1, "two", 3), "1 two 3 %"); }

TEST(HeapString, MayBeGivenItsOwnText)
{
    HeapString text("abcdef");
    // The source is a view into the string being replaced, so the old text has to last until it
    // has been copied. abcdef becomes def, and appending its tail ef gives defef.
    HTSACopy(text, text.view().substr(3));
    HTSACat(text, text.view().substr(1));
    EXPECT_EQ(text, "defef");
    EXPECT_TRUE(HeapString(""));
    EXPECT_FALSE(HeapString());
}

TEST(SettingString, StartsAtItsDefaultAndOwnsWhatItIsGiven)
{
    // The default is the literal itself: changing the setting frees only the copies made since.
    static constinit SettingString setting{"default"};
    EXPECT_EQ(setting, "default");
    HTSACopy(setting, setting.view().substr(3));
    EXPECT_EQ(setting, "ault");
    HTSACat(setting, "s");
    EXPECT_EQ(setting.view(), "aults");
    // One argument is a view of the setting itself, so the new text must be complete before the
    // old buffer is freed.
    HTSAPrintf(setting, "%s-%d", setting.view(), 2);
    EXPECT_EQ(setting, "aults-2");
    // A reset setting holds no text, yet c_str still gives a readable string and not null.
    setting.reset();
    EXPECT_FALSE(setting);
    EXPECT_TRUE(setting.empty());
    EXPECT_STREQ(setting.c_str(), "");
    HTSACopy(setting, "");
    EXPECT_TRUE(setting);
    // No destructor runs at exit, so a static setting can still be read while other statics are
    // being destroyed.
    static_assert(std::is_trivially_destructible_v<SettingString>);
}

TEST(HTAtom, KeepsTheFirstSpelling)
{
    const HTAtom *atom = HTAtom_for("Test/Atom");
    EXPECT_EQ(HTAtom_for("tEST/aTOM"), atom);
    EXPECT_EQ(atom->name, "Test/Atom");

    // Many more atoms than the table first has room for: each stays one, under any case, as the table grows.
    std::vector<const HTAtom *> made;
    made.reserve(2000);
    for (int i = 0; i < 2000; ++i)
        made.push_back(HTAtom_for("type/many-" + std::to_string(i)));
    // This pass starts once all 2000 atoms exist, so an atom that the growing table had lost or
    // made twice would show up as a different pointer.
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(HTAtom_for("TYPE/Many-" + std::to_string(i)), made[i]) << i;
    EXPECT_EQ(HTAtom_for("TEST/ATOM"), atom);
    // A set drops repeated pointers, so equal sizes mean that no two names share an atom.
    EXPECT_EQ(std::set<const HTAtom *>(made.begin(), made.end()).size(), made.size());
}

TEST(HTList, CountsFromTheNewest)
{
    HTList<char> list;
    for (char c : {'a', 'b', 'c'})
        list.addObject(c);
    // Position 99 lies past the three items, so z goes to the far end and counts as the oldest.
    list.addObjectAt('z', 99);
    EXPECT_THAT(std::string(list.begin(), list.end()), "cbaz");
    EXPECT_EQ(list.removeNewest(), 'c');
    EXPECT_EQ(list.removeOldest(), 'z');
    EXPECT_TRUE(list.removeObject('a'));
    EXPECT_EQ(list.objectAt(0), 'b');
}

TEST(HTString, CertificateWildcards)
{
    // One star may stand for part of the first label and does not cross a dot: *.example.org
    // matches a.example.org, but not a.b.example.org or example.org. A star in the host name is no
    // wildcard and does not match even the same text.
    struct {
        const char *host, *certified;
        bool matches;
    } cases[] = {
        {"WWW.example.org", "www.EXAMPLE.org", true},  {"a.example.org", "*.example.org", true},
        {"web1.example.org", "w*1.example.org", true}, {"a.b.example.org", "*.example.org", false},
        {"example.org", "*.example.org", false},       {"example.org", "*.org", false},
        {"a.b.example.org", "a.*.example.org", false}, {"ab.example.org", "**.example.org", false},
        {"*.example.org", "a.example.org", false},     {"host", "*", false},
        {"*.example.org", "*.example.org", false},     {"a.example.org", "*.*.org", false},
        {"x.a.example.org", "x.*.example.org", false}, {"", "*", false},
    };
    for (auto [host, certified, matches] : cases)
        EXPECT_EQ(HTHostWildcardCmp(host, certified) == 0, matches) << host << " " << certified;
}

// Lowered eight bytes at a time: every byte value, at every place within and after a block of eight.
TEST(HTString, LowersAsciiOnly)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    for (size_t shift = 0; shift < 8; ++shift) {
        std::string text = std::string(shift, 'Q') + all, expected = text;
        // The single-byte ZBToLower gives the reference, so the block version must also leave the
        // bytes from 0x80 up as that does.
        for (char &c : expected)
            c = ZBToLower(c);
        asciiLowerInPlace(text);
        EXPECT_EQ(text, expected) << shift;
    }
}

TEST(HTString, DisplayCaseComparison)
{
    EXPECT_EQ(HTStrCaseCmp8("Hello", "hELLO"), 0);
    EXPECT_EQ(HTStrCaseCmp8("abc", "ab"), 1);
    EXPECT_EQ(HTStrCaseCmp8("ab", "abc"), -1);
    EXPECT_LT(HTStrCaseCmp8("abc", "abd"), 0);
    EXPECT_EQ(HTStrNCaseCmp8("abX", "ABy", 2), 0);
    // Here a longer string gives the value of its first extra character, where the comparison
    // without a limit gives 1 or -1.
    EXPECT_EQ(HTStrNCaseCmp8("abc", "ab", 3), 'c');
    EXPECT_EQ(HTStrNCaseCmp8("ab", "abc", 3), -'c');
    EXPECT_EQ(HTStrNCaseCmp8("ab", "AB", 5), 0);
}

TEST(HTString, FieldsAndTokens)
{
    // Each call moves the cursor past the field it returns. An escaped quote does not end the
    // field, and its backslash stays in the result.
    std::string_view cursor = R"( "a \"b\"" c)";
    EXPECT_EQ(HTNextField(cursor), R"(a \"b\")");
    EXPECT_EQ(HTNextField(cursor), "c");
    EXPECT_FALSE(HTNextField(cursor));

    auto tokens = [](std::string_view text, auto... sets) {
        std::vector<std::string_view> found;
        while (std::optional<HTToken> token = HTNextToken(text, sets...))
            found.push_back(token->text);
        return found;
    };
    // The comma inside quotes does not split a token. The quotes go only where the token begins
    // with one: in the last token a blank, no separator here, comes first, so they stay.
    EXPECT_THAT(tokens(R"(a,"b,c", "d,e")", ",", "\""), ElementsAre("a", "b,c", R"( "d,e")"));
    // With the default sets the nested comment disappears whole. The unclosed quote runs to the
    // end, and the backslash there has nothing to escape and stays.
    EXPECT_THAT(tokens(R"(x=1; (a (nested) comment) <y z> "" "open\)"), ElementsAre("x", "1", "y z", "", "open\\"));
}

TEST(ZBStrings, NumbersSaturate)
{
    EXPECT_EQ(leadingInt(" -12px"), -12);
    EXPECT_EQ(leadingInt("99999999999999999999999"), INT_MAX);
    EXPECT_EQ(parseDigits("80"), 80);
    EXPECT_FALSE(parseDigits("+80"));
    EXPECT_FALSE(parseDigits(""));
    EXPECT_EQ(ZBscanFloatStr(".25"), 0.25);
    EXPECT_EQ(ZBscanFloatStr("-2.5e3 x"), -2500);
    // strtod would read nan as a number, but this gives no value for it.
    EXPECT_FALSE(ZBscanFloatStr("nan"));
}

TEST(ZBStrings, Blanks)
{
    // The tab turns into a blank beside the one already there, giving two, while CR and LF
    // together leave one.
    EXPECT_EQ(ZBCollapseBlanks("a\t b\r\nc", false), "a  b c");
    EXPECT_EQ(ZBTrimAndCollapse(" a\t b\r\n"), "a b");
}

TEST(Ascii, WordTestsAgreeWithTheBytes)
{
    // Each byte value in each place of a word of otherwise ordinary letters.
    struct Bounds {
        // wordLeavesRange counts both bounds as inside, wordHasByteBetween counts neither: for 2
        // and 7, a byte of 2 does not leave the range but is not between them either.
        unsigned low, high;
    };
    // The filler letter m is 109, outside {2, 7} and {0, 0} but inside the others, so neighbours
    // of both sorts surround the byte under test.
    for (Bounds b : {Bounds{9, 127}, Bounds{' ', '~'}, Bounds{'!', '~'}, Bounds{2, 7}, Bounds{0, 0}, Bounds{1, 127}})
        for (int place = 0; place < 8; ++place)
            for (int value = 0; value < 256; ++value) {
                char bytes[8] = {'m', 'm', 'm', 'm', 'm', 'm', 'm', 'm'};
                bytes[place] = static_cast<char>(value);
                uint64_t word = wordAt(bytes);
                bool leaves = false, between = false;
                for (char c : bytes) {
                    leaves |= byteOf(c) < b.low || byteOf(c) > b.high;
                    between |= byteOf(c) > b.low && byteOf(c) < b.high;
                }
                ASSERT_EQ(wordLeavesRange(word, b.low, b.high), leaves) << b.low << " " << place << " " << value;
                ASSERT_EQ(wordHasByteBetween(word, b.low, b.high), between) << b.low << " " << place << " " << value;
            }
    std::string text(40, 'x');
    // 7, 8 and 9 lie around the edge of the first eight-byte word, and 39 is the last byte of the
    // text.
    for (size_t stop : {0, 7, 8, 9, 17, 39}) {
        std::string line = text;
        line[stop] = '\n';
        EXPECT_EQ(byteRangeEnd(line, 0, ' ', '~'), stop);
        // Past the newline nothing stops the scan, so it gives the size; for 39 the start, 40, is
        // already the end.
        EXPECT_EQ(byteRangeEnd(line, stop + 1, ' ', '~'), line.size());
    }
}
