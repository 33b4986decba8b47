// The information record of a document: its accessors, its title and its charset stages.
#include "base/Trace.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/address/HTAnchor.h"
#include "library/address/Settings.h"
#include "library/host/TempFiles.h"

#include <algorithm>

namespace {

// A default view has a null data(), so what the getters return for a null record can be read by
// its length but not handed on as a C string.
constexpr std::string_view none;

// The member pointer picks the field, so the getters below share one null check. The view refers
// to the record's own text and should not be held across a change of that field.
std::string_view textOf(const HTParentAnchor *info, HeapString HTParentAnchor::*field)
{
    return info ? (info->*field).view() : none;
}

// A nullopt resets the field, while an empty text is still copied into it. The setters that pass
// an optional through to here keep that difference.
void setText(HTParentAnchor *info, HeapString HTParentAnchor::*field, std::optional<std::string_view> text)
{
    if (!info)
        return;
    if (text)
        HTSACopy(info->*field, *text);
    else
        (info->*field).reset();
}

/// Bytes 1 and 2 mark spaces in rendered lines; in a title they are spaces.
void markersToSpaces(HeapString &text)
{
    std::string_view view = text.view();
    if (view.find_first_of("\x01\x02") == std::string_view::npos)
        return;
    // The replacement is made in a separate string, because the view is read-only and points into
    // the very text that HTSACopy replaces.
    std::string spaced(view);
    std::replace_if(
        spaced.begin(), spaced.end(), [](char c) { return c == '\x01' || c == '\x02'; }, ' ');
    HTSACopy(text, spaced);
}

// Guards the index into the stage array, which has UC_STAGE_COUNT entries; the functions that take
// a stage number check it here first.
bool isStage(int stage) { return stage >= 0 && stage < UC_STAGE_COUNT; }

/// The charset that a document is taken to arrive in: the one it declares, else the one assumed.
UCHandle deliveredCharset(const HTParentAnchor &info)
{
    if (!info.charset)
        return UCZBhndl_for_unspec();
    // A negative handle means that the declared name is not a known charset. The setting for
    // unrecognised charsets then applies, unless it is negative itself.
    UCHandle handle = UCGetZBhndl_byMIME(info.charset.view());
    if (handle >= 0)
        return handle;
    return setting::assume_unrec_charset >= 0 ? setting::assume_unrec_charset : UCZBhndl_for_unspec();
}

// Creates the stage array on first use, so info must not be null. The delivered stage is worked
// out once, from the charset known at that moment; a later change of info->charset does not reach
// it through here.
UCInfoStage *stagesOf(HTParentAnchor *info)
{
    if (!info->charset_stages) {
        info->charset_stages = std::make_unique<UCInfoStage[]>(UC_STAGE_COUNT);
        UCInfoStage &delivered = info->charset_stages[UC_STAGE_DELIVERED];
        // Lock 1 makes the stage count as set in HTAnchor_getUCZBhndl, yet lets
        // HTAnchor_setUCInfoStage replace it with any lock of 1 or more.
        delivered.lock = 1;
        delivered.handle = deliveredCharset(*info);
        delivered.info = UCInfo(delivered.handle);
    }
    return info->charset_stages.get();
}

} // namespace

// Stores the pointer itself, so the atom has to outlive its use by the record.
void HTAnchor_setFormat(HTParentAnchor *info, const HTAtom *format)
{
    if (info)
        info->format = format;
}
const HTAtom *HTAnchor_format(const HTParentAnchor *info) { return info ? info->format : nullptr; }

// Giving a search action also marks the document as searchable. Setting a prompt alone does not.
void HTAnchor_setIndex(HTParentAnchor *info, std::string_view action)
{
    if (!info)
        return;
    info->searchable = true;
    HTSACopy(info->search_action, action);
}
void HTAnchor_setPrompt(HTParentAnchor *info, std::string_view prompt)
{
    setText(info, &HTParentAnchor::search_prompt, prompt);
}
bool HTAnchor_isIndex(const HTParentAnchor *info) { return info && info->searchable; }

bool HTAnchor_isISMAPScript(const HTAnchor *anchor)
{
    // The record may be absent, which gives false, but a non-null anchor must have its parent set,
    // because that is followed unchecked.
    return anchor && anchor->parent->info && anchor->parent->info->server_image_map;
}

std::string_view HTAnchor_title(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::title); }

