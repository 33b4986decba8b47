/// Builds the pages that the browser generates itself (internal pages, link lists, bookmark files): whatever comes
/// from outside goes in through `text`, `attribute` or `address`, which escape it, double quotes included.
#pragma once

#include <string>
#include <string_view>

class PageWriter {
public:
    /// The page's own markup, written as it is.
    PageWriter &markup(std::string_view html);
    /// Text for element content: "&", "<" and ">" escaped.
    PageWriter &text(std::string_view text);
    /// Text for inside a double-quoted attribute value: '"' escaped as well.
    PageWriter &attribute(std::string_view value);
    /// An address for an attribute value: control bytes, blanks and '"' as %XX, then escaped as an attribute.
    PageWriter &address(std::string_view url);
    /// `<a href="address">text</a>`.
    PageWriter &link(std::string_view url, std::string_view text);

    const std::string &page() const { return page_; }
    /// Hands the page over and leaves the writer empty.
    std::string take() { return std::move(page_); }

private:
    std::string page_;
};
