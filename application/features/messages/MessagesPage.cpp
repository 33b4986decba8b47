// The page of recent status-line messages, newest first. Messages can quote addresses and titles from documents, so
// each is escaped on its way into the page.
#include "application/features/messages/MessageRing.h"

#include "application/Settings.h"
#include "application/system/Host.h"
#include "base/HTAtom.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/host/Host.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTStream.h"

std::string ZBMessagesPageText()
{
    std::vector<std::string> messages = ZBStoredMessages();
    PageWriter page;
    page.markup("<html>\n<head>\n")
        .markup(HTSprintf("<META %s content=\"text/html;charset=%s\">\n", "http-equiv=\"content-type\"",
                          UCMIMEName(setting::character_set)))
        .markup("<title>")
        .text(_("Your recent statusline messages"))
        .markup("</title>\n</head>\n<body>\n");
    if (messages.empty()) {
        page.markup("<p>").text(_("(No messages yet)")).markup("\n</body>\n</html>\n");
        return page.take();
    }
    page.markup("<ol>\n");
    int n = static_cast<int>(messages.size());
    for (auto at = messages.rbegin(); at != messages.rend(); ++at, --n)
        page.markup(HTSprintf("<li value=%d> <em>", n)).text(*at).markup("</em>\n");
    page.markup("</ol>\n</body>\n</html>\n");
    return page.take();
}

HTLoadStatus ZBMessagesPage(std::string_view, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                            LoadRequest &, LoadOutcome &outcome)
{
    HTStreamPtr target = StreamStack(HTAtom_for("text/html"), format_out, sink, anchor, outcome);
    if (!target) {
        ZBShowAlert(HTSprintf(_("Sorry, no known way of converting %s to %s."), "text/html",
                              format_out ? std::string_view(format_out->name) : std::string_view("?")));
        HTStream_abort(sink);
        return load::NotLoaded;
    }
    target->put_block(ZBMessagesPageText());
    HTStream_free(target);
    return load::Loaded;
}
