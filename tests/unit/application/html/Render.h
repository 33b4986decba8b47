// Renders HTML through the tokenizer, the HTML stream and the text model, and reads back what a dump shows.
#pragma once

#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/html/HTML.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"
#include "library/streams/HTFormat.h"
#include "tests/unit/application/html/ParseInSteps.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

class Render : public testing::Test {
protected:
    HTParentAnchor *anchor = nullptr;

    void SetUp() override
    {
        static bool registered = false;
        if (!registered)
            ZBStartCharsets();
        registered = true;
        HTMLDTD_select(1);
        // The tokenizer writes UTF-8, and the display shows it.
        setting::character_set = UCGetZBhndl_byMIME("utf-8");
        ZBSelectDisplayCharset(setting::character_set);
    }

    void TearDown() override
    {
        HText_freeLoaded();
        ZBSetCols(80);
        setting::character_set = UCHandleLatin1();
        ZBSelectDisplayCharset(UCHandleLatin1());
    }

    /// The parsed document, still loaded, for `address`; `pieces` are given to the tokenizer one after another.
    void load(std::initializer_list<std::string_view> pieces, std::string address = "")
    {
        // Each document has an address of its own, so that no charset stage carries over from another test.
        static int serial = 0;
        if (address.empty())
            address = "http://example.test/dir/page" + std::to_string(++serial) + ".html";
        anchor = HTAnchor_findSimpleAddress(address);
        HTPresentation record;
        record.rep_out = WWW_PRESENT();
        HTStreamPtr none;
        LoadOutcome outcome;
        HTStreamPtr chain = HTMLPresent(record, anchor, outcome, none);
        for (std::string_view piece : pieces)
            chain->put_block(piece);
        HTStream_free(chain);
    }

    /// What a dump of the document shows.
    static std::string dumped() { return dumpedText(); }

    std::string render(std::string_view html, int cols = 80)
    {
        ZBSetCols(cols);
        load({html});
        return dumped();
    }
};
