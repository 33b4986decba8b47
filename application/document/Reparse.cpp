/*
 * Renders the current document again from the source copy its anchor record holds, a file when
 * setting::source_cache is 1 and a memory chunk when it is 2. HTreparse_document picks the copy;
 * either path then settles the output format, finds the content type, warns about form entries,
 * sets the record's protocol and runs the parser. HTcan_reparse_document and
 * HTdocument_settings_changed answer beforehand whether a rebuild is possible and called for. The
 * rest sets a text's Japanese code from charset names and tells whether an address leads out of
 * the current document. Most of it works on the global current text and its record, so the answers
 * hold only while that document stays current.
 */
#include "application/document/Reparse.h"

#include "application/Settings.h"
#include "application/document/GridText.h"
#include "application/document/LineText.h"
#include "application/document/Settings.h"
#include "application/system/SafeFiles.h"
#include "application/terminal/Curses.h"
#include "base/HTAtom.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCDefs.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"
#include "library/markup/ReadingSwitches.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTPump.h"
#include "library/streams/MIMECharset.h"

#include <algorithm>
#include <cstdio>

namespace {

/// The record of a document that was rendered again from memory.
constexpr HTProtocol fromMemory{"source-cache-mem", nullptr};
constexpr HTProtocol fromFile{"file", HTLoadFile, HTFile_saveStream};

// Null when no document is current, so callers test the result before reading from it.
HTParentAnchor *currentRecord() { return ZBCurrentText() ? ZBCurrentText()->node_anchor : nullptr; }

// Only tells the reader: nothing is asked, and the rebuild goes on whatever the result. It looks
// at the fields of the current text, so it has to run before the parser starts.
bool formEntriesWillGo()
{
    if (HText_hasChangedFields(ZBCurrentText())) {
        ZBShowAlert(_("Reloading document.  Any form entries will be lost!"));
        return true;
    }
    return false;
}

/// The type the document came with, else `fallback` with the charset the document is known to have.
HTFormat contentFormat(HTParentAnchor *record, HTFormat fallback)
{
    // A recorded type is taken as it stands; the fallback and its charset matter only when the
    // record has none.
    if (!record->content_type.empty())
        return HTAtom_for(record->content_type.view());
    return HTCharsetFormat(fallback, record, UCZBhndl_for_unspec());
}

// Expects a record with a file name, which HTreparse_document has checked.
bool reparseFile(HTParentAnchor *record, const LoadRequest &request)
{
    std::string file(record->source_cache_file.view());
    ZB_TRACE("SourceCache: Reparsing file %s\n", file);
    // This comes before contentFormat because it may reset the record's charset stages, and the
    // content type is then worked out from the record in that state.
    HTFormat format_out = HTreparse_prepare_format(request);
    // The record keeps the format just as requested, which may be null, while format_out already
    // has WWW_PRESENT() in place of null.
    record->output_format = request.outputFormat;
    HTFormat format = contentFormat(record, HTFile_formatOfName(file));
    ZB_TRACE("  Content type is \"%s\"\n", format->name);
    // The "e" opens the file close-on-exec, so a program started meanwhile does not inherit the
    // descriptor.
    std::FILE *fp = std::fopen(file.c_str(), "re");
    if (!fp) {
        ZB_TRACE("  Cannot read file %s\n", file);
        // A copy that cannot be opened is given up and its name forgotten, so the next
        // HTcan_reparse_document finds no file and answers false.
        ZBRemoveTemp(file);
        record->source_cache_file.reset();
        return false;
    }
    // Warned about only once the file is open: a failed open returns above without touching the
    // reader's entries.
    formEntriesWillGo();
    HTAnchor_setProtocol(record, &fromFile);
    HTStreamPtr sink;
    HTLoadStatus status = HTParseFile(format, format_out, record, fp, sink);
    std::fclose(fp);
    if (status == load::Partial) {
        ZBShowInfo(_("Loading incomplete."));
        ZB_TRACE("SourceCache: `%s' has been accessed, partial content.\n", record->address());
        return true;
    }
    ZB_TRACE("Reparse file %s\n", status == load::Loaded ? "succeeded" : "failed");
    return status == load::Loaded;
}

// The chunk must exist, since it is dereferenced for the parser. There is no file name to tell a
// type from, so a record without a content type is read as text/html.
bool reparseMemory(HTParentAnchor *record, const LoadRequest &request)
{
    ZB_TRACE("SourceCache: Reparsing from memory chunk %p\n", static_cast<void *>(record->source_cache_chunk.get()));
    HTFormat format_out = HTreparse_prepare_format(request);
    record->output_format = request.outputFormat;
    HTFormat format = contentFormat(record, HTAtom_for("text/html"));
    formEntriesWillGo();
    HTAnchor_setProtocol(record, &fromMemory);
    HTStreamPtr sink;
    HTLoadStatus status = HTParseMem(format, format_out, record, *record->source_cache_chunk, sink);
    ZB_TRACE("Reparse memory %s\n", status == load::Loaded ? "succeeded" : "failed");
    return status == load::Loaded;
}

} // namespace

