/*
 * Turns protection setup files into HTAAProt records and lends out pointers to them, while the
 * static `state` owns the records. HTAAProt_new looks for the file name in the cache and otherwise
 * lets readField take the file apart, field by field, from the lexer. The defprot and protect
 * setters keep the result as default or current; a protect rule without a file falls back on the
 * default, which must have been set before. The id and name conversions search their own pairs
 * before they ask the system's user and group databases.
 */
#include "library/access/HTAAProt.h"

#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "library/access/HTLex.h"

#include <deque>
#include <grp.h>
#include <pwd.h>

namespace {

// The setup sits behind a unique_ptr so that its address stays the same when the cache vector
// grows; `current` and `defaultProt` point straight at it.
struct CachedProt {
    std::string file;
    std::unique_ptr<HTAAProt> prot;
};

// Pairs searched from the oldest on. They are kept in a deque because adding at its end leaves
// references to earlier elements valid: HTAA_UidToName and HTAA_GidToName return views into these
// strings, which a growing vector could move.
template <class Id> struct IdCache {
    std::deque<std::pair<std::string, Id>> pairs;

    const std::string *nameOf(Id id) const
    {
        for (const auto &pair : pairs) {
            if (pair.second == id)
                return &pair.first;
        }
        return nullptr;
    }
    const Id *idOf(std::string_view name) const
    {
        for (const auto &pair : pairs) {
            if (pair.first == name)
                return &pair.second;
        }
        return nullptr;
    }
    const std::string &add(std::string name, Id id) { return pairs.emplace_back(std::move(name), id).first; }
};

struct State {
    std::vector<CachedProt> cache;
    /// A setup whose file could not be read is not cached, but lives until the next one replaces it.
    std::unique_ptr<HTAAProt> uncached;
    // Borrowed, as is `defaultProt`: the record belongs to `cache` or `uncached`. The two pointers
    // are equal when both rules use the same cached file.
    HTAAProt *current = nullptr;
    HTAAProt *defaultProt = nullptr;
    /// The user and group names looked up so far.
    IdCache<uid_t> users;
    IdCache<gid_t> groups;
};

State state;

bool isWord(HTAALexItem item) { return item == LEX_ALPH_STR || item == LEX_TMPL_STR; }

void skipLine(std::FILE *file, HTAALexItem item)
{
    while (item != LEX_REC_SEP && item != LEX_EOF)
        item = HTAALexNext(file);
}

/// "Auth...: Basic, Pubkey", line breaks allowed after each ','. Gives the item after the list.
HTAALexItem readSchemes(std::FILE *file, HTAAProt &prot, HTAALexItem item)
{
    while (isWord(item)) {
        std::string word(HTAALexText());
        HTAAAuthScheme scheme = HTAASchemeNumber(std::string_view(word));
        if (scheme != HTAA_UNKNOWN) {
            prot.valid_schemes.push_back(scheme);
            ZB_TRACE("%s %s `%s'\n", "HTAA_parseProtFile: valid", "authentication scheme:", HTAASchemeName(scheme));
        } else {
            ZB_TRACE("%s %s `%s'\n", "HTAA_parseProtFile: unknown", "authentication scheme:", word);
        }
        item = HTAALexNext(file);
        if (item != LEX_ITEM_SEP)
            return item;
        // A line break after a comma continues the list, while one without a comma before it ends
        // it: "Basic," followed by "Pubkey" on the next line gives two schemes.
        while ((item = HTAALexNext(file)) == LEX_REC_SEP) {
        }
    }
    return item;
}

/// One line of a setup file; false at the end of the file.
bool readField(std::FILE *file, HTAAProt &prot)
{
    HTAALexItem item = HTAALexNext(file);
    if (item == LEX_EOF)
        return false;
    if (item == LEX_REC_SEP)
        return true;
    if (isWord(item)) {
        std::string field(HTAALexText());
        item = HTAALexNext(file);
        if (item == LEX_FIELD_SEP)
            item = HTAALexNext(file);
        if (startsWithNoCase(field, "Auth")) {
            item = readSchemes(file, prot, item);
        } else if (startsWithNoCase(field, "mask")) {
            // The group parser reads from the file itself, so the item read ahead goes back first;
            // without that the definition would lose its beginning. This branch returns without
            // looking for the line end, and the next call carries on where the parser stopped.
            HTAALexPushBack(item);
            prot.mask_group = HTAA_parseGroupDef(file);
            if (prot.mask_group)
                ZB_TRACE("HTAA_parseProtFile: Mask group:\n%s", HTAA_groupDefText(prot.mask_group.get()));
            else
                ZB_TRACE("HTAA_parseProtFile: Mask group syntax error\n");
            return true;
        } else if (isWord(item)) {
            std::string value(HTAALexText());
            HTAssoc_add(&prot.values, field, value);
            ZB_TRACE("%s `%s' bound to value `%s'\n", "HTAA_parseProtFile: Name", field, value);
            item = HTAALexNext(file);
        }
    }
    // A complete line leaves a separator or the end of the file here. Anything else, such as a
    // second value after the first, is reported and skipped, but a value already stored stays.
    if (item != LEX_REC_SEP && item != LEX_EOF) {
        ZB_TRACE("%s %s %d (that line ignored)\n", "HTAA_parseProtFile: Syntax error",
                 "in protection setup file at line", HTAALexLine());
        skipLine(file, item);
    }
    // skipLine does not change this `item`, so when the skip itself ran into the end of the file,
    // reporting it is left to the next call.
    return item != LEX_EOF;
}

void setNames(HTAAProt &prot, std::optional<std::string_view> names)
{
    if (!names || names->empty()) {
        prot.uid_name = "nobody";
        prot.gid_name = "nogroup";
        return;
    }
    size_t dot = names->find('.');
    prot.uid_name = names->substr(0, dot);
    prot.gid_name = dot == std::string_view::npos ? std::string("nogroup") : std::string(names->substr(dot + 1));
}

} // namespace

