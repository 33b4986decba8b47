/// Finding addresses in plain text that comes from a server (news articles, finger and directory answers), so that
/// the page can make them links.
#pragma once

#include <cstddef>
#include <string_view>

/// The length of the address at the start of `rest` (one of the schemes that plain text links to, up to the first
/// blank, comma, '>', ')' or '"'); 0 when `rest` does not start with one.
size_t HTLinkLengthAt(std::string_view rest);
