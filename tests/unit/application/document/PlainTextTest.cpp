/*
 * Feeds bytes to the plain-text presenter's stream and checks the lines of the document it builds.
 */
#include "Layout.h"

#include "library/markup/HTPlain.h"
#include "library/streams/HTFormat.h"

TEST(PlainText, ThePresenterLaysTextOutThroughTheTextModel)
{
    setDocumentAnchors(nullptr);
    ZBSetCols(20);
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("file:///tmp/plain.txt");
    HTPresentation record;
    HTStreamPtr sink;
    LoadOutcome outcome;
    HTStreamPtr plain = HTPlain_new(record, anchor, outcome, sink);
    ASSERT_TRUE(plain);
    // A carriage return before a newline adds nothing, and a letter struck twice over a backspace
    // shows once. The long word breaks at column 20.
    plain->put_block("one\r\nbold b\bbo\bol\bld\nabcdefghijklmnopqrstuvwxyz\n");
    plain->free();
    HText *text = ZBCurrentText();
    ASSERT_TRUE(text);
    HText_endAppend(text);
    std::string out = captured([](std::FILE *file) { HText_printToFile(ZBCurrentText(), file, false, false); });
    EXPECT_EQ(out, "one\nbold bold\nabcdefghijklmnopqrst\nuvwxyz\n");
    HText_freeLoaded();
    ZBSetCols(80);
}
