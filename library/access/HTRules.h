/// The rules file: rules that map, pass, refuse, redirect or proxy addresses before they are loaded, show messages
/// for matching addresses, declare protection setups and register suffixes and viewers. Rules come from the file of
/// `rulesfile` and from `rule` lines of the configuration, in the order read.
#pragma once

#include "library/streams/LoadState.h"

#include <optional>
#include <string>
#include <string_view>

/// The numbers are kept for traces.
enum class HTRuleOp : int {
    Map = 1,
    Pass = 2,
    Fail = 3,
    DefProt = 4,
    Protect = 5,
    Progress = 6,
    InfoMsg = 7,
    UserMsg = 8,
    Alert = 9,
    AlwaysAlert = 10,
    Redirect = 11,
    RedirectPerm = 12,
    PermitRedirection = 13,
    UseProxy = 14,
};

/// Reads a rules file, lines of at most 256 characters; false when it cannot be opened.
bool HTReadRulesFile(std::string_view path);
/// Takes one rule line: 0 when it was stored or ignored, -2 when it was refused with a message on standard error.
int HTParseRuleLine(std::string_view line);
/// Appends a rule; the condition is kept only with `condOp` ("if" or "unless").
int HTAddRule(HTRuleOp op, std::string_view pattern, std::optional<std::string_view> equiv,
              std::optional<std::string_view> condOp = std::nullopt,
              std::optional<std::string_view> cond = std::nullopt);
/// Forgets every rule.
void HTClearRules();

/// The address after the rules; none when it is refused, or redirected when the `redirectionLocation` of `outcome`
/// has been set. A result may begin with "Proxied=" followed by the proxy and the address, or "NoProxy=" followed by
/// the address. The condition "userspec" is the `user_specified_url` of `request`.
std::optional<std::string> HTTranslateByRules(std::string_view address, const LoadRequest &request,
                                              LoadOutcome &outcome);
