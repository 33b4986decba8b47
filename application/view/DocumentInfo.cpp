// The current document's information record, read for the features.
#include "application/view/DocumentInfo.h"

#include "application/document/GridText.h"
#include "base/HTString.h"
#include "base/ZBStrings.h"
#include "library/address/HTAnchor.h"
#include "library/host/Requests.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/HTFileTypes.h"

#include <cctype>

namespace {

// Reads facts about the current document from its anchor record or from the text itself, and fits
// file names to a document's compression. The getters look up the current text anew on each call,
// so a change of document shows at once. The string views returned own no text: a caller that
// keeps one past a change to the record must copy it.
HTParentAnchor *info() { return ZBCurrentText() ? ZBCurrentText()->node_anchor : nullptr; }

std::string_view field(const HeapString HTParentAnchor::*member)
{
    HTParentAnchor *record = info();
    return record ? (record->*member).view() : std::string_view();
}

std::optional<std::string_view> optionalField(const HeapString HTParentAnchor::*member)
{
    HTParentAnchor *record = info();
    // Tests the string itself, so that a caller can tell an unset value from one that was set.
    if (!record || !(record->*member))
        return std::nullopt;
    return (record->*member).view();
}

} // namespace

std::optional<std::string_view> HTdocument_title()
{
    HTParentAnchor *record = info();
    if (!record || !record->title)
        return std::nullopt;
    return HTAnchor_title(record);
}

std::string_view HTdocument_title_text() { return HTdocument_title().value_or(""); }

std::string HTdocument_address()
{
    HTParentAnchor *record = info();
    return record ? std::string(record->address()) : std::string();
}

std::optional<std::string_view> HTdocument_post_data()
{
    HTParentAnchor *record = info();
    if (!record || !record->post_data)
        return std::nullopt;
    return std::string_view(*record->post_data);
}

bool HTdocument_is_head() { return info() && info()->head_request; }
bool HTdocument_is_safe() { return info() && info()->safe; }
std::optional<std::string_view> HTdocument_charset() { return optionalField(&HTParentAnchor::charset); }
bool HTdocument_is_source() { return ZBCurrentText() && ZBCurrentText()->source; }
bool HTdocument_has_8bit() { return ZBCurrentText() && ZBCurrentText()->had_8bit; }
bool HTdocument_target_drawn() { return ZBCurrentText() && ZBCurrentText()->page_has_target; }
std::string_view HTdocument_suggested_name() { return field(&HTParentAnchor::suggested_filename); }
std::string_view HTdocument_last_modified() { return field(&HTParentAnchor::last_modified); }
std::string_view HTdocument_date() { return field(&HTParentAnchor::date); }
std::string_view HTdocument_server() { return field(&HTParentAnchor::server); }
std::string_view HTdocument_server_headers() { return info() ? HTAnchor_serverHeaders(info()) : std::string_view(); }
std::string_view HTdocument_content_base() { return field(&HTParentAnchor::content_base); }
std::string_view HTdocument_content_location() { return field(&HTParentAnchor::content_location); }
std::string_view HTdocument_message_id() { return field(&HTParentAnchor::message_id); }
std::string_view HTdocument_owner() { return field(&HTParentAnchor::owner); }
std::string_view HTdocument_owner_title() { return field(&HTParentAnchor::owner_title); }
std::string_view HTdocument_bookmark() { return field(&HTParentAnchor::bookmark); }

void HTdocument_set_owner(std::string_view owner)
{
    if (HTParentAnchor *record = info())
        HTSACopy(record->owner, owner);
}

void HTdocument_set_bookmark(std::string_view bookmark)
{
    if (HTParentAnchor *record = info())
        HTSACopy(record->bookmark, bookmark);
}

// The endings are tried in turn, and the first that matches settles the name. False does not mean
// an unchanged name: the branches that replace or cut a suffix return it too.
bool HTadjust_save_suffix(std::string &name, const HTParentAnchor *record, bool force)
{
    size_t slash = name.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    // A name that is empty or ends in '/', such as "out/" with base 4 and size 4, has no file part
    // to adjust.
    if (!record || base >= name.size())
        return false;
    CompressType compressed = HTCompressTypeOfAnchor(record);
    if (compressed == cftNone && !force)
        return false;
    std::string_view file = std::string_view(name).substr(base);
    if (endsWithNoCase(file, ".tgz")) {
        // Only the compression goes, as a .tgz is a compressed tar archive: "a.tgz" becomes
        // "a.tar".
        if (compressed == cftNone)
            name.replace(name.size() - 4, 4, ".tar");
        return false;
    }
    size_t root = 0;
    if (HTCompressFileType(file, ".", root) != cftNone) {
        // `root` counts from the start of the file part, so `base` is added to index the full
        // name.
        if (compressed == cftNone)
            name.resize(base + root);
        return false;
    }
    if (CompressType type = HTCompressFileType(file, "-_", root); type != cftNone) {
        if (compressed != cftNone) {
            // The separator turns into a dot and the ending gets one case: "notes_GZ" becomes
            // "notes.gz", while the compress type is put in capitals, as from "a-z" to "a.Z".
            name[base + root] = '.';
            for (size_t i = base + root + 1; i < name.size(); ++i)
                name[i] = static_cast<char>(type == cftCompress ? std::toupper(byteOf(name[i]))
                                                                : std::tolower(byteOf(name[i])));
        } else {
            size_t cut = base + root;
            // Drops a dot left before the separator, so "a.-gz" becomes "a". The `cut > base` test
            // keeps the look back inside the file part.
            if (cut > base && name[cut - 1] == '.')
                --cut;
            name.resize(cut);
        }
        return false;
    }
    std::string_view suffix = HTCompressTypeSuffix(compressed);
    // This must come before `remove_prefix`, which needs a character to remove.
    if (suffix.empty())
        return false;
    // The name's final dot stands in for the suffix's own: "a." with ".gz" gives "a.gz".
    if (name.ends_with('.'))
        suffix.remove_prefix(1);
    name += suffix;
    return true;
}
