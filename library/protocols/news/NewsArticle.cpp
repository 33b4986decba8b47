// The article page: the headers as a definition list with mail and news links, and the body with links for the
// addresses and buried article references it holds.
#include "library/protocols/news/NewsSession.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/markup/HTMLElements.h"
#include "library/protocols/LinkFinder.h"
#include "library/streams/HTPump.h"

namespace news_client {

// Splits one body line into text and links. Each pass of the main loop writes what stands before a
// bracketed article id, then the id as a link, and goes on with the rest of the line. The
// remainder goes through `plain`, so addresses before, between and after the ids become links too.
void NewsLoad::bodyLine(std::string_view line)
{
    auto plain = [this](std::string_view part) {
        while (!part.empty()) {
            size_t n = 0;
            size_t i = 0;
            // Tries every position until HTLinkLengthAt answers a length above 0. Reaching the end
            // of the part means that no link is left. Otherwise i + n bytes are taken off, and as
            // n is above 0 the outer loop moves on with each pass.
            for (; i < part.size(); ++i)
                if ((n = HTLinkLengthAt(part.substr(i))) > 0)
                    break;
            text(part.substr(0, i));
            if (i == part.size())
                return;
            std::string_view url = part.substr(i, n);
            link(url, url);
            part.remove_prefix(i + n);
        }
    };
    // The setting governs ordinary addresses as well: when it is off, the line goes out as it
    // stands, without either kind of link.
    if (!setting::scan_for_buried_news_refs) {
        text(line);
        text("\n");
        return;
    }
    for (;;) {
        // Leaving out the first letter finds both "Article <" and "article <". In "In article
        // <a@b> Joe" the match is at 4, so `rest` begins at 11 with the '<'; `close` is 4, the
        // link shows "<a@b>" and " Joe" is left for the next pass.
        size_t found = line.find("rticle <");
        if (found == std::string_view::npos)
            break;
        std::string_view rest = line.substr(found + 7);
        size_t close = rest.rfind('>');
        size_t at = rest.rfind('@');
        // Without an '@' ahead of the '>' the brackets hold no article id. Nothing of the current
        // `line` has been written at this point, so leaving the loop hands all of it to `plain`.
        if (close == std::string_view::npos || at == std::string_view::npos || at > close)
            break;
        plain(line.substr(0, found + 7));
        link(rest.substr(1, close - 1), rest.substr(0, close + 1));
        line = rest.substr(close + 1);
    }
    plain(line);
    text("\n");
}

HTLoadStatus NewsLoad::read_article()
{
    // The raw stream and the diagnostic formats take the article unparsed. This has to come first,
    // because the page writing below goes straight to `target_`, which only `text` can replace by
    // `raw_`.
    if (raw_ || diagnostic_)
        return rawArticle();
    ArticleHeaders headers;
    // All headers are read before anything is written, since the title at the top of the page
    // needs the subject, which may come late in the headers.
    int got = readHeaders(headers);
    if (got < 0) {
        if (got != HTLoadCode(load::Interrupted))
            news_connection_lost();
        // The page is closed in the normal way even after a failure. A lost connection counts as
        // loaded, with the error text as the page; only an interruption is reported as such.
        finish();
        return got == HTLoadCode(load::Interrupted) ? load::Interrupted : load::Loaded;
    }
    std::string title = headers.subject.empty() ? _("No Subject") : headers.subject;
    HTAnchor_setSubject(anchor_, title);
    std::string mailto = articleHead(headers, title);
    startWith(HTML_DL, HTML_DL_COMPACT, "");
    target_->put_character('\n');
    headerRows(headers, mailto);
    endLine(HTML_DL);
    start(HTML_PRE);
    text("\n");
    // A result of 0 means that the final "." came among the headers. The article then has no body,
    // and reading on would wait for lines the server does not send.
    if (got == 0) {
        endLine(HTML_PRE);
        finish();
        return load::Loaded;
    }
    return articleBody();
}

/// The article as it came: in the plain-text stream, or for the diagnostic formats in an XMP element.
HTLoadStatus NewsLoad::rawArticle()
{
    if (diagnostic_) {
        start(HTML_XMP);
        text("\n");
    }
    std::string line;
    for (;;) {
        // dataLine has already taken off the doubled dot, so the text here is the article's own
        // and not its form on the wire.
        int got = dataLine(line);
        if (got < 0) {
            if (got != HTLoadCode(load::Interrupted))
                news_connection_lost();
            finish();
            return got == HTLoadCode(load::Interrupted) ? load::Interrupted : load::Loaded;
        }
        if (got == 0)
            break;
        text(line);
        text("\n");
    }
    if (diagnostic_)
        endLine(HTML_XMP);
    finish();
    return load::Loaded;
}

// Reads up to the line that ends the headers and consumes it, so the next read gives the first
// body line. Answers 1 when a body may follow, 0 when the article ended here, or dataLine's
// negative status.
int NewsLoad::readHeaders(ArticleHeaders &headers)
{
    std::string line, joined;
    for (;;) {
        int got = dataLine(line);
        if (got <= 0)
            return got;
        // A line that starts with a blank continues the header before it. The joined text is
        // interpreted again from its start, and the longer value replaces the shorter one:
        // "Subject: one" followed by a tab and "two" ends as "one two". Decoding thus sees the
        // whole value and not its pieces.
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !joined.empty()) {
            for (char &c : line)
                if (c == '\t')
                    c = ' ';
            joined += line;
            interpretHeader(joined, headers);
            continue;
        }
        if (line.empty() || static_cast<unsigned char>(line.front()) < ' ')
            return 1;
        joined = line;
        interpretHeader(joined, headers);
    }
}