void HTAnchor_setTitle(HTParentAnchor *info, std::optional<std::string_view> title)
{
    if (!info)
        return;
    if (!title) {
        if (info->title)
            ZB_TRACE("HTAnchor_setTitle: New title is NULL! Old title was \"%s\".\n", info->title);
        else
            ZB_TRACE("HTAnchor_setTitle: New title is NULL! Old title was NULL.\n");
        // Without a title the field is reset, and the marker replacement below has nothing to do.
        info->title.reset();
        return;
    }
    HTSACopy(info->title, *title);
    markersToSpaces(info->title);
}

void HTAnchor_appendTitle(HTParentAnchor *info, std::string_view text)
{
    if (!info)
        return;
    HTSACat(info->title, text);
    // The replacement runs over the joined title, so markers in the added text become spaces just
    // as they do in HTAnchor_setTitle.
    markersToSpaces(info->title);
}

std::string_view HTAnchor_bookmark(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::bookmark); }
void HTAnchor_setBookmark(HTParentAnchor *info, std::optional<std::string_view> text)
{
    setText(info, &HTParentAnchor::bookmark, text);
}
std::string_view HTAnchor_owner(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::owner); }
void HTAnchor_setOwner(HTParentAnchor *info, std::optional<std::string_view> text)
{
    setText(info, &HTParentAnchor::owner, text);
}
std::string_view HTAnchor_ownerTitle(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::owner_title); }
void HTAnchor_setOwnerTitle(HTParentAnchor *info, std::optional<std::string_view> text)
{
    setText(info, &HTParentAnchor::owner_title, text);
    // setText accepts a null record, but markersToSpaces needs a real field to refer to, hence the
    // second check.
    if (info)
        markersToSpaces(info->owner_title);
}
std::string_view HTAnchor_citehost(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::citehost); }
void HTAnchor_setCitehost(HTParentAnchor *info, std::optional<std::string_view> text)
{
    setText(info, &HTParentAnchor::citehost, text);
}
std::string_view HTAnchor_extraString(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::extra_info); }
void HTAnchor_setExtraString(HTParentAnchor *info, std::optional<std::string_view> text)
{
    setText(info, &HTParentAnchor::extra_info, text);
}
std::string_view HTAnchor_suggestedFilename(const HTParentAnchor *info)
{
    return textOf(info, &HTParentAnchor::suggested_filename);
}
std::string_view HTAnchor_serverHeaders(const HTParentAnchor *info) { return info ? info->headers.view() : none; }
std::string_view HTAnchor_contentTypeParams(const HTParentAnchor *info)
{
    return textOf(info, &HTParentAnchor::content_type_params);
}
std::string_view HTAnchor_contentType(const HTParentAnchor *info)
{
    return textOf(info, &HTParentAnchor::content_type);
}
std::string_view HTAnchor_contentEncoding(const HTParentAnchor *info)
{
    return textOf(info, &HTParentAnchor::content_encoding);
}
std::string_view HTAnchor_contentBase(const HTParentAnchor *info)
{
    return textOf(info, &HTParentAnchor::content_base);
}
std::string_view HTAnchor_contentLocation(const HTParentAnchor *info)
{
    return textOf(info, &HTParentAnchor::content_location);
}
std::string_view HTAnchor_lastModified(const HTParentAnchor *info)
{
    return textOf(info, &HTParentAnchor::last_modified);
}
std::string_view HTAnchor_date(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::date); }
std::string_view HTAnchor_server(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::server); }
bool HTAnchor_isSafe(const HTParentAnchor *info) { return info && info->safe; }

std::string_view HTAnchor_messageID(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::message_id); }
bool HTAnchor_setMessageID(HTParentAnchor *info, std::string_view text)
{
    // An empty text is refused and leaves the earlier message ID in place. The result tells the
    // caller whether the text was stored.
    if (!info || text.empty())
        return false;
    HTSACopy(info->message_id, text);
    return true;
}
std::string_view HTAnchor_subject(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::subject); }
bool HTAnchor_setSubject(HTParentAnchor *info, std::string_view text)
{
    // As with the message ID, an empty text does not erase a stored subject.
    if (!info || text.empty())
        return false;
    HTSACopy(info->subject, text);
    return true;
}

const HTProtocol *HTAnchor_protocol(const HTParentAnchor *info) { return info ? info->protocol : nullptr; }
void HTAnchor_setProtocol(HTParentAnchor *info, const HTProtocol *protocol)
{
    if (info)
        info->protocol = protocol;
}
std::string_view HTAnchor_physical(const HTParentAnchor *info) { return textOf(info, &HTParentAnchor::physical); }
void HTAnchor_setPhysical(HTParentAnchor *info, std::optional<std::string_view> text)
{
    setText(info, &HTParentAnchor::physical, text);
}

