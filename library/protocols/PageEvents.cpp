// Element events for generated pages.
#include "library/protocols/PageEvents.h"

#include "base/Translate.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLElements.h"
#include "library/net/Connection.h"

#include <algorithm>

#include <string>

namespace {

// Turns calls for elements, text and links into events on one HTML stream made at construction.
// That stream is the only state: `finish` and `abort` end it and let it go, after which the
// writing calls do nothing. The functions after the class find addresses in a line of server text,
// make them links through the page, and refuse commands that fail the line check.
constexpr int maxAttributes = 64;

} // namespace

PageEvents::PageEvents(HTParentAnchor *anchor, LoadOutcome &outcome, HTFormat format_out, HTStreamPtr sink)
    : target_(HTML_new(anchor, outcome, format_out, std::move(sink)))
{
}

PageEvents::~PageEvents() { finish(); }

void PageEvents::start(int element)
{
    if (!target_)
        return;
    const bool present[maxAttributes] = {};
    const char *values[maxAttributes] = {};
    target_->start_element(element, present, values, -1, nullptr);
}

void PageEvents::end(int element)
{
    if (target_)
        target_->end_element(element, nullptr);
}

void PageEvents::endLine(int element)
{
    end(element);
    put('\n');
}

void PageEvents::text(std::string_view text)
{
    if (target_ && !text.empty())
        target_->put_block(text);
}

void PageEvents::put(char c)
{
    if (target_)
        target_->put_character(c);
}

void PageEvents::link(std::string_view href, std::string_view text, std::string_view title)
{
    if (!target_)
        return;
    // Both arrays are indexed by attribute number, so `HTML_A_HREF` and `HTML_A_TITLE` must stay
    // below `maxAttributes`. The string copies supply the closing NUL that a view need not have.
    bool present[maxAttributes] = {};
    const char *values[maxAttributes] = {};
    std::string hrefText(href);
    std::string titleText(title);
    present[HTML_A_HREF] = true;
    values[HTML_A_HREF] = hrefText.c_str();
    if (!titleText.empty()) {
        present[HTML_A_TITLE] = true;
        values[HTML_A_TITLE] = titleText.c_str();
    }
    target_->start_element(HTML_A, present, values, -1, nullptr);
    this->text(text);
    end(HTML_A);
}

void PageEvents::startLink(std::string_view href)
{
    if (target_)
        HTMLDTD_startAnchor(*target_, nullptr, std::string(href).c_str());
}

void PageEvents::isIndex()
{
    if (target_)
        HTMLDTD_startIsIndex(*target_, nullptr, nullptr);
}

void PageEvents::line(int element, std::string_view text)
{
    start(element);
    this->text(text);
    endLine(element);
}

void PageEvents::finish()
{
    if (target_)
        target_->free();
    // With the pointer empty, the destructor's own `finish` cannot end the page a second time.
    target_.reset();
}

void PageEvents::abort()
{
    if (target_)
        target_->abort(0);
    target_.reset();
}

size_t HTAddressLengthAt(std::string_view text, std::initializer_list<std::string_view> schemes)
{
    for (std::string_view scheme : schemes) {
        // Without a delimiter `find_first_of` gives npos, the largest value, so the minimum is the
        // whole text.
        if (text.starts_with(scheme))
            return std::min(text.find_first_of(" \r\n\t,>)\""), text.size());
    }
    return 0;
}

void HTWriteLinkedLine(PageEvents &page, std::string_view line, std::initializer_list<std::string_view> schemes)
{
    // `plain` is where the text not yet written starts. In "see news:a.b now", with "news:" among
    // the schemes, the address is found at 4 with length 8; "see " goes out first, then the link,
    // and `plain` moves to 12.
    size_t plain = 0;
    for (size_t i = 0; i < line.size();) {
        size_t length = HTAddressLengthAt(line.substr(i), schemes);
        if (length == 0) {
            ++i;
            continue;
        }
        page.text(line.substr(plain, i - plain));
        std::string_view address = line.substr(i, length);
        page.link(address, address);
        i += length;
        plain = i;
    }
    page.text(line.substr(plain));
}

bool HTRefuseUnsafeCommand(std::string_view line)
{
    if (HTCommandLineIsSafe(line))
        return false;
    ZBShowAlert(_("Refused to send a request that holds a line break or a NUL."));
    return true;
}
