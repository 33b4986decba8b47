// Addresses in plain text from servers.
#include "library/protocols/LinkFinder.h"

namespace {

// Recognises an address by a scheme, matched with its case, at the very start of the text and
// measures it up to a delimiter.
constexpr std::string_view linkSchemes[] = {
    "news:",  "snews://",  "nntp://", "snewspost:", "snewsreply:", "newspost:", "newsreply:", "ftp://",
    "file:/", "finger://", "http://", "https://",   "wais://",     "mailto:",   "cso://",     "gopher://",
};

} // namespace

size_t HTLinkLengthAt(std::string_view rest)
{
    for (std::string_view scheme : linkSchemes)
        if (rest.starts_with(scheme)) {
            // In "news:a.b, c" the comma ends it at 8.
            size_t end = rest.find_first_of(" \r\n\t,>)\"");
            return end == std::string_view::npos ? rest.size() : end;
        }
    return 0;
}
