/// Composing news articles for the news client, which sends the file the composer gives back (`ZBNewsPost`, declared
/// in library/host/Host.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>

/// The newsgroups and the bracketed reference of a posting address's text ("groups;ref=id"), escapes decoded and
/// control characters shown as '?'; the reference is empty unless it names a host after an '@'.
std::pair<std::string, std::string> ZBNewsPostTargets(std::string_view newsgroups);