// Stores the value of a header the page uses and ignores the others. Values are assigned, not
// appended, which readHeaders needs for continued lines; of a repeated header the last one stays.
void NewsLoad::interpretHeader(std::string_view header, ArticleHeaders &headers)
{
    struct Field {
        std::string_view name;
        std::string *value;
        bool decode;
    };
    // The names include the colon, so a longer header name with the same beginning does not match.
    // The flag marks free text that may hold encoded words; dates, group names and references are
    // kept as they came.
    const Field fields[] = {
        {"SUBJECT:", &headers.subject, true},
        {"FROM:", &headers.from, true},
        {"REPLY-TO:", &headers.replyTo, true},
        {"ORGANIZATION:", &headers.organization, true},
        {"DATE:", &headers.date, false},
        {"NEWSGROUPS:", &headers.newsgroups, false},
        {"REFERENCES:", &headers.references, false},
        {"FOLLOWUP-TO:", &headers.followupTo, false},
    };
    for (const Field &field : fields)
        if (startsWithNoCase(header, field.name)) {
            std::string_view value = headerValue(header);
            *field.value = field.decode ? decodedHeader(value) : std::string(value);
            return;
        }
    if (startsWithNoCase(header, "MESSAGE-ID:")) {
        std::string_view id = headerValue(header);
        // The id is stored without its brackets, "<a@b>" as "a@b", and only if it has both.
        // followupRows takes it from the anchor again for the reply address.
        if (id.size() >= 2 && id.front() == '<' && id.back() == '>')
            HTAnchor_setMessageID(anchor_, id.substr(1, id.size() - 2));
    }
}

// Writes the title, the author link and the heading, and answers the mailto address for the rows
// below. Reply-To goes before From; with neither, there is no author link and the result is empty.
std::string NewsLoad::articleHead(const ArticleHeaders &headers, const std::string &title)
{
    start(HTML_HEAD);
    start(HTML_TITLE);
    text(title);
    endLine(HTML_TITLE);
    std::string mailto;
    const std::string &sender = !headers.replyTo.empty() ? headers.replyTo : headers.from;
    if (!sender.empty()) {
        std::string mailAddress = find_mail_address(sender);
        // In a mailto address a '?' begins the header fields and a '%' an escape, so an address
        // holding either is escaped first.
        mailto =
            "mailto:" + (contains(mailAddress, '%') || contains(mailAddress, '?') ? HTEscape(mailAddress, URL_SAFE_PLUS)
                                                                                  : mailAddress);
        bool present[64] = {};
        const char *values[64] = {};
        present[HTML_LINK_REV] = present[HTML_LINK_HREF] = true;
        values[HTML_LINK_REV] = "made";
        values[HTML_LINK_HREF] = mailto.c_str();
        target_->start_element(HTML_LINK, present, values, -1, nullptr);
    }
    endLine(HTML_HEAD);
    start(HTML_H1);
    text(title);
    endLine(HTML_H1);
    return mailto;
}

