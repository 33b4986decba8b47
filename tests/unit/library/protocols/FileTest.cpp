/*
 * Checks how local files are named, typed, listed and loaded, from suffix lookups up to whole
 * HTLoadFile calls on files in a temporary directory. Much of it works on state of the whole
 * process: the suffix registry, the presentation list, the settings, the environment and the
 * global in which captured output lands. The fixtures build on each other: Suffixes fills the
 * registry once per suite, LocalFiles adds files and capturing conversions, and Variants replaces
 * those conversions. Listing output goes to a Recorder instead, which turns the calls made on it
 * into text that can be compared.
 */
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/Settings.h"
#include "base/ScopeGuards.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/address/HTAnchor.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLElements.h"
#include "library/markup/HTMLGen.h"
#include "library/protocols/file/DirectoryListing.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/file/Settings.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTStream.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Records element events and text as a small markup.
class Recorder : public HTStructured {
public:
    std::string_view className() const override { return "Recorder"; }
    // Does nothing, so a Recorder can live on the stack and its text can still be read after the
    // code under test has finished with it.
    void free() override {}
    void abort(int) override {}
    void put_character(char c) override { out += c; }
    void put_block(std::string_view bytes) override { out += bytes; }
    // Writes the element as its number and shows no attribute but the address of a link. HTML_A is
    // number 0, so a link to "sub" reads "<0 href=sub>" in the expected texts.
    int start_element(int element, const bool *present, const char **value, int, HeapString *) override
    {
        out += "<" + std::to_string(element);
        if (element == HTML_A && present[HTML_A_HREF])
            out += std::string(" href=") + value[HTML_A_HREF];
        out += ">";
        return 0;
    }
    int end_element(int element, HeapString *) override
    {
        out += "</" + std::to_string(element) + ">";
        return 0;
    }
    // Entities leave no trace in the text, so a test cannot notice one through this class.
    int put_entity(int) override { return 0; }
    std::string out;
};

struct TypeCase {
    const char *name;
    const char *type;
    const char *encoding;
};

/// Each name is typed, and encoded, as its row says.
void expectTypes(std::initializer_list<TypeCase> cases)
{
    for (TypeCase c : cases) {
        // Starts as null for each name, so the check below shows that this very call set it.
        const HTAtom *encoding = nullptr;
        EXPECT_EQ(HTFile_formatOfName(c.name, &encoding)->name, c.type) << c.name;
        // Ends this helper only: the rows after it are skipped, but the test that called it goes
        // on.
        ASSERT_NE(encoding, nullptr) << c.name;
        EXPECT_EQ(encoding->name, c.encoding) << c.name;
    }
}

// The registry is filled once for the whole suite and not reset between tests, so what one test
// registers is still there for the next. New tests should use suffixes of their own.
class Suffixes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both maps are emptied before HTFileInit runs, so that its result does not depend on map
        // files named in the settings.
        setting::global_extension_map.clear();
        setting::personal_extension_map.clear();
        HTFileInit();
    }
};

TEST_F(Suffixes, TypesOfNames)
{
    // Case does not matter and a query after "?" is ignored. A compression suffix gives only the
    // encoding, and the suffix before it gives the type: "page.html.gz" is text/html in gzip.
    // Names with no suffix, or an unknown one, fall back to text/plain.
    expectTypes({{"a.html", "text/html", "8bit"},
                 {"A.HTML", "text/html", "8bit"},
                 {"x.tar.gz", "application/x-tar", "gzip"},
                 {"page.html.gz", "text/html", "gzip"},
                 {"pic.gif?v=1", "image/gif", "binary"},
                 {"README", "text/plain", "8bit"},
                 {"odd.qqq", "text/plain", "8bit"},
                 {"prog.exe.Z", "application/octet-stream", "compress"}});
    // Unlike the types above, the quality depends on the case of the suffix, so names must not be
    // lowercased before this lookup.
    EXPECT_EQ(HTFile_valueOf("lib.so"), 0.5);
    EXPECT_EQ(HTFile_valueOf("LIB.SO"), 0.3);
    // The way back, from type and encoding to a suffix: one that covers both is chosen over a bare
    // ".tar".
    EXPECT_EQ(HTFile_suffixOf(HTAtom_for("application/x-tar"), HTAtom_for("gzip")), ".tgz");
}

