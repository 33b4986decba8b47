// The schemes that the library loads itself.
#include "library/access/HTAccess.h"
#include "library/protocols/cso/HTCSO.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/finger/HTFinger.h"
#include "library/protocols/gopher/HTGopher.h"
#include "library/protocols/http/HTTP.h"
#include "library/protocols/news/HTNews.h"
#include "library/protocols/telnet/HTTelnet.h"

// Hands a descriptor for each scheme to the access layer, pairing the scheme's name with the
// function that loads it. Several names share a loader: file and ftp use `HTLoadFile`, http and
// https `HTLoadHTTP`, the three terminal schemes `HTTelnet_load`, and the news family
// `HTNews_load`. Only file also names `HTFile_saveStream`. The descriptors are static because
// their addresses are handed over: the pointers stay valid after the function returns.
void HTAccess_registerProtocols()
{
    static constexpr HTProtocol file{"file", HTLoadFile, HTFile_saveStream};
    static constexpr HTProtocol ftp{"ftp", HTLoadFile};
    static constexpr HTProtocol http{"http", HTLoadHTTP};
    static constexpr HTProtocol https{"https", HTLoadHTTP};
    static constexpr HTProtocol gopher{"gopher", HTLoadGopher};
    static constexpr HTProtocol finger{"finger", HTFinger_load};
    static constexpr HTProtocol cso{"cso", HTLoadCSO};
    static constexpr HTProtocol telnet{"telnet", HTTelnet_load};
    static constexpr HTProtocol rlogin{"rlogin", HTTelnet_load};
    static constexpr HTProtocol tn3270{"tn3270", HTTelnet_load};
    HTAccess_addProtocol(&telnet);
    HTAccess_addProtocol(&rlogin);
    HTAccess_addProtocol(&tn3270);
    HTAccess_addProtocol(&file);
    HTAccess_addProtocol(&gopher);
    HTAccess_addProtocol(&finger);
    HTAccess_addProtocol(&cso);
    HTAccess_addProtocol(&ftp);
    HTAccess_addProtocol(&http);
    HTAccess_addProtocol(&https);
    static constexpr HTProtocol news[] = {
        {"news", HTNews_load},      {"nntp", HTNews_load},      {"snews", HTNews_load},      {"newspost", HTNews_load},
        {"newsreply", HTNews_load}, {"snewspost", HTNews_load}, {"snewsreply", HTNews_load},
    };
    // The loop variable must be a reference: a copy's address would die with each turn.
    for (const HTProtocol &protocol : news)
        HTAccess_addProtocol(&protocol);
}
