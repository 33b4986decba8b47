/// Addresses as text: taking them apart, resolving a relative address against a base, simplifying paths, expressing
/// an address relative to another, %-escaping and unescaping, and quoting a text as a mail word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The parts that `HTParse` writes, combined by OR.
enum HTParseParts : int {
    /// The separators: ':' after the scheme, "//" before the host, '/' before the path, '#' before the fragment.
    PARSE_PUNCTUATION = 1,
    PARSE_ANCHOR = 2,
    /// The path with its query.
    PARSE_PATH = 4,
    /// The host with its user part and port.
    PARSE_HOST = 8,
    PARSE_ACCESS = 16,
    /// The path without its query.
    PARSE_STRICTPATH = 32,
    /// The query of the path, from its '?' on; nothing when it has none.
    PARSE_QUERY = 64,
    PARSE_ALL = 31,
    /// Everything but the fragment: the form that names a document.
    PARSE_ALL_WITHOUT_ANCHOR = 29,
};

/// The parts of an address, each a view into the scanned text and unset where the address has none.
struct HTURLParts {
    /// The scheme, without ':'.
    std::optional<std::string_view> access;
    /// What follows "//" up to the first '/', '?' or '#': user part, host and port.
    std::optional<std::string_view> host;
    /// The path after its leading '/', with any query.
    std::optional<std::string_view> absolute;
    /// A path that does not start with '/'.
    std::optional<std::string_view> relative;
    /// For an address with a host, a '?' and no path: what follows the '?'.
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

/// Splits an address into its parts. The views point into `address`. The '#' of news and data addresses (and of the
/// program's own local addresses without a host) belongs to their path.
HTURLParts HTScanURL(std::string_view address);

/// The `wanted` parts of `aName` made absolute against `relatedName` ("" for none). Never fails: an address too long
/// for the "max_uri_size" setting gives the empty text.
[[nodiscard]] std::string HTParse(std::string_view aName, std::string_view relatedName, int wanted);
/// Whether the two addresses are short enough for `HTParse` to combine them under "max_uri_size".
bool HTParseFits(std::string_view aName, std::string_view relatedName);

/// Removes "." and ".." segments from a path, up to its query.
void HTSimplifyPath(std::string &path);
/// The same, unless the path is empty, one character long, or has '?' among its first three characters.
void HTSimplifyPathGuarded(std::string &path);

/// `aName` expressed relative to `relatedName`, as short as their common beginning allows.
[[nodiscard]] std::string HTRelative(std::string_view aName, std::string_view relatedName);

/// The classes of characters that escaping leaves as they are.
enum HTEscapeMask : int {
    /// Letters, digits and * - . @ _
    URL_SAFE_WORD = 1,
    /// The same and +
    URL_SAFE_PLUS = 2,
    /// The same and + /
    URL_SAFE_PATH = 4,
};

/// Every byte outside the mask's class as '%' and two upper-case hexadecimal digits.
[[nodiscard]] std::string HTEscape(std::string_view text, int mask);
/// The same, with a space as '+', for form data.
[[nodiscard]] std::string HTEscapePlus(std::string_view text, int mask);
/// Only the bytes 0 to 32 and 127 to 255 escaped.
[[nodiscard]] std::string HTEscapeUnsafe(std::string_view text);
/// The bytes 1 to 31 and 127 escaped, and, with `spaces`, the space too: what an address must not carry raw.
[[nodiscard]] std::string HTEscapeControls(std::string_view text, bool spaces);

/// Every '%' and two hexadecimal digits decoded; any other '%' stays.
[[nodiscard]] std::string HTUnEscape(std::string_view text);
/// Only the escapes of bytes in `set` decoded (never NUL).
[[nodiscard]] std::string HTUnEscapeSome(std::string_view text, std::string_view set);

/// Where a port begins in the host part of an address: the ':' outside brackets followed by decimal digits that run
/// to the end.
struct HTPortAt {
    size_t colon;
    int port;
};
std::optional<HTPortAt> HTParsePort(std::string_view host);
/// The same, for the host part of an address.
inline std::optional<HTPortAt> HTFindPort(std::string_view host) { return HTParsePort(host); }

/// Without trailing spaces, tabs and line ends, and from its first character that is none of these.
[[nodiscard]] std::string_view HTTrimWhitespace(std::string_view text);

/// The fragment of an address, after its '#'; empty when it has none, when the '#' belongs to its path, or when the
/// address is longer than "max_uri_size" allows.
[[nodiscard]] std::string_view HTFindFragment(std::string_view address);

/// Makes `text` usable as one word of a mail header, in double quotes when `quoted`; false when it needed nothing.
bool HTMake822Word(std::string &text, bool quoted);

/// The port that a scheme uses when the address names none, or 0.
int HTDefaultPort(std::string_view scheme);

/// Completes a local-file address: "file:" and "file:/path" forms gain the host "localhost", and the bare
/// "file://localhost" the working directory. "//" and "///..." forms become file addresses when `base` is one.
void ZBFillLocalFile(std::string &address, std::string_view base);
