// Composing a news article: the header lines asked for on the full screen, the body typed line by line or in the
// editor, and the signature. The news client sends the file it gives back.
#include "application/Settings.h"
#include "application/terminal/Messages.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/host/Host.h"

std::optional<std::string> ZBNewsPost(std::string_view newsgroups, bool followup)
{
    (void)newsgroups;
    (void)followup;
    return std::nullopt;
}