// Only the kind of copy that the present setting names counts. With source_cache at 1, a record
// that holds just a memory chunk gives false.
bool HTcan_reparse_document()
{
    HTParentAnchor *record = currentRecord();
    bool result = false;
    if (record && setting::source_cache == 1) {
        bool named = !record->source_cache_file.empty();
        ZB_TRACE("SourceCache: file-cache%s found\n", named ? "" : " not");
        result = named && ZBFileReadable(record->source_cache_file.view());
    } else if (record && setting::source_cache == 2) {
        bool kept = record->source_cache_chunk != nullptr;
        ZB_TRACE("SourceCache: memory-cache%s found\n", kept ? "" : " not");
        result = kept;
    }
    ZB_TRACE("HTcan_reparse_document -> %d\n", result);
    return result;
}

bool HTdocument_settings_changed()
{
    // Where no rebuild is possible the answer is "unchanged", whatever the settings are.
    if (!ZBCurrentText() || !HTcan_reparse_document())
        return false;
    const HTextSettingsSnapshot &was = ZBCurrentText()->snapshot;
    // Each row pairs a value from the snapshot with its present one, both as int. A further
    // setting needs a field in the snapshot as well as a row here.
    struct Compared {
        const char *name;
        int was, now;
    } const compared[] = {
        {"CLICKABLE_IMAGES", was.CLICKABLE_IMAGES, setting::make_links_for_all_images},
        {"PSEUDO_INLINE_ALTS", was.PSEUDO_INLINE_ALTS, setting::make_pseudo_alts_for_inlines},
        {"VERBOSE_IMG", was.VERBOSE_IMG, setting::verbose_images},
        {"RAW_MODE", was.RAW_MODE, ZBDefaultRawMode()},
        {"HISTORICAL_COMMENTS", was.HISTORICAL_COMMENTS, SGMLHistoricalComments()},
        // Minimal comments count only while historical comments are off.
        {"MINIMAL_COMMENTS", SGMLHistoricalComments() ? 0 : was.MINIMAL_COMMENTS,
         SGMLHistoricalComments() ? 0 : SGMLMinimalComments()},
        {"SOFT_DQUOTES", was.SOFT_DQUOTES, SGMLSoftDquotes()},
        {"OLD_DTD", was.OLD_DTD, setting::tagsoup},
        {"KEYPAD_MODE", was.KEYPAD_MODE, setting::keypad_mode},
    };
    // The loop does not stop at the first difference, so the trace names every setting that
    // changed.
    bool changed = false;
    for (const Compared &c : compared)
        if (c.was != c.now) {
            ZB_TRACE("HTdocument_settings_changed: %s setting has changed (was %d, now %d)\n", c.name, c.was, c.now);
            changed = true;
        }
    if (was.cols != documentLineWidth()) {
        ZB_TRACE("HTdocument_settings_changed: Screen size has changed (was %dx%d, now %dx%d)\n", was.cols, was.lines,
                 documentLineWidth(), ZBlines());
        changed = true;
    }
    return changed;
}

HTFormat HTreparse_prepare_format(const LoadRequest &request)
{
    // A null output format differs from the source format, so it resets the charset stages like a
    // page request and ends up as WWW_PRESENT().
    HTFormat source = WWW_SOURCE();
    if (request.outputFormat != source)
        if (HTParentAnchor *record = currentRecord())
            record->charset_stages.reset();
    // A rebuild for changed settings keeps the view: only a source view asked for renders source.
    return request.outputFormat ? request.outputFormat : WWW_PRESENT();
}

bool HTreparse_document(const LoadRequest &request)
{
    HTParentAnchor *record = currentRecord();
    HTCharset_documentCJKKind(record);
    // Unlike HTcan_reparse_document, this does not test that the file is readable; reparseFile
    // deals with a failed open.
    if (record && setting::source_cache == 1 && !record->source_cache_file.empty())
        return reparseFile(record, request);
    if (record && setting::source_cache == 2 && record->source_cache_chunk)
        return reparseMemory(record, request);
    ZB_TRACE("HTreparse_document returns FALSE\n");
    return false;
}

