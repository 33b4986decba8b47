/*
 * Keeps an ordered list of address rules, fills it from rule lines and runs addresses through it.
 * `HTReadRulesFile` hands lines to `HTParseRuleLine`, which splits them into words; `parseWords`
 * then sets suffixes and presentations at once, or stores a rule through `HTAddRule`.
 * `HTTranslateByRules` walks the list in the order of adding: mappings change the address that
 * later rules see, while a pass, a failure, a redirection or a proxy ends the walk. Its result is
 * the address, perhaps with a prefix about proxies, or none, with any redirection target left in
 * the outcome.
 */
#include "library/access/HTRules.h"

#include "base/File.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/HTAAProt.h"
#include "library/access/HTAccess.h"
#include "library/host/Host.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTFormat.h"
#include "library/streams/LoadState.h"

#include <cstdio>
#include <vector>

namespace {

struct HTRuleEntry {
    HTRuleOp op;
    std::string pattern;
    // Its meaning depends on `op`: a target address, a proxy, a message format, or the operands of
    // a protection rule.
    std::optional<std::string> equiv;
    std::optional<std::string> cond_op;
    std::optional<std::string> cond;
};

// The list is created at the first call, so it does not depend on the order in which global
// objects are initialised.
std::vector<HTRuleEntry> &rules()
{
    static std::vector<HTRuleEntry> list;
    return list;
}

constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// The line without its comment: a '#' at the start or after white space begins one; a '#' after anything else is kept.
std::string_view withoutComment(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isSpace(line[i - 1])))
            return line.substr(0, i);
    }
    return line;
}

/// A message keeps one "%s", for the address; every other conversion becomes '?', and a '%' at the end goes.
std::string sanitisedMessage(std::string_view message)
{
    std::string out;
    bool converted = false;
    for (size_t i = 0; i < message.size(); ++i) {
        char c = message[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 == message.size())
            break;
        if (message[i + 1] == '%') {
            // An escaped percent sign passes through whole and does not use up the one conversion.
            out += "%%";
            ++i;
        } else if (!converted && message[i + 1] == 's') {
            // Just the '%' is added here; the 's' follows on the next turn. The result later
            // serves as a format with the address as its one argument, so another conversion would
            // have nothing to print: "%s at %d" is stored as "%s at ?d".
            out += '%';
            converted = true;
        } else {
            out += '?';
            converted = true;
        }
    }
    return out;
}

/// A condition word as stored: any leading part of "redirected", or of "userspecified" from 8 letters on.
std::string normalCondition(std::string_view word)
{
    if (startsWithNoCase("redirected", word))
        return "redirected";
    // A shorter word such as "user" is stored as typed, and `conditionHolds` then skips its rule.
    if (word.size() >= 8 && startsWithNoCase("userspecified", word))
        return "userspec";
    return std::string(word);
}

bool isConditionKeyword(std::optional<std::string_view> word)
{
    return word && (equalsNoCase(*word, "if") || equalsNoCase(*word, "unless"));
}

struct Words {
    std::vector<std::string_view> list;
    // Word 0 is the keyword and word 1 the pattern; `HTParseRuleLine` makes sure of both. Later
    // words may be missing, and then the answer is none.
    std::optional<std::string_view> at(size_t i) const
    {
        return i < list.size() ? std::optional<std::string_view>(list[i]) : std::nullopt;
    }
};

int refuse(std::string_view line)
{
    HTFprintf(stderr, "HTRule: %s '%s'\n", _("Bad rule"), line);
    return -2;
}

/// Adds the rule after checking its condition (words `condAt` and the next), if it has one.
int addWithCondition(std::string_view line, HTRuleOp op, std::string_view pattern,
                     std::optional<std::string_view> equiv, const Words &words, size_t condAt)
{
    // Without a word at this place the rule is unconditional.
    std::optional<std::string_view> condOp = words.at(condAt);
    if (!condOp)
        return HTAddRule(op, pattern, equiv);
    std::optional<std::string_view> cond = words.at(condAt + 1);
    // An extra word that is not "if" or "unless" refuses the whole line, and so does a keyword
    // with nothing after it: "map /a /b /c" adds no rule.
    if (!isConditionKeyword(condOp) || !cond || cond->empty())
        return refuse(line);
    return HTAddRule(op, pattern, equiv, condOp, normalCondition(*cond));
}

