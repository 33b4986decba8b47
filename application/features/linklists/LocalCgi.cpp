// The local-CGI scheme: this build runs no local scripts, and says so.
#include "application/system/Host.h"

#include "base/Translate.h"
#include "library/streams/HTStream.h"

HTLoadStatus ZBCgiLoad(std::string_view, HTParentAnchor *, HTFormat, HTStreamPtr sink, LoadRequest &, LoadOutcome &)
{
    ZBShowUserMsg(_("Zorbelcgi capabilities are not compiled into this version."));
    HTStream_abort(sink);
    return load::NotLoaded;
}