TEST_F(Suffixes, TypeMapFiles)
{
    // mkstemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/zbtypesXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // 18 characters, 300 blanks and 4 more make a line of 322, which must be read as one line for
    // "lng" to get its type.
    std::string longLine = "application/x-long" + std::string(300, ' ') + " lng";
    // Gathers the odd forms a map can have: a comment, a carriage return, tabs, several suffixes
    // on a row, a type with no suffix, a suffix repeated in capitals, and a last row without a
    // line end.
    std::string text =
        "# comment\nText/X-Foo foo\r\napplication/vnd.ms-excel xls\napplication/x-sh sh2\n" + longLine +
        "\nimage/x-pair\t\tpr1 \tPR2\napplication/x-alone\naudio/x-unasked ua\ntext/x-again FOO\nimage/x-last last";
    // A short write would cut the map off and make the later checks fail for the wrong reason.
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    HTLoadExtensionsConfigFile(path);
    // The file is gone before any name is asked for, so the loader must have taken in all it
    // needs.
    unlink(path);
    // "foo" and "FOO" are one suffix, so the later row decides. A map gives no encodings: text
    // types and application/x-sh come out as 8bit, the others here as binary.
    expectTypes({{"a.foo", "text/x-again", "8bit"},
                 {"a.xls", "application/vnd.ms-excel", "binary"},
                 {"a.sh2", "application/x-sh", "8bit"},
                 {"a.lng", "application/x-long", "binary"},
                 {"a.pr1", "image/x-pair", "binary"},
                 {"a.pr2", "image/x-pair", "binary"},
                 {"a.last", "image/x-last", "binary"}});
}

/// Loads a small map and checks the order of its suffixes; `indexFirst` asks for enough other suffixes first that
/// the map is indexed rather than searched.
void checkTypeMapOrder(bool indexFirst)
{
    // Of the suffixes that end a name, the one registered last wins. A suffix named on several rows takes the type
    // of the last and the place of the first, and a suffix registered before the map keeps its own place.
    HTSetSuffix(".pp", "type/early", "8bit", nullptr, 1.0);
    // Registered after ".pp", so it wins for "a.oo.pp". The map's "pp" row must change the older
    // record where it stands; if it were added at the end, it would win here and the name would
    // become type/late.
    HTSetSuffix(".oo.pp", "type/middle", "8bit", nullptr, 1.0);
    char path[] = "/tmp/zbtypesXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // "rr" comes back as "RR" after "qq.rr": it takes type/three but keeps its place ahead of
    // "qq.rr", so "a.qq.rr" still gets type/two. The row with "two words" names two suffixes, not
    // one with a blank in it.
    std::string text = "type/one rr\ntype/two qq.rr\ntype/three RR\ntype/late pp\n  type/six  Mixed.Case  \n"
                       "#type/seven com\ntype/eight two words\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    HTLoadExtensionsConfigFile(path);
    unlink(path);
    // The names have no known suffix and are all different, so they raise the number of suffixes
    // asked for without adding to the results.
    if (indexFirst)
        for (int i = 0; i < 10; ++i)
            HTFile_formatOfName("a.unasked" + std::to_string(i));
    expectTypes({{"a.rr", "type/three", "binary"},
                 {"a.qq.rr", "type/two", "binary"},
                 {"a.pp", "type/late", "binary"},
                 {"a.oo.pp", "type/middle", "8bit"},
                 {"A.MIXED.CASE", "type/six", "binary"},
                 {"a.com", "text/plain", "8bit"},
                 {"a.two words", "text/plain", "8bit"},
                 {"a.words", "type/eight", "binary"}});
    // A later registration of a map's suffix changes that record where it stands.
    HTSetSuffix(".rr", "type/later", "8bit", nullptr, 1.0);
    EXPECT_EQ(HTFile_formatOfName("b.rr")->name, std::string("type/later"));
    // Still type/two, because ".rr" was changed in its old place ahead of ".qq.rr"; a record moved
    // to the end would have won here.
    EXPECT_EQ(HTFile_formatOfName("b.qq.rr")->name, std::string("type/two"));
    // The suffix comes back in lower case and with a dot, although the map wrote "Mixed.Case".
    EXPECT_EQ(HTFile_suffixOf(HTAtom_for("type/six"), nullptr), ".mixed.case");
}