void setSuffix(const Words &words)
{
    // The words are views without a terminating null, so the C strings passed below need copies
    // that live until the call returns.
    std::string type(words.at(2).value_or(""));
    std::string encoding(words.at(3).value_or("binary"));
    double quality = 1.0;
    if (std::optional<std::string_view> number = words.at(4)) {
        std::optional<double> value = ZBscanFloatStr(*number);
        // A quality that is unreadable, zero or negative leaves 1.0.
        if (value && *value > 0)
            quality = *value;
    }
    HTSetSuffix(*words.at(1), words.at(2) ? type.c_str() : nullptr, encoding.c_str(), nullptr, quality);
}

void setPresentation(const Words &words)
{
    HTFactors factors;
    factors.media = MEDIA_CONFIGURED;
    std::optional<double> value;
    // The numbers depend on their order: the first that is missing or unreadable ends the reading,
    // and it and those after it keep their defaults.
    if (words.at(3) && (value = ZBscanFloatStr(*words.at(3)))) {
        factors.quality = *value;
        if (words.at(4) && (value = ZBscanFloatStr(*words.at(4)))) {
            factors.secs = *value;
            if (words.at(5) && (value = ZBscanFloatStr(*words.at(5)))) {
                factors.secs_per_byte = *value;
                if (std::optional<int64_t> bytes = words.at(6) ? parseDigits(*words.at(6)) : std::nullopt)
                    factors.maxbytes = static_cast<int>(*bytes);
            }
        }
    }
    HTSetPresentation(*words.at(1), words.at(2), std::nullopt, factors);
}

int parseRedirect(std::string_view line, const Words &words)
{
    std::optional<std::string_view> fourth = words.at(3);
    if (!fourth)
        return HTAddRule(HTRuleOp::Redirect, *words.at(1), words.at(2));
    if (isConditionKeyword(fourth))
        return addWithCondition(line, HTRuleOp::Redirect, *words.at(1), words.at(2), words, 3);
    std::string_view status = *words.at(1);
    HTRuleOp op = HTRuleOp::Redirect;
    if (status == "301" || equalsNoCase(status, "permanent"))
        op = HTRuleOp::RedirectPerm;
    else if (status != "302" && status != "303" && !equalsNoCase(status, "temp") && !equalsNoCase(status, "seeother"))
        ZB_TRACE("Rule: Ignoring `%s' in Redirect\n", status);
    return addWithCondition(line, op, *words.at(2), words.at(3), words, 4);
}

struct Keyword {
    std::string_view name;
    HTRuleOp op;
};

constexpr Keyword messageKeywords[] = {
    {"alert", HTRuleOp::Alert},     {"alwaysalert", HTRuleOp::AlwaysAlert}, {"progress", HTRuleOp::Progress},
    {"usermsg", HTRuleOp::UserMsg}, {"infomsg", HTRuleOp::InfoMsg},
};

int parseWords(std::string_view line, std::string_view keyword, const Words &words, std::string_view rest)
{
    std::string_view pattern = *words.at(1);
    if (equalsNoCase(keyword, "suffix")) {
        setSuffix(words);
        return 0;
    }
    if (equalsNoCase(keyword, "presentation")) {
        setPresentation(words);
        return 0;
    }
    // Script directories and search scripts name programs that this browser never runs: the lines are taken and
    // left unused.
    if (startsWithNoCase(keyword, "htbin") || startsWithNoCase(keyword, "bindir") ||
        startsWithNoCase(keyword, "search"))
        return 0;
    if (equalsNoCase(keyword, "map"))
        return addWithCondition(line, HTRuleOp::Map, pattern, words.at(2), words, 3);
    // Longer spellings such as "redirectpermanent" are taken too.
    if (startsWithNoCase(keyword, "redirectperm"))
        return addWithCondition(line, HTRuleOp::RedirectPerm, pattern, words.at(2), words, 3);
    if (equalsNoCase(keyword, "redirecttemp"))
        return addWithCondition(line, HTRuleOp::Redirect, pattern, words.at(2), words, 3);
    if (equalsNoCase(keyword, "useproxy"))
        return addWithCondition(line, HTRuleOp::UseProxy, pattern, words.at(2), words, 3);
    if (equalsNoCase(keyword, "pass")) {
        if (isConditionKeyword(words.at(2)))
            return addWithCondition(line, HTRuleOp::Pass, pattern, std::nullopt, words, 2);
        return addWithCondition(line, HTRuleOp::Pass, pattern, words.at(2), words, 3);
    }
    // A failure has no target, so its condition follows the pattern directly.
    if (equalsNoCase(keyword, "fail"))
        return addWithCondition(line, HTRuleOp::Fail, pattern, std::nullopt, words, 2);
    if (equalsNoCase(keyword, "permitredirection"))
        return addWithCondition(line, HTRuleOp::PermitRedirection, pattern, std::nullopt, words, 2);
    if (equalsNoCase(keyword, "redirect"))
        return parseRedirect(line, words);
    for (const Keyword &message : messageKeywords) {
        if (equalsNoCase(keyword, message.name)) {
            std::optional<std::string> text;
            // Cleaned before it is stored, because `showMessage` uses the stored text as a format.
            // A condition comes after the text, so a conditional message must have one.
            if (words.at(2))
                text = sanitisedMessage(*words.at(2));
            return addWithCondition(line, message.op, pattern, text, words, 3);
        }
    }
    if (equalsNoCase(keyword, "defprot") || equalsNoCase(keyword, "protect")) {
        std::optional<std::string_view> operands;
        // The operands are kept as one string, which `protect` splits when the rule matches. These
        // rules take no condition.
        if (!rest.empty())
            operands = rest;
        return HTAddRule(equalsNoCase(keyword, "defprot") ? HTRuleOp::DefProt : HTRuleOp::Protect, pattern, operands);
    }
    HTFprintf(stderr, "HTRule: %s '%s'\n", _("Bad rule"), line);
    return 0;
}

