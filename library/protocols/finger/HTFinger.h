/// The finger client: asks a finger server (port 79 only) about a user or the whole host and shows the answer as a
/// page with its addresses made links. Gopher items on port 79 come here too.
#pragma once

#include "library/streams/HTFormat.h"

#include <optional>
#include <string>
#include <string_view>

struct HTParentAnchor;

HTLoadStatus HTFinger_load(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                           LoadRequest &request, LoadOutcome &outcome);

/// What a finger (or Gopher gateway) address asks for.
struct HTFingerRequest {
    std::string host;
    /// The query line without its CR LF.
    std::string query;
};
/// The request of an address, or the alert that refuses it.
struct HTFingerParse {
    std::optional<HTFingerRequest> request;
    std::string refusal;
};
HTFingerParse HTFinger_parse(std::string_view address);
/// The query line for a user (may be empty) and the request after the host's '/'.
std::string HTFinger_queryLine(std::string_view user, std::string_view request);