TEST_F(Suffixes, TypeMapOrderWhenSearched) { checkTypeMapOrder(false); }
// When both tests run in one process, this one meets the records the other left. The outcome is
// the same because the registrations and the map rows set each type again.
TEST_F(Suffixes, TypeMapOrderWhenIndexed) { checkTypeMapOrder(true); }

/// A table's rows become records only when a name asks for their suffix, and then as if each had been registered in
/// its turn: the same rows given to HTSetSuffix one by one, with another letter in place of each '@', answer every
/// question alike.
TEST_F(Suffixes, ATableAnswersAsItsRowsRegisteredInTurn)
{
    // One registration with '@' where a letter goes, so that two separate sets of suffixes can be
    // made from the same rows: 'v' for those registered singly and 'j' for the table.
    struct Row {
        const char *suffix, *type, *encoding, *description;
        double quality;
    };
    // Repeats a suffix in capitals and again without a type, nests one inside a longer one, and
    // uses a dash for a dot: the cases in which the order of registration shows in the answers.
    constexpr Row rows[] = {
        {".@q", "type/@-one", "binary", nullptr, 1.0}, {".@Q", "Type/@-Upper", "binary", "Upper", 1.0},
        {".@q", nullptr, "gzip", "Packed", 1.0},       {".u@.@q", "type/@-inner", "8bit", "Inner", 0.5},
        {"-@q", "type/@-dash", "7bit", nullptr, 0.7},  {".@r", nullptr, "binary", "No type", 1.0},
        {".@r", "type/@-r", "8bit", nullptr, 0.2}};
    // A deque does not move its strings when it grows at the end, so each c_str() handed out stays
    // valid. Being static, the texts also outlive the test, for any pointer that is kept.
    static std::deque<std::string> texts;
    auto spelt = [](const char *text, char letter) -> const char * {
        // Null means that the row has no such text and must reach HTSetSuffix as null.
        if (!text)
            return nullptr;
        std::string made = text;
        std::replace(made.begin(), made.end(), '@', letter);
        return texts.emplace_back(made).c_str();
    };
    // The table's rows hold their texts, an empty one standing for none.
    auto into = [&](auto &field, const char *text, char letter) {
        std::string_view made = text ? spelt(text, letter) : "";
        // The field is passed as an array, so sizeof is its full size. copy returns the number of
        // characters written, at most one less than that, and the end mark goes right there: ".jq"
        // fills places 0 to 2 and the zero goes to 3.
        field[made.copy(field, sizeof field - 1)] = '\0';
    };
    // Static because the rows are still read at later lookups, after this test has returned.
    static std::vector<HTSuffixRow> table;
    for (const Row &row : rows) {
        // This reference holds only until the next emplace_back, which may move the rows.
        HTSuffixRow &made = table.emplace_back();
        into(made.suffix, row.suffix, 'j');
        into(made.type, row.type, 'j');
        into(made.encoding, row.encoding, 'j');
        into(made.description, row.description, 'j');
        made.quality = row.quality;
        HTSetSuffix(spelt(row.suffix, 'v'), spelt(row.type, 'v'), spelt(row.encoding, 'v'), spelt(row.description, 'v'),
                    row.quality);
    }
    // Handed over only once it is full, since adding rows afterwards could move the ones already
    // given away.
    HTAddSuffixTable(table);

    // A map read later, and registrations later still, meet the rows where they stand.
    char path[] = "/tmp/zbtypesXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Both rows have the same form and number of suffixes, so the two sets meet the map in the
    // same way.
    std::string text = "type/map-v vq vr\ntype/map-j jq jr\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    HTLoadExtensionsConfigFile(path);
    unlink(path);
    for (char letter : {'v', 'j'})
        HTSetSuffix(spelt(".@r", letter), spelt("type/@-late", letter), "8bit", nullptr, 1.0);

    // Puts type, encoding, description and quality into one text and turns the letter back into
    // '@', so that the answers of the two sets can be compared directly. This works because the
    // fixed parts of the row texts contain neither 'j' nor 'v'.
    auto answer = [&](const char *name, char letter) {
        std::string spelled = spelt(name, letter);
        const HTAtom *encoding = nullptr;
        std::string description;
        std::string type = HTFile_formatOfName(spelled, &encoding, &description)->name;
        std::replace(type.begin(), type.end(), letter, '@');
        std::replace(description.begin(), description.end(), letter, '@');
        return type + " " + (encoding ? encoding->name : "-") + " " + description + " " +
               std::to_string(HTFile_valueOf(spelled));
    };
    for (const char *name : {"a.@q", "A.@Q", "a.u@.@q", "a.tar.@q", "a-@q", "a.@r", "a.@r.@q"}) {
        EXPECT_EQ(answer(name, 'j'), answer(name, 'v')) << name;
        // Guards against an empty success: two sets that both knew nothing about a name would also
        // agree.
        EXPECT_NE(answer(name, 'j'), answer("a.unnamed", 'j')) << name;
    }
    // The same comparison in the other direction, from type and encoding to suffix. Only the
    // letter is changed before comparing, so ".jq" must answer where ".vq" does.
    for (const char *type : {"type/@-one", "type/@-upper", "type/@-inner", "type/@-dash", "type/map-@", "type/@-late"})
        for (const char *encoding : {"8bit", "gzip"}) {
            std::string lazy = HTFile_suffixOf(HTAtom_for(spelt(type, 'j')), HTAtom_for(encoding));
            std::replace(lazy.begin(), lazy.end(), 'j', 'v');
            EXPECT_EQ(lazy, HTFile_suffixOf(HTAtom_for(spelt(type, 'v')), HTAtom_for(encoding))) << type;
        }
}