// Translation.

struct Marks {
    // Both marks last for one translation. This one matters to a redirection rule further down the
    // list.
    bool permitRedirection = false;
    bool noProxy = false;
};

/// The part of the address that the pattern's '*' stands for; none when the pattern does not match.
std::optional<std::string_view> matchPattern(std::string_view pattern, std::string_view address)
{
    // The first '*' is the wildcard; a second one is compared as an ordinary character.
    size_t star = pattern.find('*');
    // An exact match gives an empty view, which differs from none.
    if (star == std::string_view::npos)
        return pattern == address ? std::optional<std::string_view>(std::string_view()) : std::nullopt;
    std::string_view head = pattern.substr(0, star);
    std::string_view tail = pattern.substr(star + 1);
    // The length test keeps head and tail from overlapping: "ab*ba" must not match "aba", whose 3
    // characters are fewer than the 4 needed.
    if (address.size() < head.size() + tail.size() || !address.starts_with(head) || !address.ends_with(tail))
        return std::nullopt;
    // A view into `address`: it must be used before the caller changes that string.
    return address.substr(head.size(), address.size() - head.size() - tail.size());
}

/// The target with its first '*' replaced by what the pattern's '*' matched. A rule without a target leaves the
/// address as it is.
std::string mapped(const HTRuleEntry &rule, std::string_view address, std::string_view matched)
{
    if (!rule.equiv)
        return std::string(address);
    std::string_view target = *rule.equiv;
    size_t star = target.find('*');
    // Without a '*' on both sides there is nothing to carry over, and the target is used as
    // written.
    if (star == std::string_view::npos || rule.pattern.find('*') == std::string::npos)
        return std::string(target);
    return std::string(target.substr(0, star)) + std::string(matched) + std::string(target.substr(star + 1));
}

/// Whether the rule's condition lets it act; an unknown keyword or word skips it.
bool conditionHolds(const HTRuleEntry &rule, const LoadRequest &request)
{
    // `HTAddRule` sets `cond` whenever it sets `cond_op`, so past this test both can be read.
    if (!rule.cond_op)
        return true;
    bool holds;
    if (*rule.cond == "redirected") {
        holds = request.redirectionCount > 0;
    } else if (*rule.cond == "userspec") {
        holds = request.user_specified_url;
    } else {
        ZB_TRACE("....... rule ignored, unrecognized `%s %s'!\n", *rule.cond_op, *rule.cond);
        return false;
    }
    if (equalsNoCase(*rule.cond_op, "if"))
        return holds;
    if (equalsNoCase(*rule.cond_op, "unless"))
        return !holds;
    // The parser lets through just "if" and "unless", but a direct call of `HTAddRule` can store
    // another word.
    ZB_TRACE("....... rule ignored, unrecognized `%s'!\n", *rule.cond_op);
    return false;
}