// One readable file yields one shared record: a later rule that names it overwrites address and
// names for whoever still holds the pointer. A missing address leaves the earlier one in place,
// whereas missing names put "nobody" and "nogroup" back.
HTAAProt *HTAAProt_new(std::optional<std::string_view> address, std::optional<std::string_view> file,
                       std::optional<std::string_view> names)
{
    HTAAProt *prot = nullptr;
    for (CachedProt &cached : state.cache) {
        if (file && cached.file == *file) {
            ZB_TRACE("%s `%s' already in cache\n", "HTAAProt_new: Protection file", *file);
            prot = cached.prot.get();
        }
    }
    if (!prot) {
        ZB_TRACE("HTAAProt_new: Loading protection file `%s'\n", file ? *file : std::string_view("(null)"));
        auto made = std::make_unique<HTAAProt>();
        File opened = file ? File(*file, "r") : File();
        if (opened) {
            HTAALexStart(opened.get());
            while (readField(opened.get(), *made)) {
            }
            prot = state.cache.emplace_back(CachedProt{std::string(*file), std::move(made)}).prot.get();
        } else {
            ZB_TRACE("HTAAProt_new: %s `%s'\n", "Unable to open protection setup file",
                     file ? *file : std::string_view("(null)"));
            state.uncached = std::move(made);
            prot = state.uncached.get();
        }
    }
    if (address)
        prot->address = *address;
    setNames(*prot, names);
    return prot;
}

void HTAA_setDefaultProtection(std::string_view address, std::optional<std::string_view> file,
                               std::optional<std::string_view> names)
{
    // Cleared first, so a defprot rule without a file also ends the earlier default.
    state.defaultProt = nullptr;
    if (file)
        state.defaultProt = HTAAProt_new(address, file, names);
    else
        ZB_TRACE("%s %s\n", "HTAA_setDefaultProtection: ERROR: Protection file",
                 "not specified (obligatory for DefProt rule)!!\n");
}

void HTAA_setCurrentProtection(std::string_view address, std::optional<std::string_view> file,
                               std::optional<std::string_view> names)
{
    state.current = nullptr;
    if (file) {
        state.current = HTAAProt_new(address, file, names);
    } else if (state.defaultProt) {
        state.current = state.defaultProt;
        // The names are written into the default record itself, which therefore carries this
        // rule's names from now on; its address is left as it was.
        setNames(*state.current, names);
        ZB_TRACE("%s %s %s\n", "HTAA_setCurrentProtection: Protection file", "not specified for Protect rule",
                 "-- using default protection");
    } else {
        ZB_TRACE("%s %s %s\n", "HTAA_setCurrentProtection: ERROR: Protection",
                 "file not specified for Protect rule, and", "default protection is not set!!");
    }
}

void HTAAClearProtection()
{
    state.current = nullptr;
    state.defaultProt = nullptr;
}

const HTAAProt *HTAA_getCurrentProtection() { return state.current; }
const HTAAProt *HTAA_getDefaultProtection() { return state.defaultProt; }

std::string_view HTAA_UidToName(uid_t uid)
{
    if (const std::string *name = state.users.nameOf(uid))
        return *name;
    // The entry lives in storage that the C library may reuse at the next lookup, so the view
    // returned is one of the copy in the cache. A failed lookup is not remembered and asks the
    // system again next time.
    const passwd *entry = getpwuid(uid);
    if (!entry || !entry->pw_name)
        return "";
    ZB_TRACE("%s(%d) returned (%s:%d:...)\n", "HTAA_UidToName: getpwuid", uid, entry->pw_name, entry->pw_uid);
    return state.users.add(entry->pw_name, uid);
}

int HTAA_NameToUid(std::string_view name)
{
    if (const uid_t *id = state.users.idOf(name))
        return static_cast<int>(*id);
    const passwd *entry = getpwnam(std::string(name).c_str());
    if (!entry)
        return HTAA_NONE_ID;
    ZB_TRACE("%s(%s) returned (%s:%d:...)\n", "HTAA_NameToUid: getpwnam", name, entry->pw_name, entry->pw_uid);
    // Stored under the name asked for. HTAA_UidToName searches the same pairs, so this name can
    // later be its answer for the id.
    state.users.add(std::string(name), entry->pw_uid);
    return static_cast<int>(entry->pw_uid);
}

std::string_view HTAA_GidToName(gid_t gid)
{
    if (const std::string *name = state.groups.nameOf(gid))
        return *name;
    const group *entry = getgrgid(gid);
    if (!entry || !entry->gr_name)
        return "";
    ZB_TRACE("%s(%d) returned (%s:%d:...)\n", "HTAA_GidToName: getgrgid", gid, entry->gr_name, entry->gr_gid);
    return state.groups.add(entry->gr_name, gid);
}

int HTAA_NameToGid(std::string_view name)
{
    if (const gid_t *id = state.groups.idOf(name))
        return static_cast<int>(*id);
    const group *entry = getgrnam(std::string(name).c_str());
    if (!entry)
        return HTAA_NONE_ID;
    ZB_TRACE("%s(%s) returned (%s:%d:...)\n", "HTAA_NameToGid: getgrnam", name, entry->gr_name, entry->gr_gid);
    state.groups.add(std::string(name), entry->gr_gid);
    return static_cast<int>(entry->gr_gid);
}