TEST(Compression, TypesBySuffix)
{
    struct Case {
        const char *name;
        const char *separators;
        CompressType type;
        size_t root;
    };
    // root is where the suffix starts, or the length of the name when there is none: 4 for
    // "file.Z" and 6 for "file.z". That pair also shows that compress needs its capital Z, while
    // "BZ2" is accepted in capitals. The separators say which characters may begin a suffix, and a
    // query after "?" is not part of it.
    for (Case c :
         {Case{"a.BZ2", ".", cftBzip2, 1}, Case{"file.Z", ".", cftCompress, 4}, Case{"file.z", ".", cftNone, 6},
          Case{"f.gz?x", ".", cftGzip, 1}, Case{"f-gz", "-_", cftGzip, 1}, Case{"f.zz", ".", cftDeflate, 1}}) {
        size_t root = 0;
        EXPECT_EQ(HTCompressFileType(c.name, c.separators, root), c.type) << c.name;
        EXPECT_EQ(root, c.root) << c.name;
    }
    EXPECT_EQ(HTEncodingToCompressType("X-GZIP"), cftGzip);
    EXPECT_EQ(HTContentTypeToCompressType("application/x-bzip2; q=1"), cftBzip2);
}

TEST(LocalCharsets, TheParameterSetsTheDeliveredStage)
{
    // Comes first, because the lookups by MIME name below need the charsets to be registered.
    ZBStartCharsets();
    // Put back when the test ends, like the other scoped setting below.
    ScopedValue display(setting::character_set, UCGetZBhndl_byMIME("utf-8"));
    UCHandle latin2 = UCGetZBhndl_byMIME("iso-8859-2");
    // A negative handle means the name is not known, and every comparison below would then be
    // against that.
    ASSERT_GE(latin2, 0);

    HTParentAnchor *known = HTAnchor_findSimpleAddress("file://localhost/tmp/known.html");
    // A known charset moves from the format to the anchor: the format loses its parameter, and the
    // anchor gets the lowercase name and the handle for both stages.
    EXPECT_EQ(HTCharsetFormat(HTAtom_for("text/html; charset=ISO-8859-2"), known, -1)->name, "text/html");
    EXPECT_EQ(known->charset, "iso-8859-2");
    EXPECT_EQ(HTAnchor_getUCZBhndl(known, UC_STAGE_DELIVERED), latin2);
    EXPECT_EQ(HTAnchor_getUCZBhndl(known, UC_STAGE_PARSER), latin2);

    // A name that is not known stands for the charset configured for such names.
    ScopedValue unrecognised(setting::assume_unrec_charset, latin2);
    HTParentAnchor *unknown = HTAnchor_findSimpleAddress("file://localhost/tmp/unknown.html");
    EXPECT_EQ(HTCharsetFormat(HTAtom_for("text/html; charset=x-no-such"), unknown, -1)->name,
              "text/html; charset=x-no-such");
    // The anchor names no charset, since the one given means nothing here, and the format keeps
    // its parameter. Only the handle comes from the setting.
    EXPECT_FALSE(unknown->charset);
    EXPECT_EQ(HTAnchor_getUCZBhndl(unknown, UC_STAGE_DELIVERED), latin2);
}

