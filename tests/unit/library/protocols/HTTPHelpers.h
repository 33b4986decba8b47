// What the tests of HTTP loads share: the chain they load into, servers that answer with a fixed reply, and the load.
#pragma once

#include "library/address/HTAnchor.h"
#include "library/protocols/http/HTTP.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"
#include "tests/unit/library/net/LoopbackServer.h"
#include "tests/unit/library/streams/StreamHelpers.h"

#include <memory>
#include <string>
#include <vector>

inline HTStreamPtr passOn(const HTPresentation &, HTParentAnchor *, LoadOutcome &, HTStreamPtr &sink)
{
    return std::move(sink);
}

/// The response parser in front of a sink that takes plain text and HTML as they come.
inline void useTestConversions()
{
    HTFormat_presentationList().clear();
    HTSetConversion("www/mime", "www/present", HTMIMEConvert, {});
    HTSetConversion("message/x-http-redirection", "www/present", HTMIMERedirectConvert, {});
    for (const char *type : {"text/plain", "text/html"})
        HTSetConversion(type, "www/present", passOn, {});
}

/// A server that answers every request with `reply`, keeping each request it read in `requests`.
inline LoopbackServer::Handler answer(std::string reply, std::vector<std::string> *requests = nullptr)
{
    return [reply, requests](Peer &peer) {
        std::string request = peer.readRequest();
        if (requests)
            requests->push_back(request);
        peer.send(reply);
    };
}

/// Loads into a fresh collecting sink, each time for a document of its own.
struct Loader {
    /// The status, as its number, of loading `physical` for the document `address` (the same unless a proxy stands in
    /// front).
    int operator()(const std::string &physical, std::string address = "")
    {
        if (address.empty())
            address = physical;
        HTParentAnchor *anchor = HTAnchor_findSimpleAddress(address + "#" + std::to_string(++count));
        collected = std::make_shared<Collected>();
        return HTLoadCode(HTLoadHTTP(physical, anchor, WWW_PRESENT(), collectInto(collected), request, outcome));
    }

    std::shared_ptr<Collected> collected;
    int count = 0;
    /// The request of every load: straight to the server unless a test says otherwise.
    LoadRequest request;
    /// What the loads brought back besides their status.
    LoadOutcome outcome;
};
