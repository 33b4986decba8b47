/*
 * Builds a group definition from the lexer's items and can write one out as text.
 * `HTAA_parseGroupDef` loops over the comma-separated items, `parse_item` splits one into users
 * and addresses, and `parsePart` reads either side as a single word or a list in parentheses.
 * These functions look one item ahead and push it back when the next reader needs it, so the order
 * of reads and push-backs matters.
 */
#include "library/access/HTGroup.h"

#include "base/Printf.h"
#include "base/Trace.h"
#include "library/access/HTLex.h"

namespace {

bool isWord(HTAALexItem item) { return item == LEX_ALPH_STR || item == LEX_TMPL_STR; }

/// Traces the error with the rest of the line, which it reads.
void syntaxError(std::FILE *file, std::string_view message, HTAALexItem found)
{
    std::string name = HTAALexItemName(found);
    std::string rest;
    // A line end or the end of the file leaves nothing of this line to skip; reading on would
    // swallow the next line.
    if (found != LEX_REC_SEP && found != LEX_EOF) {
        for (int c = std::getc(file); c != EOF && c != '\n'; c = std::getc(file)) {
            // The message keeps 40 characters, but the loop still reads to the line end.
            if (rest.size() < 40)
                rest += static_cast<char>(c);
        }
    }
    ZB_TRACE("%s %d before: '%s'\nHTGroup: %s (got %s)\n", "HTGroup: Syntax error in rule file at line", HTAALexLine(),
             rest, message, name);
}

/// A list of words in parentheses, after its '(': none when it is broken.
std::optional<std::vector<std::string>> parseList(std::FILE *file, bool addresses)
{
    std::vector<std::string> words;
    for (;;) {
        HTAALexItem item = HTAALexNext(file);
        // Addresses may be templates with '*', user names may not. An empty list "()" fails here,
        // because ')' comes where a word must stand.
        if (!(addresses ? isWord(item) : item == LEX_ALPH_STR)) {
            syntaxError(file, addresses ? "Expecting an address template" : "Expecting user or group name", item);
            return std::nullopt;
        }
        words.emplace_back(HTAALexText());
        item = HTAALexNext(file);
        if (item == LEX_CLOSE_PAREN)
            return words;
        if (item != LEX_ITEM_SEP) {
            syntaxError(
                file, addresses ? "Expecting ')' closing address list" : "Expecting ')' closing user/group list", item);
            return std::nullopt;
        }
    }
}

std::vector<std::string> parsePart(std::FILE *file, bool addresses)
{
    HTAALexItem item = HTAALexNext(file);
    if (addresses ? isWord(item) : item == LEX_ALPH_STR)
        return {std::string(HTAALexText())};
    // A broken list becomes an empty one, not a missing one, which would mean anybody or any
    // address.
    if (item == LEX_OPEN_PAREN)
        return parseList(file, addresses).value_or(std::vector<std::string>());
    syntaxError(file,
                addresses ? "Expecting a single address or '(' beginning list"
                          : "Expecting a single name or '(' beginning list",
                item);
    return {};
}

std::optional<HTAAGroupItem> parse_item(std::FILE *file)
{
    HTAAGroupItem item;
    HTAALexItem next = HTAALexNext(file);
    if (next == LEX_ALPH_STR || next == LEX_OPEN_PAREN) {
        // The push-back keeps the word's text in the lexer, so `parsePart` reads the same item
        // again with its text.
        HTAALexPushBack(next);
        item.users.emplace();
        for (std::string &name : parsePart(file, false))
            item.users->push_back({std::move(name)});
        next = HTAALexNext(file);
    }
    if (next == LEX_AT_SIGN) {
        HTAALexItem after = HTAALexNext(file);
        // Checked before `parsePart`, which would answer a wrong item with an empty list; here it
        // makes the whole definition fail.
        if (!isWord(after) && after != LEX_OPEN_PAREN) {
            syntaxError(file, "Expected address part (single address or list)", after);
            return std::nullopt;
        }
        HTAALexPushBack(after);
        item.addresses = parsePart(file, true);
    } else {
        // This item, usually a comma or a line end, belongs to the caller.
        HTAALexPushBack(next);
    }
    if (!item.users && !item.addresses) {
        // Reads the pushed-back item again, so that the message can name what stood in place of
        // users or '@'.
        HTAALexItem found = HTAALexNext(file);
        syntaxError(file, "Empty item not allowed", found);
        return std::nullopt;
    }
    return item;
}

} // namespace

std::unique_ptr<HTAAGroupDefinition> HTAA_parseGroupDef(std::FILE *file)
{
    auto group = std::make_unique<HTAAGroupDefinition>();
    for (;;) {
        std::optional<HTAAGroupItem> item = parse_item(file);
        if (!item)
            return nullptr;
        group->items.push_back(std::move(*item));
        HTAALexItem next = HTAALexNext(file);
        if (next == LEX_ITEM_SEP) {
            // Line ends after a comma are skipped, so a definition may go on over several lines.
            // The first other item goes back for `parse_item`.
            while ((next = HTAALexNext(file)) == LEX_REC_SEP) {
            }
            HTAALexPushBack(next);
            continue;
        }
        // Text left over is traced and dropped; the items read so far still count.
        if (next != LEX_REC_SEP && next != LEX_EOF)
            syntaxError(file, "Garbage after group definition", next);
        return group;
    }
}

// For `joe @ (10.*, 11.*)` the item's line reads "[joe] @ [10.*; 11.*]" after a tab. The parser
// leaves `name` unset, which prints as NULL.
std::string HTAA_groupDefText(const HTAAGroupDefinition *group)
{
    if (!group)
        return "\nNULL RECORD\n";
    std::string out = HTSprintf("\nGroup %s:\n", group->name ? std::string_view(*group->name) : "NULL");
    if (group->items.empty())
        return out + "EMPTY";
    for (const HTAAGroupItem &item : group->items) {
        if (item.users) {
            out += "\t[";
            for (size_t i = 0; i < item.users->size(); ++i)
                HTSAPrintfCat(out, "%s%s%s", i ? "; " : "", (*item.users)[i].name,
                              (*item.users)[i].referenced ? "*REF*" : "");
            out += "] ";
        } else {
            out += "\tANYBODY ";
        }
        if (item.addresses) {
            out += "@ [";
            for (size_t i = 0; i < item.addresses->size(); ++i)
                HTSAPrintfCat(out, "%s%s", i ? "; " : "", (*item.addresses)[i]);
            out += "]\n";
        } else {
            out += "@ ANYADDRESS\n";
        }
    }
    return out;
}