TEST(LocalNames, OfAddresses)
{
    // Fixes the start of the expected path, as files of http addresses are looked for under WWW in
    // the home directory.
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(HTnameOfFile_WWW("http://host/a%20b", true, true), "/home/u/WWW/http/host/a b");
    // With false as the last argument "%2F" still becomes a slash, but "%20" stays as it is; the
    // line above, with true, decodes the blank.
    EXPECT_EQ(HTnameOfFile_WWW("file://localhost/tmp/a%2Fb%20c", true, false), "/tmp/a/b%20c");
    // A file address on another host leads to a path under /Net named after that host.
    EXPECT_EQ(HTnameOfFile_WWW("file://elsewhere/x", true, true), "/Net/elsewhere/x");
}

TEST(Listing, EntryLines)
{
    // The expected times are those of UTC, where second 1000000000 is September 9, 2001, 01:46:40.
    setenv("TZ", "UTC", 1);
    tzset();
    HTDirEntry file;
    file.mode = S_IFREG | 0644;
    // One byte more than a kilobyte, to show that %k rounds up: 1025 bytes print as 2K.
    file.size = 1025;
    file.links = 1;
    file.name = "a<b>&\"c";
    file.modified = 1000000000;
    time_t now = 1000000000 + 100;
    Recorder line;
    HTFile_writeEntry(line, "%5k|%s|%p|%d|%A", "dir", file, now);
    // Compares only the text before the link, which begins with "<0". In "%5k" the width covers
    // the digits and the K follows, hence four blanks and "2K".
    EXPECT_EQ(line.out.substr(0, line.out.find("<0")), "    2K|1025|-rw-r--r--|" + std::string("Sep  9 01:46") + "|");
    // The link is escaped; the name goes on as text, for the target to escape where it writes markup.
    EXPECT_NE(line.out.find("href=dir/a%3Cb%3E%26%22c>a<b>&\"c</0>"), std::string::npos) << line.out;

    Recorder old;
    // 20000000 seconds are about 231 days. A file of that age shows its year instead of its time.
    HTFile_writeEntry(old, "%d", "", file, now + 20000000);
    EXPECT_EQ(old.out, "Sep  9  2001 ");

    HTDirEntry directory;
    // The leading 4 is the set-user-ID bit, which appears as "s" in place of the owner's "x".
    directory.mode = S_IFDIR | 04755;
    directory.name = "sub/";
    Recorder rendered;
    // A directory prints no size for %K. Its link drops the trailing slash of the name, while the
    // text shown keeps it.
    HTFile_writeEntry(rendered, "%p %K%t %a", "", directory, now);
    EXPECT_EQ(rendered.out, "drwsr-xr-x  Directory <0 href=sub>sub/</0>");
}

TEST(Listing, Order)
{
    // The class letter is compared before the size: the parent comes first, then directories, then
    // files. Only within a class does the larger file lead. The setting is changed for the whole
    // process and is not put back here.
    setting::dir_list_order = setting::ORDER_BY_SIZE;
    HTDirEntry parent{.kind = 'A', .name = ".."}, dir{.kind = 'D', .name = "z"};
    HTDirEntry small{.size = 1, .kind = 'F', .name = "a"}, big{.size = 9, .kind = 'F', .name = "b"};
    EXPECT_TRUE(HTFile_compareEntries(parent, dir));
    EXPECT_TRUE(HTFile_compareEntries(dir, small));
    EXPECT_TRUE(HTFile_compareEntries(big, small));
    setting::dir_list_order = setting::ORDER_BY_NAME;
    EXPECT_TRUE(HTFile_compareEntries(small, big));
    // Mixed style gives every other entry a blank class byte: the parent still comes first.
    HTDirEntry mixed{.kind = ' ', .name = "a"};
    EXPECT_TRUE(HTFile_compareEntries(parent, mixed));
    EXPECT_FALSE(HTFile_compareEntries(mixed, parent));
}

} // namespace