// Writes one row for each header that is there. It also shortens the group lists in `headers`, and
// followupRows has to run after that, as it builds the reply address from the shortened lists.
void NewsLoad::headerRows(ArticleHeaders &headers, const std::string &mailto)
{
    auto row = [&](std::string_view label, std::string_view value) {
        start(HTML_DT);
        start(HTML_B);
        text(label);
        end(HTML_B);
        text(" ");
        text(value);
        endLine(HTML_DT);
    };
    const std::string &sender = !headers.replyTo.empty() ? headers.replyTo : headers.from;
    if (!sender.empty()) {
        row(_("From:"), !headers.from.empty() ? headers.from : headers.replyTo);
        start(HTML_DT);
        start(HTML_B);
        text(_("Reply to:"));
        end(HTML_B);
        text(" ");
        ZB_TRACE("Trying to find name in: %s\n", sender);
        // A sender that begins with '<' may have no name outside the brackets, so its address is
        // shown as the link text instead.
        link(mailto, sender.starts_with('<') ? find_mail_address(sender) : HTNews_findName(sender));
        start(HTML_BR);
        endLine(HTML_DT);
    }
    if (!headers.date.empty())
        row(_("Date:"), headers.date);
    if (!headers.organization.empty())
        row(_("Organization:"), headers.organization);
    // Drops what follows the group names: "misc.test (moderated)" becomes "misc.test ". The '(' is
    // looked for only when there is no '/'.
    auto cut = [](std::string &groups) {
        size_t at = groups.find('/');
        if (at == std::string::npos)
            at = groups.find('(');
        if (at != std::string::npos)
            groups.resize(at);
    };
    cut(headers.newsgroups);
    cut(headers.followupTo);
    if (!headers.newsgroups.empty() && news().postingAllowed) {
        start(HTML_DT);
        start(HTML_B);
        text(_("Newsgroups:"));
        end(HTML_B);
        endLine(HTML_DT);
        start(HTML_DD);
        write_news_links(headers.newsgroups);
        endLine(HTML_DD);
    }
    followupRows(headers, mailto);
    if (!headers.references.empty()) {
        start(HTML_DT);
        start(HTML_B);
        text(_("References:"));
        end(HTML_B);
        endLine(HTML_DT);
        start(HTML_DD);
        write_news_links(headers.references);
        endLine(HTML_DD);
    }
}

/// The "Followup to:" rows: to the poster by mail, and to the groups by a reply address.
void NewsLoad::followupRows(ArticleHeaders &headers, const std::string &mailto)
{
    auto label = [&] {
        start(HTML_DT);
        start(HTML_B);
        text(_("Followup to:"));
        end(HTML_B);
        text(" ");
    };
    // The word "poster" in this header asks for answers by mail and is not a group. Clearing it
    // afterwards makes the code below fall back to the article's own newsgroups, so such an
    // article gets both rows.
    if (equalsNoCase(headers.followupTo, "poster")) {
        label();
        if (!mailto.empty())
            link(mailto, "poster");
        else
            text("poster");
        endLine(HTML_DT);
        headers.followupTo.clear();
    }
    if (headers.newsgroups.empty() || !news().postingAllowed)
        return;
    bool secure = startsWithNoCase(parsed_.linkBase, "snews:");
    const std::string &groups = headers.followupTo.empty() ? headers.newsgroups : headers.followupTo;
    std::string reply = (secure ? "snewsreply://" : "newsreply://") + postingHost() + "/" + groups;
    std::string_view id = HTAnchor_messageID(anchor_);
    // The id goes into the address only for the plain scheme and only if one was stored.
    // Characters that have a meaning in an address, such as the '/' in "a/b@c", cause the whole id
    // to be escaped.
    if (!secure && !id.empty())
        reply += ";ref=" + (id.find_first_of("<& :/%;") != std::string_view::npos ? HTEscape(id, URL_SAFE_PLUS)
                                                                                  : std::string(id));
    label();
    link(reply, contains(groups, ',') ? _("newsgroups") : _("newsgroup"));
    endLine(HTML_DT);
}

// Reads with readLine instead of dataLine because it treats dotted lines in its own way: "..sig"
// is written as ".sig" and is not searched for links. Reading up to the lone "." leaves the kept
// connection at the start of the next reply.
HTLoadStatus NewsLoad::articleBody()
{
    std::string line;
    for (;;) {
        if (!readLine(line)) {
            if (HTGetCharacter_interrupted()) {
                // The interrupt flag is cleared here so that it does not stop the next read. The
                // connection has to be closed, since the unread rest of the article would be taken
                // for the reply to the next command.
                HTGetCharacter_clearInterrupt();
                ZB_TRACE("HTNews: Interrupted on read, closing socket %d\n", news().connection->fd());
                closeConnection();
                finish();
                return load::Interrupted;
            }
            news_connection_lost();
            finish();
            return load::Loaded;
        }
        if (line == ".")
            break;
        if (line.starts_with('.')) {
            text(std::string_view(line).substr(1));
            text("\n");
        } else {
            bodyLine(line);
        }
    }
    endLine(HTML_PRE);
    finish();
    return load::Loaded;
}

} // namespace news_client