std::string messageText(const HTRuleEntry &rule, std::string_view fallback, std::string_view address)
{
    std::string_view format = rule.equiv ? std::string_view(*rule.equiv) : fallback;
    // Text without a '%' is used as it stands; otherwise the address fills the "%s", and "%%"
    // becomes a single '%'.
    return contains(format, '%') ? HTSprintf(format, address) : std::string(format);
}

void showMessage(const HTRuleEntry &rule, std::string_view address)
{
    switch (rule.op) {
    case HTRuleOp::AlwaysAlert:
        // The heading is passed separately, so the fallback text is the bare address.
        ZBAlertOrPrint(std::string_view(_("Rule alert:")), messageText(rule, "%s", address));
        return;
    case HTRuleOp::UserMsg:
        ZBEnsureCurses("show rule message:");
        // This call takes the format and the address and does the formatting itself, so
        // `messageText` is not used.
        ZBShowUserMsgFmt(rule.equiv ? std::string_view(*rule.equiv) : std::string_view(_("Rule: %s")), address);
        return;
    default: break;
    }
    ZBEnsureCurses("show rule message:");
    std::string text = messageText(rule, _("Rule: %s"), address);
    if (rule.op == HTRuleOp::Progress)
        ZBShowProgress(text);
    else if (rule.op == HTRuleOp::InfoMsg)
        ZBShowInfo(text);
    else
        ZBShowAlert(text);
}

void protect(const HTRuleEntry &rule, std::string_view address)
{
    bool isDefault = rule.op == HTRuleOp::DefProt;
    ZB_TRACE("HTRule: `%s' matched %s %s: `%s'\n", address, isDefault ? "DefProt" : "Protect", "rule, setup",
             rule.equiv ? std::string_view(*rule.equiv) : std::string_view(isDefault ? "NULL!!" : "DEFAULT"));
    std::string_view cursor = rule.equiv ? std::string_view(*rule.equiv) : std::string_view();
    // Each call moves `cursor` on, so the order is fixed: the setup file first, then the names.
    // Without operands both are none.
    std::optional<std::string_view> file = HTNextField(cursor);
    std::optional<std::string_view> names = HTNextField(cursor);
    if (isDefault)
        HTAA_setDefaultProtection(address, file, names);
    else
        HTAA_setCurrentProtection(address, file, names);
}

std::string withNoProxy(const Marks &marks, std::string address)
{
    // The mark travels in the address itself: "x" is returned as "NoProxy=x".
    return marks.noProxy ? "NoProxy=" + address : address;
}

} // namespace

bool HTReadRulesFile(std::string_view path)
{
    File file(path, "r");
    if (!file) {
        ZB_TRACE("HTRules: Can't open rules file %s\n", path);
        return false;
    }
    // Holds 256 characters and the terminating null; the line end counts among the 256.
    char line[257];
    while (std::fgets(line, sizeof line, file.get())) {
        std::string_view text = line;
        // Takes off '\r' as well, so files with either kind of line end read alike.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        // The result is not looked at: a bad line is reported and the next one is still read.
        HTParseRuleLine(text);
    }
    return true;
}

int HTParseRuleLine(std::string_view line)
{
    std::string_view cursor = withoutComment(line);
    // Holds views, not copies; `HTAddRule` makes the strings that outlive the line.
    Words words;
    std::optional<std::string_view> keyword = HTNextField(cursor);
    // An empty line, or one with just a comment, is no error.
    if (!keyword)
        return 0;
    words.list.push_back(*keyword);
    std::optional<std::string_view> pattern = HTNextField(cursor);
    if (!pattern) {
        HTFprintf(stderr, "HTRule: %s %s\n", _("Insufficient operands:"), line);
        return -2;
    }
    words.list.push_back(*pattern);
    // Taken before the loop below uses up `cursor`; protection rules need their operands unsplit.
    std::string_view rest = trimmed(cursor);
    while (std::optional<std::string_view> word = HTNextField(cursor))
        words.list.push_back(*word);
    return parseWords(line, *keyword, words, rest);
}

