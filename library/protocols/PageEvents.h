/// The pages that the protocol modules generate (menus, listings, answers) go to the HTML stream as element events.
/// Text from a server travels only as characters, so it can never become markup.
#pragma once

#include "library/streams/HTFormat.h"
#include "library/streams/HTStream.h"

#include <initializer_list>
#include <string_view>

struct HTParentAnchor;

class PageEvents {
public:
    PageEvents(HTParentAnchor *anchor, LoadOutcome &outcome, HTFormat format_out, HTStreamPtr sink);
    PageEvents(const PageEvents &) = delete;
    PageEvents &operator=(const PageEvents &) = delete;
    /// Ends the page normally unless `finish` or `abort` already did.
    ~PageEvents();

    void start(int element);
    void end(int element);
    /// Ends the element and writes a line feed.
    void endLine(int element);
    void text(std::string_view text);
    void put(char c);
    /// An A element with HREF (and TITLE when not empty) holding `text`.
    void link(std::string_view href, std::string_view text, std::string_view title = {});
    /// An A start tag with HREF only; the caller writes the text and ends it.
    void startLink(std::string_view href);
    void isIndex();
    /// The element and its text as one unit: `<H1>text</H1>` and a line feed.
    void line(int element, std::string_view text);

    HTStructured &target() { return *target_; }
    /// Ends the page normally.
    void finish();
    void abort();

private:
    HTStructuredPtr target_;
};

/// The length of the address that starts `text` with one of `schemes`, up to the first of " \r\n\t,>)\""; 0 when
/// `text` starts with none of them.
size_t HTAddressLengthAt(std::string_view text, std::initializer_list<std::string_view> schemes);
/// Writes a line of server text, with every address of one of `schemes` in it made a link to itself.
void HTWriteLinkedLine(PageEvents &page, std::string_view line, std::initializer_list<std::string_view> schemes);

/// A command line that would hold CR, LF or NUL: alerts and answers true, so that nothing is sent.
bool HTRefuseUnsafeCommand(std::string_view line);
