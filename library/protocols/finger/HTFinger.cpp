// The finger client: the address, the query line and the answer page.
#include "library/protocols/finger/HTFinger.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/markup/HTMLElements.h"
#include "library/net/Connection.h"
#include "library/protocols/LineInput.h"
#include "library/protocols/PageEvents.h"
#include "library/streams/HTPump.h"

namespace {

constexpr int fingerPort = 79;
constexpr size_t lineKeep = 1023;

HTFingerParse refuse(const char *message) { return {std::nullopt, _(message)}; }

/// "/a/b" with its second '/' turned into a blank.
std::string secondSlashToBlank(std::string_view request)
{
    std::string text(request);
    if (size_t second = text.find('/', 1); second != std::string::npos)
        text[second] = ' ';
    return text;
}

} // namespace

std::string HTFinger_queryLine(std::string_view user, std::string_view request)
{
    bool wide = !request.empty() && (request.front() == 'w' || request.front() == 'W');
    if (!user.empty())
        return wide ? "/w " + std::string(user) : std::string(user);
    if (request.starts_with('/'))
        return secondSlashToBlank(request);
    if (wide && (request.size() == 1 || request[1] == '/'))
        return "/" + std::string(request.substr(0, 1)) +
               (request.size() > 1 ? " " + std::string(request.substr(2)) : "");
    size_t slash = request.find('/');
    std::string_view name = request.substr(0, slash);
    bool wideAfter = slash != std::string_view::npos && slash + 1 < request.size() &&
                     (request[slash + 1] == 'w' || request[slash + 1] == 'W');
    return wideAfter ? "/w " + std::string(name) : std::string(name);
}

HTFingerParse HTFinger_parse(std::string_view address)
{
    std::string_view rest = address;
    bool gopher = false;
    if (!consumePrefixNoCase(rest, "finger://"))
        gopher = consumePrefixNoCase(rest, "gopher://");
    size_t slash = rest.find('/');
    std::string_view hostPart = rest.substr(0, slash);
    std::string request = slash == std::string_view::npos ? "" : HTUnEscape(rest.substr(slash + 1));
    std::string user;
    if (size_t at = hostPart.rfind('@'); at != std::string_view::npos) {
        if (gopher)
            return refuse("Could not load data.");
        user = HTUnEscape(hostPart.substr(0, at));
        hostPart.remove_prefix(at + 1);
    }
    if (gopher) {
        if (!request.starts_with('0'))
            return refuse("Could not load data.");
        request.erase(0, 1);
    }
    std::string_view host = hostPart.substr(0, hostPart.find(':'));
    if (host.empty())
        return refuse("Could not load data (no sitename in finger URL)");
    if (size_t colon = hostPart.find(':'); colon != std::string_view::npos) {
        std::string_view port = hostPart.substr(colon + 1);
        if (port != "79")
            return refuse("Invalid port number - will only use port 79!");
    }
    return {HTFingerRequest{std::string(host), HTFinger_queryLine(user, request)}, {}};
}

namespace {

void writePage(PageEvents &page, const HTFingerRequest &request)
{
    std::string title = "Finger server on " + request.host;
    page.start(HTML_HTML);
    page.start(HTML_HEAD);
    page.line(HTML_TITLE, title);
    page.endLine(HTML_HEAD);
    page.start(HTML_BODY);
    page.start(HTML_H1);
    page.text("Finger server on ");
    page.start(HTML_EM);
    page.text(request.host);
    page.end(HTML_EM);
    page.text(": ");
    page.text(request.query);
    page.endLine(HTML_H1);
    page.start(HTML_PRE);
}

} // namespace

HTLoadStatus HTFinger_load(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                           LoadRequest &, LoadOutcome &outcome)
{
    ZB_TRACE("HTFinger: Looking for %s\n", address.empty() ? "NULL" : std::string(address).c_str());
    if (address.empty()) {
        ZBShowAlert(_("Could not load data."));
        return load::NotLoaded;
    }
    HTFingerParse parsed = HTFinger_parse(address);
    if (!parsed.request) {
        ZBShowAlert(parsed.refusal);
        return load::NotLoaded;
    }
    const HTFingerRequest &request = *parsed.request;
    if (HTRefuseUnsafeCommand(request.query))
        return load::NotLoaded;

    Connection connection;
    ZB_TRACE("HTFinger: doing HTDoConnect on '%s'\n", request.query.c_str());
    int status = connection.open("lose://" + request.host + "/", "finger", fingerPort);
    ZB_TRACE("HTFinger: Done DoConnect; status %d\n", status);
    if (status == HTLoadCode(load::Interrupted)) {
        ZB_TRACE("HTFinger: Interrupted on connect; recovering cleanly.\n");
        ZBShowProgress(_("Connection interrupted."));
        return load::NotLoaded;
    }
    if (status < 0) {
        ZB_TRACE("HTFinger: Unable to connect to finger host.\n");
        ZBShowAlert(_("Could not access finger host."));
        return load::NotLoaded;
    }
    ZB_TRACE("HTFinger: Connected to finger host '%s'.\n", request.host.c_str());
    ZB_TRACE("HTFinger command to be sent: %s\r\n", request.query.c_str());
    if (!connection.sendCommand(request.query)) {
        ZB_TRACE("HTFinger: Unable to send command. Disconnecting.\n");
        ZBShowAlert(_("No response from finger server."));
        return load::NotLoaded;
    }

    ZB_TRACE("HTFinger: Reading finger information\n");
    PageEvents page(anchor, outcome, format_out, std::move(sink));
    writePage(page, request);
    HTFormat_initInput(connection);
    std::string line;
    for (;;) {
        HTLineRead read = HTReadLine(line, lineKeep);
        if (read == HTLineRead::Interrupted) {
            ZB_TRACE("HTFinger: Interrupted in HTGetCharacter, apparently.\n");
            ZBShowProgress(_("Connection interrupted."));
            break;
        }
        if (read == HTLineRead::End)
            break;
        HTWriteLinkedLine(page, line,
                          {"news:", "snews://", "nntp://",
                           "snewspost:", "snewsreply:", "newspost:", "newsreply:", "ftp://", "file:/", "finger://",
                           "http://", "https://", "wais://", "mailto:", "cso://", "gopher://"});
        page.put('\n');
    }
    connection.close();
    page.endLine(HTML_PRE);
    page.endLine(HTML_BODY);
    page.endLine(HTML_HTML);
    page.finish();
    return load::Loaded;
}
