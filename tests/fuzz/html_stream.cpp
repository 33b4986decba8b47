// Feeds any bytes through the tokenizer, the HTML stream and the text model, whole and cut at places the input
// chooses, in both parsing modes and at several widths, and stops when the two documents do not read the same.
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/html/HTML.h"
#include "application/startup/ProgramHost.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/address/HTAnchor.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/Settings.h"
#include "tests/unit/application/html/ParseInSteps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string run(std::string_view html, size_t step, bool cancel)
{
    // Both runs read the same address, from a record with nothing left of an earlier run.
    HTParentAnchor *anchor = HTAnchor_findSimpleAddress("http://fuzz.test/page.html");
    anchor->charset_stages.reset();
    anchor->charset.reset();
    anchor->content_base.reset();
    anchor->base_from_document = false;
    anchor->no_cache = false;
    anchor->cache_control.reset();
    anchor->expires.reset();
    // A charset that a page declares turns the display's CJK handling off for what follows, as in the browser, so
    // each run starts from the display's own.
    ZBSelectDisplayCharset(setting::character_set);
    return parsedInSteps(anchor, html, step, cancel);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    unsigned options = data[0];
    size_t step = data[1] % 7 + 1;
    unsigned more = data[2];
    std::string_view html(reinterpret_cast<const char *>(data + 3), size - 3);
    static bool registered = ZBStartCharsets() != 0;
    (void)registered;
    HTMLDTD_select(!(options & 1));
    setting::tagsoup = options & 1;
    const char *displays[] = {"iso-8859-1", "utf-8", "us-ascii", "euc-jp", "shift_jis"};
    setting::character_set = UCGetZBhndl_byMIME(displays[(options >> 1) % 5]);
    ZBSetCols(20 + static_cast<int>(more % 120));
    SGMLSetSourceView(options & 8);
    bool cancel = options & 16;
    std::string whole = run(html, html.size() + 1, cancel), cut = run(html, step, cancel);
    if (whole != cut) {
        if (std::getenv("FUZZ_SHOW"))
            std::fprintf(stderr, "whole:\n%s\ncut:\n%s\n", whole.c_str(), cut.c_str());
        std::abort();
    }
    return 0;
}