int HTAddRule(HTRuleOp op, std::string_view pattern, std::optional<std::string_view> equiv,
              std::optional<std::string_view> condOp, std::optional<std::string_view> cond)
{
    // Rules are appended without a check for duplicates. Of two rules that match and end the walk,
    // the one added first decides.
    HTRuleEntry &rule = rules().emplace_back();
    rule.op = op;
    rule.pattern = pattern;
    if (equiv)
        rule.equiv = std::string(*equiv);
    if (condOp) {
        rule.cond_op = std::string(*condOp);
        // A missing condition word is stored as an empty string, never left unset;
        // `conditionHolds` does not recognise it and skips the rule.
        rule.cond = std::string(cond.value_or(""));
    }
    if (equiv)
        ZB_TRACE("Rule: For `%s' op %d `%s'", pattern, static_cast<int>(op), *equiv);
    else
        ZB_TRACE("Rule: For `%s' op %d", pattern, static_cast<int>(op));
    if (condOp)
        ZB_TRACE("\t%s %s\n", *condOp, cond ? *cond : std::string_view("(null)"));
    else
        ZB_TRACE("\n");
    return 0;
}

void HTClearRules() { rules().clear(); }

std::optional<std::string> HTTranslateByRules(std::string_view original, const LoadRequest &request,
                                              LoadOutcome &outcome)
{
    std::string address(original);
    // Protection found for an earlier address must not carry over to this one.
    HTAAClearProtection();
    Marks marks;
    for (const HTRuleEntry &rule : rules()) {
        std::optional<std::string_view> matched = matchPattern(rule.pattern, address);
        if (!matched || !conditionHolds(rule, request))
            continue;
        switch (rule.op) {
        // None without a new redirection target means that the address is refused.
        case HTRuleOp::Fail: ZB_TRACE("HTRule: *** FAIL `%s'\n", address); return std::nullopt;
        case HTRuleOp::Map: {
            if (!rule.equiv)
                break;
            // The new address is built in full before it replaces the old one, because `matched`
            // still points into the old one.
            std::string next = mapped(rule, address, *matched);
            ZB_TRACE("For `%s' using `%s'\n", address, next);
            address = std::move(next);
            break;
        }
        case HTRuleOp::Pass:
            if (rule.equiv) {
                address = mapped(rule, address, *matched);
                ZB_TRACE("HTRule: ...and pass `%s'\n", address);
            } else {
                ZB_TRACE("HTRule: Pass `%s'\n", address);
            }
            return withNoProxy(marks, std::move(address));
        case HTRuleOp::Redirect:
        case HTRuleOp::RedirectPerm: {
            // A redirection needs somewhere to go: without a target the rule is passed over.
            if (!rule.equiv)
                break;
            std::string target = mapped(rule, address, *matched);
            // Must be set before the return of none, since the target is what sets a redirection
            // apart from a refusal.
            HTSACopy(outcome.redirectionLocation, target);
            // True when a matching `PermitRedirection` rule came earlier in the list; one placed
            // after this rule has no effect.
            outcome.permit_redirection = marks.permitRedirection;
            if (rule.op == HTRuleOp::RedirectPerm) {
                outcome.permanentRedirection = true;
                ZB_TRACE("HTRule: ...and redirect like 301 to `%s'\n", target);
            } else {
                ZB_TRACE("HTRule: ...and redirect to `%s'\n", target);
            }
            return std::nullopt;
        }
        case HTRuleOp::PermitRedirection:
            marks.permitRedirection = true;
            ZB_TRACE("HTRule: Mark for redirection permitted\n");
            break;
        case HTRuleOp::UseProxy:
            if (!rule.equiv)
                break;
            if (equalsNoCase(*rule.equiv, "none")) {
                // The walk goes on, so later rules may still map or refuse the address, but
                // proxies named further down are ignored.
                marks.noProxy = true;
                ZB_TRACE("For `%s' will not use proxy\n", address);
            } else if (marks.noProxy) {
                ZB_TRACE("For `%s' proxy server ignored: %s\n", address, *rule.equiv);
            } else {
                ZB_TRACE("HTRule: proxy server found: %s\n", *rule.equiv);
                // Ends the walk at once. Proxy and address are joined with nothing between them,
                // so the rule must supply any separator: "p/" and "x" give "Proxied=p/x".
                return "Proxied=" + *rule.equiv + address;
            }
            break;
        case HTRuleOp::DefProt:
        // Does not end the walk, so a later matching rule can set the protection again.
        case HTRuleOp::Protect: protect(rule, address); break;
        // Message rules show their text and leave the address unchanged.
        default: showMessage(rule, address); break;
        }
    }
    // An address that reaches the end of the list is accepted with the mappings made so far; no
    // pass rule is needed.
    return withNoProxy(marks, std::move(address));
}
