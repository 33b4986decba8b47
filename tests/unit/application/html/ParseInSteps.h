// Parses HTML through the tokenizer, the HTML stream and the text model in pieces, and reads back what a dump shows.
// Shared by the unit tests and the fuzz target, so it knows no test framework.
#pragma once

#include "application/document/GridText.h"
#include "application/html/HTML.h"
#include "library/address/HTAnchor.h"
#include "library/streams/HTFormat.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

/// What a dump of the current document shows.
inline std::string dumpedText()
{
    char *buffer = nullptr;
    size_t size = 0;
    std::FILE *file = open_memstream(&buffer, &size);
    HText_printToFile(ZBCurrentText(), file, false, false);
    std::fclose(file);
    std::string out(buffer, size);
    std::free(buffer);
    return out;
}

/// Gives `html` to the parser for `anchor` in pieces of `step` bytes, ends the stream (or cancels it), and returns
/// what a dump shows. Every loaded document is freed afterwards.
inline std::string parsedInSteps(HTParentAnchor *anchor, std::string_view html, size_t step, bool cancel)
{
    HTPresentation record;
    record.rep_out = WWW_PRESENT();
    HTStreamPtr none;
    LoadOutcome outcome;
    HTStreamPtr chain = HTMLPresent(record, anchor, outcome, none);
    for (size_t i = 0; i < html.size(); i += step)
        chain->put_block(html.substr(i, step));
    if (cancel)
        HTStream_abort(chain);
    else
        HTStream_free(chain);
    std::string out = dumpedText();
    HText_freeLoaded();
    return out;
}
