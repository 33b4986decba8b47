// The news pages' writing, and the group list and article list pages.
#include "library/protocols/news/NewsSession.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/JapaneseCodes.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "charsets/ZBCharUtils.h"
#include "library/Settings.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLElements.h"
#include "library/streams/HTPump.h"

#include <algorithm>
#include <cstdio>

namespace news_client {

// Writes to `target_` without a check, as do the other element writers here, so they may be used
// only while the page is open and not for a raw load.
void NewsLoad::start(int element)
{
    static const bool none[64] = {};
    const char *values[64] = {};
    target_->start_element(element, none, values, -1, nullptr);
}

// `attribute` is an index into the two arrays and must be below 64. The value goes on as a bare
// pointer, so it has to live until the call returns.
void NewsLoad::startWith(int element, int attribute, const char *value)
{
    bool present[64] = {};
    const char *values[64] = {};
    present[attribute] = true;
    values[attribute] = value;
    target_->start_element(element, present, values, -1, nullptr);
}

void NewsLoad::end(int element) { target_->end_element(element, nullptr); }

void NewsLoad::endLine(int element)
{
    end(element);
    target_->put_character('\n');
}

// The raw stream takes precedence. With neither stream the text is dropped, which lets
// news_connection_lost report an error for either kind of load.
void NewsLoad::text(std::string_view text)
{
    if (raw_)
        raw_->put_string(text);
    else if (target_)
        target_->put_string(text);
}

void NewsLoad::link(std::string_view reference, std::string_view text)
{
    // The copy supplies the terminating zero that the C string parameter needs and a view does not
    // promise.
    std::string href(reference);
    HTMLDTD_startAnchor(*target_, nullptr, href.c_str());
    target_->put_string(text);
    end(HTML_A);
}

// Writes a link whose address is the prefix and the part of `reference` before the first comma,
// '>' or blank. "a@b> " thus links to "a@b", while `text` is shown in full.
void NewsLoad::write_news_link(std::string_view text, std::string_view reference)
{
    size_t cut = 0;
    while (cut < reference.size() && reference[cut] != ',' && reference[cut] != '>' &&
           static_cast<unsigned char>(reference[cut]) > ' ')
        ++cut;
    link(parsed_.linkBase + std::string(reference.substr(0, cut)), text);
}

// Writes one link and line break for each entry of a list separated by commas or blanks; it serves
// newsgroups and references alike.
void NewsLoad::write_news_links(std::string_view list)
{
    while (!list.empty()) {
        while (!list.empty() && static_cast<unsigned char>(list.front()) <= ' ')
            list.remove_prefix(1);
        if (list.empty())
            break;
        // The separator stays in the shown text: "misc.a,misc.b" gives "misc.a," and then
        // "misc.b". write_news_link cuts it off the address again, and with it the '>' of a
        // reference.
        size_t cut = list.find_first_of(", ");
        size_t length = cut == std::string_view::npos ? list.size() : cut + 1;
        std::string_view item = list.substr(0, length);
        list.remove_prefix(length);
        std::string_view reference = item;
        if (reference.starts_with('<'))
            reference.remove_prefix(1);
        write_news_link(item, reference);
        start(HTML_BR);
    }
}

// Ends the load by aborting its streams, where `finish` closes them normally. Setting `ended_`
// makes a later `finish` do nothing.
void NewsLoad::abandon()
{
    if (target_)
        target_->abort(0);
    target_.reset();
    HTStream_abort(raw_);
    ended_ = true;
}

// Safe to call twice, as `ended_` stops the second call. Afterwards `target_` is empty and no more
// elements may be written.
void NewsLoad::finish()
{
    if (ended_)
        return;
    if (target_)
        target_->free();
    target_.reset();
    HTStream_free(raw_);
    ended_ = true;
}

// Has to be called before `finish`, because it writes the error into the page that is still open.
// Closing the connection makes a later load open a new one.
void NewsLoad::news_connection_lost()
{
    ZB_TRACE("HTNews: EOF on read, closing socket %d\n", news().connection->fd());
    closeConnection();
    text(_("Network Error: connection lost"));
    text("\n");
}
// Reads one line of a reply that ends with a lone ".": 1 for a line, 0 for the end, or a negative
// status after which the interrupt flag is cleared. On an interruption it closes the connection
// itself; on a loss it leaves that to news_connection_lost.
int NewsLoad::dataLine(std::string &line)
{
    if (!readLine(line)) {
        if (HTGetCharacter_interrupted()) {
            HTGetCharacter_clearInterrupt();
            ZB_TRACE("HTNews: Interrupted on read, closing socket %d\n", news().connection->fd());
            closeConnection();
            return HTLoadCode(load::Interrupted);
        }
        return -1;
    }
    // The end is tested before the leading dot is removed. In the other order a data line "..",
    // which stands for ".", would end the text too early.
    if (line == ".")
        return 0;
    if (line.starts_with('.'))
        line.erase(0, 1);
    return 1;
}

// Writes the server's list while it is being read, so an interruption keeps the groups shown so
// far and still counts as loaded.
HTLoadStatus NewsLoad::groupList(std::string_view pattern)
{
    forcedProgress(_("Reading list of available newsgroups."));
    start(HTML_HEAD);
    start(HTML_TITLE);
    text(_("Newsgroups"));
    endLine(HTML_TITLE);
    endLine(HTML_HEAD);
    start(HTML_H1);
    text(_("Newsgroups"));
    endLine(HTML_H1);
    startWith(HTML_DL, HTML_DL_COMPACT, "");
    target_->put_character('\n');
    bool matched = false;
    std::string line;
    for (;;) {
        bool tooLong = false;
        // Uses readLine directly because it needs `cut` and handles lines with a leading dot
        // itself.
        int got = readLine(line, &tooLong) ? 1 : -1;
        if (got < 0) {
            if (HTGetCharacter_interrupted()) {
                HTGetCharacter_clearInterrupt();
                ZB_TRACE("HTNews: Interrupted on read, closing socket %d\n", news().connection->fd());
                closeConnection();
                forcedProgress(_("Connection interrupted."));
            } else {
                news_connection_lost();
            }
            finish();
            return load::Loaded;
        }
        if (line == ".")
            break;
        if (line.starts_with('#'))
            continue;
        // A shortened line without a space may have lost part of the group name, and its link
        // would lead to the wrong group. With a space, the name before it is complete and only the
        // description is shorter.
        if (tooLong && !contains(line, ' ')) {
            ZB_TRACE("HTNews..... group name too long, discarding.\n");
            continue;
        }
        if (line.starts_with('.')) {
            start(HTML_DT);
            text(std::string_view(line).substr(1));
            endLine(HTML_DT);
            continue;
        }
        // The name ends at the first blank or control character. In "misc.test Testing" `cut` is
        // 9, and the description starts one further, at 10; a line with nothing there gets no
        // description row.
        size_t cut = 0;
        while (cut < line.size() && static_cast<unsigned char>(line[cut]) > ' ')
            ++cut;
        std::string_view name = std::string_view(line).substr(0, cut);
        if (!HTNews_groupMatches(pattern, name))
            continue;
        matched = true;
        start(HTML_DT);
        write_news_link(name, name);
        endLine(HTML_DT);
        if (cut + 1 < line.size()) {
            start(HTML_DD);
            text(decodedHeader(std::string_view(line).substr(cut + 1)));
            end(HTML_DD);
        }
    }
    if (!matched) {
        start(HTML_DT);
        text(HTSprintf(_("No matches for: %s"), pattern));
        end(HTML_DT);
    }
    endLine(HTML_DL);
    finish();
    return load::Loaded;
}

// Turns a raw header value into text for display. Encoded words come first, then the two Japanese
// steps, which work on the result; trailing newlines are removed last.
std::string decodedHeader(std::string_view value)
{
    // Encoded words of any charset the registry knows are written in the display charset; ISO-2022-JP ones are left
    // for the Japanese decoder, which keeps their escape sequences.
    std::string display = HTDecodeEncodedWords(value, [](std::string_view charset, std::string_view bytes) {
        charset = charset.substr(0, charset.find('*')); // a language tag may follow
        UCHandle from = equalsNoCase(charset, "ISO-2022-JP") ? -1 : UCGetZBhndl_byMIME(charset);
        std::optional<std::string> text;
        // An empty result means that the word could not be converted here. A charset the registry
        // does not know and a failed translation end the same way.
        if (from < 0)
            return text;
        text = std::string(bytes);
        UCTranslateFlags flags;
        flags.plain_space = true;
        if (!ZBUCFullyTranslateString(*text, from, setting::character_set, flags))
            text.reset();
        return text;
    });
    HeapString once, twice;
    HTmmdecode(once, display);
    HTrjis(twice, once.view());
    std::string result(twice.view());
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

// Gives the value without blanks at either end. With no colon in the line, npos + 1 wraps to 0 and
// the whole line is taken. The result points into `line`, so it must be copied before the line is
// read anew.
std::string_view headerValue(std::string_view line)
{
    size_t colon = line.find(':');
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return value;
}

// Needs the group's reply to be the latest one in `news().reply`, and takes the numbers from it
// before articleItem overwrites it with its HEAD commands.
HTLoadStatus NewsLoad::articleList(const HTNewsRange &range)
{
    forcedProgress(_("Reading list of articles in newsgroup."));
    start(HTML_HEAD);
    start(HTML_TITLE);
    text(_("Newsgroup "));
    text(range.group);
    endLine(HTML_TITLE);
    endLine(HTML_HEAD);
    int code = 0, count = 0, first = 0, last = 0;
    // "211 12 1 40 misc.test" gives count 12, first 1 and last 40. Numbers that are missing stay
    // 0, and a last of 0 is then treated as an empty group.
    std::sscanf(news().reply.c_str(), " %d %d %d %d", &code, &count, &first, &last);
    ZB_TRACE("Newsgroup status=%d, count=%d, (%d-%d) required:(%d-%d)\n", code, count, first, last, range.first,
             range.last);
    HTNewsChunk chunk =
        HTNews_chunk(first, last, range.first, range.last, setting::news_chunk_size, setting::news_max_chunk);
    if (chunk.start > std::max(first, range.first))
        ZB_TRACE("    Chunk will be (%d-%d)\n", chunk.start, chunk.end);
    // An empty group and an empty range still get the posting link below; only the list and its
    // chunk links are left out.
    if (last == 0) {
        text(_("\nNo articles in this group.\n"));
    } else if (chunk.start > chunk.end) {
        text(_("\nNo articles in this range.\n"));
    } else {
        start(HTML_H1);
        text(HTSprintf(_("%s,  Articles %d-%d"), range.group, chunk.start, chunk.end));
        endLine(HTML_H1);
        chunkLinkBefore(range, chunk);
        start(HTML_B);
        text(chunk.start == first && chunk.end == last ? _("All available articles in ") : _("Articles in "));
        text(range.group);
        end(HTML_B);
        text("\n");
        // Kept in a variable so that the pointer handed to startWith stays valid during the call.
        std::string startNumber = std::to_string(chunk.start);
        int listElement = setting::list_news_numbers ? HTML_OL : HTML_UL;
        if (setting::list_news_numbers)
            startWith(HTML_OL, HTML_OL_START, startNumber.c_str());
        else
            start(HTML_UL);
        // Sends one HEAD for each number in the chunk. When articleItem answers false it has
        // already finished the page, so the function must return without writing the closing
        // elements.
        for (int n = chunk.start; n <= chunk.end; ++n)
            if (!articleItem(n))
                return load::Loaded;
        endLine(listElement);
        chunkLinkAfter(range, chunk);
    }
    postingLink(range.group);
    finish();
    return load::Loaded;
}

// The link goes above the list and is left out when `beforeTo` is 0. For a chunk before of 1 to 50
// its address ends in "/1-50".
void NewsLoad::chunkLinkBefore(const HTNewsRange &range, const HTNewsChunk &chunk)
{
    if (chunk.beforeTo <= 0)
        return;
    std::string before = HTSprintf("%s%s/%d-%d", parsed_.linkBase, range.group, chunk.beforeFrom, chunk.beforeTo);
    ZB_TRACE("    Block before is %s\n", before);
    text("(");
    link(before, _("Earlier articles"));
    text("...)\n");
    start(HTML_P);
    text("\n");
}

void NewsLoad::chunkLinkAfter(const HTNewsRange &range, const HTNewsChunk &chunk)
{
    if (chunk.afterFrom <= 0)
        return;
    // An end of -1 means that the later chunk reaches the group's last article; the address then
    // carries no range.
    std::string after = chunk.afterTo < 0
                            ? parsed_.linkBase + range.group
                            : HTSprintf("%s%s/%d-%d", parsed_.linkBase, range.group, chunk.afterFrom, chunk.afterTo);
    ZB_TRACE("    Block after is %s\n", after);
    text("(");
    link(after, _("Later articles"));
    text("...)\n");
}

// Writes one article's list entry from its headers. False means that the connection failed and the
// page is finished; a refused article number is not a failure.
bool NewsLoad::articleItem(int n)
{
    int status = send_news_command(HTSprintf("HEAD %d", n));
    if (status < 0) {
        if (status == HTLoadCode(load::Interrupted))
            forcedProgress(_("Connection interrupted."));
        else
            news_connection_lost();
        finish();
        return false;
    }
    // Any other reply has no header lines after it, so nothing more is read. It still gets a list
    // item, because the numbered list counts from the chunk's first article and would fall out of
    // step with the article numbers if one were skipped.
    if (status != 221) {
        text("\n");
        start(HTML_LI);
        start(HTML_I);
        text(setting::list_news_numbers ? _("Status:") : HTSprintf(_("Status (ARTICLE %d):"), n));
        end(HTML_I);
        text(" ");
        text(news().reply);
        end(HTML_LI);
        return true;
    }
    std::string date, from, messageID, subject, line;
    // The headers are read to their end even when all that is needed has been found; lines left
    // over would be taken for the reply to the next HEAD.
    for (;;) {
        int got = dataLine(line);
        if (got < 0) {
            if (got == HTLoadCode(load::Interrupted))
                forcedProgress(_("Connection interrupted."));
            else
                news_connection_lost();
            finish();
            return false;
        }
        if (got == 0)
            break;
        if (startsWithNoCase(line, "DATE:") && setting::list_news_dates)
            date = headerValue(line);
        else if (startsWithNoCase(line, "FROM:"))
            from = decodedHeader(headerValue(line));
        else if (startsWithNoCase(line, "MESSAGE-ID:")) {
            std::string_view id = headerValue(line);
            // Takes off the first and last character, the brackets of "<a@b>". A value shorter
            // than two characters gives an empty id, and the subject is then written without a
            // link.
            messageID = id.size() >= 2 ? std::string(id.substr(1, id.size() - 2)) : std::string();
        } else if (startsWithNoCase(line, "SUBJECT:"))
            subject = decodedHeader(line.size() > 9 ? std::string_view(line).substr(9) : "");
    }
    text("\n");
    start(HTML_LI);
    std::string quoted = "\"" + subject + "\"";
    if (!messageID.empty())
        write_news_link(quoted, messageID);
    else
        text(quoted);
    if (!from.empty()) {
        text(" - ");
        if (setting::list_news_dates)
            start(HTML_I);
        text(from);
        if (setting::list_news_dates)
            end(HTML_I);
    }
    if (!date.empty()) {
        if (!diagnostic_)
            for (char &c : date)
                if (c == ' ')
                    c = '\1';
        text(HTSprintf(" [%.*s]", 509, date));
    }
    end(HTML_LI);
    return true;
}

// Both the posting link and the followup link take their host from here, so they name the same
// server.
std::string NewsLoad::postingHost() const
{
    // Through a gateway the page is the secure server's, and so are its postings.
    return parsed_.gatewayHost.empty() ? news().host : parsed_.gatewayHost;
}

// Writes nothing when the server does not allow posting. The scheme follows the prefix of the
// page's links, so a page with snews links also posts over the secure scheme.
void NewsLoad::postingLink(std::string_view group)
{
    if (!news().postingAllowed)
        return;
    start(HTML_HR);
    text("\n");
    std::string post = (startsWithNoCase(parsed_.linkBase, "snews:") ? "snewspost://" : "newspost://") + postingHost() +
                       "/" + std::string(group);
    link(post, std::string(_("Post to ")) + std::string(group));
    text("\n");
}

} // namespace news_client
