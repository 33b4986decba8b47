/// The news client: the load function of the news, nntp and snews schemes and of the posting and reply schemes. One
/// server connection is kept from load to load; its replies are judged with one retry policy (reconnect once, log in
/// once for each command), and the accepted request is written as the group list, a group's article list or one
/// article.
#pragma once

#include "library/streams/HTFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HTParentAnchor;

/// Loads a news address: reading addresses give a page, posting addresses compose and send an article.
HTLoadStatus HTNews_load(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                         LoadRequest &request);
/// Takes over a socket connected through a proxy tunnel, makes the TLS connection over it and loads the address.
HTLoadStatus HTNews_setupSSL(int socket, std::string_view address, HTParentAnchor *anchor, HTFormat format_out,
                             HTStreamPtr sink, LoadRequest &request);
/// The default news host: NNTPSERVER, else the first line of the news server file, else "news". Chosen once.
std::string HTGetNewsHost();
void HTSetNewsHost(std::string_view host);
/// Forgets every remembered news login; the next login reads the news authorisation file again.
void HTClearNNTPAuthInfo();
/// Closes the kept connection.
void HTNews_closeConnection();

/// What a news address asks for.
enum class HTNewsRequest {
    GroupList,
    Group,
    Article,
    Post,
    Reply,
};

/// A news address taken apart.
struct HTNewsAddress {
    HTNewsRequest request = HTNewsRequest::GroupList;
    /// The host named in the address, empty for the default news host.
    std::string host;
    /// "*" or a pattern for the group list, a group (with an optional "/N" or "/N-M"), an article id, or the
    /// newsgroups of a posting.
    std::string selector;
    /// The prefix of every news link the pages write.
    std::string linkBase;
    /// Connected on the secure port with TLS.
    bool secure = false;
    /// What is handed to the connect, which uses only its host and port.
    std::string connectAddress;
    /// For a secure address carried inside the address of a news gateway: the request written to the gateway
    /// before its greeting is read ("GET snews://host" and an empty line), and the host that the page's posting
    /// links name. Both empty otherwise.
    std::string proxyCommand;
    std::string gatewayHost;
};
/// Takes a news address apart; `host` stands in where the address names none. None for a posting address without
/// newsgroups.
std::optional<HTNewsAddress> HTNews_parseAddress(std::string_view address, std::string_view defaultHost);

/// The requested range of a group selector "name/N-M": the name, first and last (0 for open ends).
struct HTNewsRange {
    std::string group;
    int first = 0;
    int last = 0;
};
HTNewsRange HTNews_parseRange(std::string_view selector);

/// Whether a group name passes a group-list pattern ("*", "prefix*", "*suffix"; without case).
bool HTNews_groupMatches(std::string_view pattern, std::string_view name);
/// The mail address in a From or Reply-To text.
std::string find_mail_address(std::string_view text);
/// The person's name in a From or Reply-To text: what is in the last parentheses, else the text without its
/// bracketed address.
std::string HTNews_findName(std::string_view text);

/// The article chunk shown for a group: first and last article shown, and the earlier and later chunks' ranges
/// (0 to 0 when there is none; a later chunk whose end is the group's last article has a last of -1 and means the
/// plain group address).
struct HTNewsChunk {
    int start = 0, end = 0;
    int beforeFrom = 0, beforeTo = 0;
    int afterFrom = 0, afterTo = 0;
};
HTNewsChunk HTNews_chunk(int first, int last, int requestedFirst, int requestedLast, int chunkSize, int maxChunk);

/// A news login remembered for a host.
struct HTNewsAuthInfo {
    std::string host;
    std::optional<std::string> user;
    std::optional<std::string> password;
};
/// The logins of a news authorisation file: "host password user" per line; lines without three words are skipped.
std::vector<HTNewsAuthInfo> HTNews_parseAuthFile(std::string_view text);

/// The article text as it goes on the wire: header lines checked, a From line added where there is none, dots
/// doubled, CR LF line ends, and the final ".".
std::string HTNews_articleWireText(std::string_view article, std::string_view placeholderSender);
