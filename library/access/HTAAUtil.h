/// What the authorisation modules share: scheme numbers and names, document templates, the parameters of a challenge
/// and the reader of folded header lines.
#pragma once

#include "library/access/HTAssoc.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The numbers are kept for messages and lists.
enum HTAAAuthScheme : int {
    HTAA_UNKNOWN = 0,
    HTAA_NONE = 1,
    HTAA_BASIC = 2,
    HTAA_PUBKEY = 3,
    HTAA_KERBEROS_V4 = 4,
    HTAA_KERBEROS_V5 = 5,
    HTAA_MAX_SCHEMES = 6,
};

/// The scheme whose name `name` begins with, case ignored; HTAA_UNKNOWN for none.
HTAAAuthScheme HTAASchemeNumber(std::optional<std::string_view> name);
/// "Basic" and the like; "THIS-IS-A-BUG" for a number that is no scheme.
std::string_view HTAASchemeName(int scheme);

/// Whether a template covers a document name: up to its first '*' the two must agree, after it the template's tail must
/// end the name. Without '*' they must be equal. Case counts.
bool HTAATemplateMatches(std::string_view templ, std::string_view docname);

/// The parameters of a challenge (`realm="x", y=2, z`): quoted values lose their quotes, and a value without a name
/// gets its position ("1", "2", ...) as its name.
HTAssoc HTAAParseChallengeParams(std::string_view text);

/// Reads up to `size` more bytes of a reply into `buffer`: the count, 0 at its end, negative on an error.
using HTAAReadMore = std::function<long(char *buffer, size_t size)>;

/// Sets the header-line reader up over the bytes already received; `readMore`, when given, fetches the rest.
void HTAA_setupReader(std::string_view data, HTAAReadMore readMore = {});
/// The next header line with its continuation lines joined and its line end removed; an empty line comes back empty.
/// None when the reader is not set up or the reply is used up.
std::optional<std::string> HTAA_getUnfoldedLine();
/// Whether the reader gave up on header lines past the limits of a response's header part (it said so); the reply
/// is then refused.
bool HTAA_readerRefused();
