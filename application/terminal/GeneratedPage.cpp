/*
 * Delivers HTML text that is already complete to an output format by building a converter stream,
 * writing the page in one block and then freeing the stream.
 */
#include "application/terminal/GeneratedPage.h"

#include "base/HTAtom.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/address/HTAnchor.h"
#include "library/streams/HTStream.h"

HTLoadStatus ZBLoadGeneratedPage(const std::string &html, HTParentAnchor *anchor, LoadOutcome &outcome,
                                 HTFormat format_out, HTStreamPtr &sink)
{
    HTFormat html_in = HTAtom_for("text/html");
    HTStreamPtr stack = StreamStack(html_in, format_out, sink, anchor, outcome);
    if (!stack) {
        ZBShowAlert(HTSprintf(_("Sorry, no known way of converting %s to %s."), html_in->name,
                              format_out ? format_out->name : ""));
        // Without a converter the sink is still to be ended here, before the failure is returned.
        HTStream_abort(sink);
        return load::NotLoaded;
    }
    if (anchor)
        anchor->no_cache = true;
    stack->put_block(html);
    HTStream_free(stack);
    return load::Loaded;
}