namespace {

// What the last load delivered, and the letter of the conversion that took it.
struct Loaded {
    std::string bytes;
    std::string converter;
};
Loaded loaded;

// A conversion is registered as a plain function with no data of its own. Each letter therefore
// makes a separate function, and its result goes into the global above, which shows afterwards
// which one was chosen.
template <char Name> HTStreamPtr capture(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &)
{
    loaded.converter = std::string(1, Name);
    return std::make_unique<AppendingStream>(loaded.bytes);
}

// Gives each test an empty directory and a presentation list with just two capturing conversions,
// so a load ends in memory and nothing is unpacked or shown.
class LocalFiles : public Suffixes {
protected:
    void SetUp() override
    {
        HTFormat_presentationList().clear();
        HTSetConversion("text/plain", "www/present", capture<'t'>, {});
        HTSetConversion("www/compressed", "www/present", capture<'z'>, {});
        loaded = {};
        // The process number keeps test programs that run at the same time out of each other's
        // files.
        directory = "/tmp/zbfiles-" + std::to_string(getpid());
        mkdir(directory.c_str(), 0700);
    }
    void TearDown() override
    {
        // Takes the capturing conversions out again, so that tests in other suites do not load
        // into them.
        HTFormat_presentationList().clear();
        EXPECT_EQ(std::system(("rm -rf " + directory).c_str()), 0);
    }

    // Writes the file, then loads it through its address. With empty contents no file is written;
    // the tests use this for names that must not exist.
    HTLoadStatus loadFile(const std::string &name, const std::string &contents)
    {
        std::string path = directory + "/" + name;
        // The temporary stream is closed at the end of this statement, so the contents are on disk
        // before the load opens the file.
        if (!contents.empty())
            std::ofstream(path) << contents;
        address = "file://localhost" + path;
        // Kept in the fixture, because the tests read from it the type, encoding and length that
        // the load stored.
        anchor = HTAnchor_findSimpleAddress(address);
        LoadRequest request;
        return HTLoadFile(address, anchor, WWW_PRESENT(), nullptr, request, outcome);
    }

    std::string directory, address;
    HTParentAnchor *anchor = nullptr;
    LoadOutcome outcome;
};

TEST_F(LocalFiles, TextAndPackedFiles)
{
    EXPECT_EQ(loadFile("a.txt", "hello\n"), load::Loaded);
    EXPECT_EQ(loaded.converter, "t");
    EXPECT_EQ(loaded.bytes, "hello\n");
    EXPECT_EQ(anchor->content_length, 6);

    // Reset before each load whose capture is checked, so that a result left by an earlier load
    // cannot pass for a new one.
    loaded = {};
    // The contents are not real gzip data, which does no harm as the capture only stores them. A
    // packed file goes to the www/compressed conversion, while the anchor keeps the type of the
    // file inside.
    EXPECT_EQ(loadFile("notes.txt.gz", "packed"), load::Loaded);
    EXPECT_EQ(loaded.converter, "z");
    EXPECT_EQ(anchor->content_type, "text/plain");
    EXPECT_EQ(anchor->content_encoding, "gzip");
    EXPECT_TRUE(anchor->no_content_encoding);

    EXPECT_EQ(loadFile("bare.gz", "packed"), load::Loaded);
    EXPECT_EQ(anchor->content_type, "text/plain");
    // With no inner suffix the type falls back to text/plain, and the encoding is spelled "x-gzip"
    // rather than "gzip".
    EXPECT_EQ(anchor->content_encoding, "x-gzip");

    loaded = {};
    EXPECT_EQ(loadFile("archive.tar.gz", "packed"), load::Loaded);
    EXPECT_EQ(anchor->content_type, "application/x-tar");
    EXPECT_EQ(anchor->content_encoding, "gzip");

    EXPECT_EQ(loadFile("missing.txt", ""), load::Failed);
}

} // namespace