// The file and the memory chunk are tested separately, so a record that holds either, both or
// neither is handled, and a second call finds nothing left to remove.
void HTAnchor_clearSourceCache(HTParentAnchor *info)
{
    if (!info)
        return;
    if (info->source_cache_file) {
        ZB_TRACE("SourceCache: Removing file %s\n", info->source_cache_file);
        // The file is removed before the field is reset, since the view passed here refers to the
        // name held in that field.
        ZBRemoveTemp(info->source_cache_file.view());
        info->source_cache_file.reset();
    }
    if (info->source_cache_chunk) {
        ZB_TRACE("SourceCache: Removing memory chunk %p\n", info->source_cache_chunk.get());
        info->source_cache_chunk.reset();
    }
}

// Charset stages

void HTAnchor_traceUCStages(const HTParentAnchor *info, std::string_view suffix, int touched)
{
    // Tracing is tested first, so no line is built when it is off. Stages that do not exist yet
    // are not created just to be shown.
    if (!ZBTracing() || !info || !info->charset_stages)
        return;
    std::string line = HTSprintf("Stages %s*%s", info->charset.view(), suffix);
    for (int stage = 0; stage < UC_STAGE_COUNT; ++stage) {
        const UCInfoStage &s = info->charset_stages[stage];
        std::string entry = HTSprintf("%d:%d:%s", stage, s.handle, s.info.MIMEname ? s.info.MIMEname : "");
        // The touched stage is put in brackets: with touched 1 and handles 0 and 4, the entries
        // read " 0:0:name (1:4:name)".
        line += stage == touched ? " (" + entry + ")" : " " + entry;
    }
    ZB_TRACE("%s\n", line);
}

// Hands out a writable pointer into the record's array whatever the stage's lock is, so changes
// made through it bypass the lock comparison in HTAnchor_setUCInfoStage.
UCInfoStage *HTAnchor_getUCInfoStage(HTParentAnchor *info, int stage)
{
    if (!info || !isStage(stage))
        return nullptr;
    UCInfoStage *stages = stagesOf(info);
    HTAnchor_traceUCStages(info, "_getUCInfoStage", stage);
    return &stages[stage];
}

// A stage whose lock is not above 0 counts as unset and gives UCNoCharset, whatever handle it
// holds. Asking may create the array, so the record cannot be const.
int HTAnchor_getUCZBhndl(HTParentAnchor *info, int stage)
{
    if (!info || !isStage(stage))
        return UCNoCharset;
    const UCInfoStage &s = stagesOf(info)[stage];
    return s.lock > 0 ? s.handle : UCNoCharset;
}

UCInfoStage *HTAnchor_setUCInfoStage(HTParentAnchor *info, int handle, int stage, int lock)
{
    if (!info || !isStage(stage))
        return nullptr;
    UCInfoStage &s = stagesOf(info)[stage];
    // An equal lock may replace the stage, a lower one may not. The delivered stage starts at lock
    // 1, so a call with lock 0 gets nullptr and changes nothing, while one with lock 1 succeeds.
    if (lock < s.lock)
        return nullptr;
    s.lock = lock;
    s.handle = handle;
    // A negative handle has no charset description to load, so just the table handle is marked;
    // the other fields of s.info keep their earlier values.
    if (handle >= 0)
        s.info = UCInfo(handle);
    else
        s.info.table_handle = -1;
    HTAnchor_traceUCStages(info, "_setUCInfoStage", stage);
    return &s;
}

// Unlike the setter, this overwrites the lock without comparing it, so it can also lower one. It
// leaves s.info as it was and does not create the array.
UCInfoStage *HTAnchor_resetUCInfoStage(HTParentAnchor *info, int handle, int stage, int lock)
{
    if (!info || !info->charset_stages || !isStage(stage))
        return nullptr;
    UCInfoStage &s = info->charset_stages[stage];
    s.lock = lock;
    s.handle = handle;
    HTAnchor_traceUCStages(info, "_resetUCInfoStage", stage);
    return &s;
}

UCInfoStage *HTAnchor_copyUCInfoStage(HTParentAnchor *info, int to, int from, int lock)
{
    if (!info || !isStage(to) || !isStage(from))
        return nullptr;
    UCInfoStage *stages = stagesOf(info);
    // A lock of -1 means to take over the source's lock. A level of 0 is raised to 1, so that the
    // copy counts as set: copying from a stage at lock 0 with -1 gives level 1.
    int level = lock == -1 ? stages[from].lock : lock;
    if (level == 0)
        level = 1;
    if (level < stages[to].lock)
        return nullptr;
    // The assignment copies the source's lock as well, so the chosen level has to be written after
    // it.
    stages[to] = stages[from];
    stages[to].lock = level;
    return &stages[to];
}