void HTdocument_mark_source()
{
    // With this set, HText_trimLineEnd leaves line ends alone, so trailing blanks stay in a
    // printed source view.
    if (ZBCurrentText())
        ZBCurrentText()->source = true;
}

int HTdocument_charset_handle()
{
    HTParentAnchor *record = currentRecord();
    return record ? HTAnchor_getUCZBhndl(record, UC_STAGE_DELIVERED) : -1;
}

// The text must not be null here; HText_setKcodeFromCharset does that check. An absent name and an
// empty one differ: the first looks to the assumed charset, the second to the record's own name.
void HText_chooseKcode(HText *text, std::optional<std::string_view> given, const UCCharsetInfo *record)
{
    bool cjkRecord = record && record->kind == UCK_CJK;
    if (!given) {
        // A record without a name leaves both codes as they were.
        if (!record || !*record->MIMEname)
            return;
        // Only the detected code is cleared; specified_kcode changes in this branch only when the
        // assumed charset is one of the two below.
        text->kcode = 0;
        if (ZBCJKKind() && !cjkRecord)
            ZBSetCJKKind(0);
        if (equalsNoCase(ZBAssumedCharsetName(), "euc-jp"))
            text->kcode = text->specified_kcode = 1;
        else if (equalsNoCase(ZBAssumedCharsetName(), "shift_jis"))
            text->kcode = text->specified_kcode = 2;
        return;
    }
    std::string_view name = given->empty() && record ? std::string_view(record->MIMEname) : *given;
    if (name.empty())
        return;
    constexpr std::string_view cjkNames[] = {"x-euc",   "euc-jp", "euc-kr", "iso-2022-kr", "big5",
                                             "cn-big5", "euc-cn", "gb2312", "iso-2022-cn"};
    // Names starting with "x-euc-" or "cn-gb" match by prefix; the bare "x-euc" lacks the final
    // hyphen and so stands in the list.
    bool cjkName = startsWithNoCase(name, "x-euc-") || startsWithNoCase(name, "cn-gb") ||
                   std::any_of(std::begin(cjkNames), std::end(cjkNames),
                               [&](std::string_view cjk) { return equalsNoCase(name, cjk); });
    // Tested ahead of the CJK cases, since a CJK record would otherwise turn "shift_jis" into 1.
    // An unlisted name such as "iso-8859-1" gives 0 without a CJK record, but 1 with one.
    if (equalsNoCase(name, "shift_jis") || equalsNoCase(name, "x-sjis") || equalsNoCase(name, "x-shift-jis")) {
        text->kcode = 2;
    } else if (!cjkName && !cjkRecord) {
        text->kcode = 0;
        if (ZBCJKKind())
            ZBSetCJKKind(0);
    } else {
        text->kcode = 1;
    }
    text->specified_kcode = text->kcode;
}

void HText_setKcodeFromCharset(HText *text, std::optional<std::string_view> name, const UCCharsetInfo *record)
{
    if (text && (name || record))
        HText_chooseKcode(text, name, record);
}

// False only when the address is shown to stay within the current document; anything absent or
// empty counts as another document.
bool HText_isOtherMapDoc(HTParentAnchor *anchor, std::string_view address)
{
    HTParentAnchor *current = currentRecord();
    if (!current || current->address().empty() || !anchor || address.empty() || anchor->address().empty())
        return true;
    if (address.find('#') == std::string_view::npos || startsWithNoCase(anchor->address(), "ZORBELIMGMAP:"))
        return true;
    // The answer to a HEAD request is a different document even at the same address.
    if (anchor->head_request != current->head_request)
        return true;
    std::string_view here = current->address();
    // A map page's address is the page's own behind a prefix of 13 characters. With the prefix and
    // everything from '#' removed, it can be compared with the anchor's address.
    bool mapPage = startsWithNoCase(here, "ZORBELIMGMAP:");
    if (mapPage)
        here.remove_prefix(13);
    here = here.substr(0, here.find('#'));
    if (here != anchor->address())
        return true;
    // For a map page the matching address is enough, and POST data are not compared.
    if (mapPage)
        return false;
    // Absent POST data and empty ones are the same request.
    auto bytes = [](const std::optional<HTByteString> &data) { return data ? std::string_view(*data) : ""; };
    return bytes(anchor->post_data) != bytes(current->post_data);
}