namespace {

TEST(ListingHead, ParentEntryOnlyForLocalDirectoriesThatOpen)
{
    Recorder local;
    HTParentAnchor *tmp = HTAnchor_findSimpleAddress("file://localhost/tmp/sub");
    // The test does not create /tmp/sub. The directory that counts for the parent entry is the one
    // above it, /tmp.
    EXPECT_TRUE(HTFile_writeDirHeading(local, tmp, WWW_PRESENT(), false));
    EXPECT_NE(local.out.find("Current directory is /tmp/sub"), std::string::npos) << local.out;

    Recorder slash;
    // A slash at the end must not make the directory its own parent.
    EXPECT_TRUE(
        HTFile_writeDirHeading(slash, HTAnchor_findSimpleAddress("file://localhost/tmp/sub/"), WWW_PRESENT(), false));

    Recorder missing;
    EXPECT_FALSE(HTFile_writeDirHeading(missing, HTAnchor_findSimpleAddress("file://localhost/no/such/dir/x"),
                                        WWW_PRESENT(), false));

    Recorder remote;
    EXPECT_FALSE(
        HTFile_writeDirHeading(remote, HTAnchor_findSimpleAddress("ftp://ftp.test/pub/a%3Cb"), WWW_SOURCE(), false));
    // A remote heading writes its own link upwards, so the result is false. The address is
    // relative: the last part, still escaped, followed by "..".
    EXPECT_NE(remote.out.find("href=a%3Cb/..>Up to pub"), std::string::npos) << remote.out;

    // Written as markup, the declaration and the meta line stand as they are and the title is escaped once.
    HTMLDTD_select(1);
    std::string source;
    // The generator writes into source through the stream it owns, so source has to be declared
    // before it and outlive it.
    HTStructuredPtr generator = HTMLGenerator(std::make_unique<AppendingStream>(source));
    HTFile_writeDirHeading(*generator, HTAnchor_findSimpleAddress("ftp://ftp.test/pub/a%3Cb%26"), WWW_DUMP(), false);
    // Ends the document before the checks, so that no text is still waiting in the generator.
    generator->free();
    EXPECT_TRUE(source.starts_with("<!DOCTYPE HTML PUBLIC")) << source;
    EXPECT_NE(source.find("\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset="), std::string::npos)
        << source;
    // %3C and %26 are decoded first and then escaped as markup. A second escaping would show as
    // "&amp;lt;".
    EXPECT_NE(source.find("<TITLE>/pub/a&lt;b&amp; directory</TITLE>"), std::string::npos) << source;
}

} // namespace

namespace {

class Variants : public LocalFiles {};

TEST_F(Variants, TheBestPresentationWins)
{
    // Removes the conversions set by the base fixture, which would otherwise compete with the two
    // registered here.
    HTFormat_presentationList().clear();
    HTSetConversion("text/plain", "www/present", capture<'t'>, {.quality = 0.5});
    HTSetConversion("text/html", "www/present", capture<'h'>, {.quality = 1.0});
    std::ofstream(directory + "/doc.txt") << "plain";
    std::ofstream(directory + "/doc.html") << "<p>html";
    std::ofstream(directory + "/other.html") << "no";
    // doc.multi itself does not exist; the load looks for files with the same stem. doc.txt offers
    // 0.5 and doc.html 1.0, so the HTML file is sent. other.html has the better type too, but not
    // the stem.
    EXPECT_EQ(loadFile("doc.multi", ""), load::Loaded);
    EXPECT_EQ(loaded.converter, "h");
    EXPECT_EQ(loaded.bytes, "<p>html");

    loaded = {};
    std::ofstream(directory + "/pic.gif") << "GIF";
    // A matching file exists, but no conversion can present an image. That is a different result
    // from the Failed of a missing file.
    EXPECT_EQ(loadFile("pic.multi", ""), load::Forbidden);
    EXPECT_EQ(loaded.converter, "");
}

} // namespace
