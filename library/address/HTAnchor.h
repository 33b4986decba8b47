/// Anchors: one shared identity per document (its address without fragment, its POST data and whether it is a HEAD
/// request), the information record of what is learnt about it, and the child anchors inside it, which are the sources
/// of links and the named fragments. Any anchor leads to its document's core in one step.
#pragma once

#include "base/HTAtom.h"
#include "base/HTChunk.h"
#include "base/HTLinkedList.h"
#include "base/HTList.h"
#include "base/HeapString.h"
#include "charsets/UCDefs.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct HTParentAnchor0;
struct HTParentAnchor;
struct HTChildAnchor;
struct HText;
struct HTProtocol;
struct ZBImageMaps;

/// What every anchor begins with.
struct HTAnchor {
    /// The core of the document that holds this anchor; a core points at itself.
    HTParentAnchor0 *parent = nullptr;
};

/// A request for a document: the look-ups compare address, POST data and the HEAD flag.
struct HTDocAddress {
    std::string_view address;
    const HTByteString *post_data = nullptr;
    std::string_view post_content_type;
    std::string_view bookmark;
    bool head_request = false;
    bool safe = false;
};

/// A link source or a named fragment inside a document.
struct HTChildAnchor : HTAnchor {
    /// The fragment name; unset for an unnamed child.
    HeapString name;
    /// A core or a named child of the target document; null when not linked, or while pending.
    HTAnchor *dest = nullptr;
    /// Null for none; the atom "internal link" marks a link inside the same document.
    const HTAtom *type = nullptr;
    /// A child is in a list of sources only once it has a destination, so the two share their room.
    union {
        /// With `dest`: the links in the destination core's list of sources.
        HTListNode<HTChildAnchor> sourceNode{};
        /// Without `dest`: the address of a plain link whose destination's core is made when the link is first
        /// followed, or null. It lives in the document's `HTLinkAddresses`.
        const char *pending_address;
    };

    /// The address of a destination not made yet; null for none.
    const char *pending() const { return dest ? nullptr : pending_address; }
};

/// The named children of a document, by name; each key views its child's own name.
using HTNamedChildren = std::unordered_map<std::string_view, std::unique_ptr<HTChildAnchor>>;

using HTChildSources = HTLinkedList<HTChildAnchor, &HTChildAnchor::sourceNode>;

/// The core anchor: one per document identity, found by address in the anchor table.
struct HTParentAnchor0 : HTAnchor {
    /// Without fragment.
    std::string address;
    /// Made when first needed.
    std::unique_ptr<HTParentAnchor> info;
    /// Made with the first named child.
    std::unique_ptr<HTNamedChildren> children;
    /// The child anchors of other documents whose destination lies in this one.
    HTChildSources sources;
    /// Set while the anchor is deleted or loaded: a guarded anchor is never deleted.
    bool guarded = false;
    /// The destination of a link: look-ups take it as having an empty information record before it has one.
    bool link_destination = false;
    /// The other cores of the same address, newest first.
    HTListNode<HTParentAnchor0> sameAddress;
};

/// The addresses that the plain links of one document lead to, kept until their cores are made: one copy for each
/// address, and one more only when a link to it comes back after many others. An address is kept as the link wrote
/// it after the part it shares with others (the scheme and host, or the base's directory), which is kept once. A kept
/// address is known by the place of its own part, `const char *`; the byte just before that place tells whether its
/// core answers look-ups as an empty information record (see `link_destination`) and whether it shares a part.
class HTLinkAddresses {
public:
    HTLinkAddresses() = default;
    HTLinkAddresses(const HTLinkAddresses &) = delete;
    HTLinkAddresses &operator=(const HTLinkAddresses &) = delete;

    /// The address that `href` made against `base` when it came recently, else null.
    const char *find(std::string_view base, std::string_view href);
    /// Keeps `address` as the one that `href` makes against the base of the last `find`.
    const char *add(std::string_view href, std::string_view address);
    /// The whole of a kept address.
    static std::string address(const char *kept);
    /// Calls `each` with every address kept, in the order they came.
    template <class Each> void forEachAddress(Each each) const
    {
        for (size_t k = 0; k < blocks_.size(); ++k) {
            const char *at = blocks_[k].get() + HEADER;
            const char *end = blocks_[k].get() + (k + 1 < blocks_.size() ? ends_[k] : used_);
            while (at < end) {
                char flags = *at;
                const char *text = at + 1;
                if (flags != HREF_KEY)
                    each(text);
                at = text + std::strlen(text) + 1 + (flags & SHARED ? 2 : 0);
            }
        }
    }
    /// Marks the kept address as a link's destination.
    static void markDestination(const char *kept) { const_cast<char &>(kept[-1]) |= DESTINATION; }
    /// Whether the kept address was marked so.
    static bool isDestination(const char *kept) { return kept[-1] & DESTINATION; }

private:
    /// The byte before a text: its flags. A key that is not the end of its own address has HREF_KEY alone.
    static constexpr char DESTINATION = 1, HREF_KEY = 2, SHARED = 4;
    /// Blocks lie at multiples of their size, and each begins with its owner, so that a kept address finds the part
    /// it shares, whose number (two bytes) follows the text's NUL.
    static constexpr size_t BLOCK = 64 * 1024;
    static constexpr size_t HEADER = sizeof(void *);
    static constexpr size_t SLOTS = 512;
    struct Recent {
        std::string_view href; ///< in the blocks
        const char *address = nullptr;
    };
    struct FreeBlock {
        void operator()(char *block) const;
    };
    char *keep(std::string_view text, unsigned shared);
    unsigned sharedNumber(std::string_view shared);
    std::vector<std::unique_ptr<char[], FreeBlock>> blocks_;
    /// The bytes used in each block before the last.
    std::vector<size_t> ends_;
    size_t used_ = BLOCK;
    std::string base_;
    std::unique_ptr<Recent[]> recent_;
    /// The shared parts, by number less one.
    std::vector<std::string> shared_;
};

/// One charset stage of a document: the charset it travels in through one step of its processing.
enum UCStage : int {
    /// As delivered, from the headers or a META declaration, or assumed.
    UC_STAGE_DELIVERED = 0,
    /// What the tokenizer reads.
    UC_STAGE_PARSER = 1,
    /// What the HTML stream passes on.
    UC_STAGE_STRUCTURED = 2,
    /// The rendered text, normally the display charset.
    UC_STAGE_TEXT = 3,
    UC_STAGE_COUNT = 4,
};

struct UCInfoStage {
    /// 0: never set. Only a request of at least this level may set the stage.
    int lock = 0;
    /// An index into the charset registry, or -1.
    UCHandle handle = UCNoCharset;
    /// A copy of the registry's record of that charset, so that readers need not ask the registry.
    UCCharsetInfo info;
};

/// The information record of one document identity.
struct HTParentAnchor : HTAnchor {
    /// The unnamed children of the rendered document, newest at the back. They belong to it: they are freed when it is
    /// replaced or detached, or with the record.
    std::deque<HTChildAnchor> unnamed_children;
    /// The addresses of those children whose destination is not made yet.
    std::unique_ptr<HTLinkAddresses> link_addresses;
    /// The text model showing this document.
    HText *text = nullptr;

    /// The core's address.
    std::string_view address() const;
    HTParentAnchor0 *core() const { return parent; }

    std::optional<HTByteString> post_data;
    HeapString post_content_type;
    /// The bookmark file the document came from.
    HeapString bookmark;
    /// The format it was delivered as; "www/dired" for a local directory listing.
    const HTAtom *format = nullptr;
    /// The output format that the request of its load or rebuild asked for (null: "www/present"), set as each one
    /// starts: the converters and the text model read it while they make the document.
    const HTAtom *output_format = nullptr;
    /// The charset declared by the Content-Type parameter or a META element.
    HeapString charset;
    bool searchable = false;
    HeapString search_action;
    HeapString search_prompt;
    HeapString title;
    HeapString owner;
    HeapString owner_title;
    HeapString citehost;
    HeapString extra_info;
    /// The methods allowed on the document, made on first use.
    std::unique_ptr<HTList<const HTAtom *>> methods;
    const HTProtocol *protocol = nullptr;
    /// The address actually fetched, after rules and proxies.
    HeapString physical;
    /// A server-side image map: its loader appends "?0,0".
    bool server_image_map = false;
    bool head_request = false;
    /// The request is safe to repeat.
    bool safe = false;
    HeapString source_cache_file;
    /// The cached source in memory.
    std::unique_ptr<HTChunk> source_cache_chunk;
    /// The file a downloaded copy was saved to.
    HeapString local_copy_file;
    HeapString suggested_filename;
    HeapString cache_control;
    bool no_cache = false;
    bool counting_headers = false;
    /// A BASE element set `content_base`, which is then the base of links.
    bool base_from_document = false;
    /// The raw header block of the response.
    HTChunk headers;
    bool no_content_encoding = false;
    HeapString content_type_params;
    HeapString content_type;
    HeapString content_language;
    HeapString content_encoding;
    HeapString content_base;
    HeapString content_disposition;
    HeapString content_location;
    HeapString content_md5;
    HeapString message_id;
    HeapString subject;
    int64_t header_length = 0;
    int64_t content_length = 0;
    int64_t actual_length = 0;
    HeapString date;
    HeapString expires;
    HeapString last_modified;
    HeapString etag;
    HeapString server;
    /// The four charset stages, made on first use.
    std::unique_ptr<UCInfoStage[]> charset_stages;
    /// The document's client-side image maps; the image-map module makes and frees them.
    std::shared_ptr<ZBImageMaps> image_maps;
};

// Finding documents and fragments.

/// The information record of the requested document, made if needed. A fragment in the address also makes the named
/// child for it.
HTParentAnchor *HTAnchor_findAddress(const HTDocAddress &request);
/// The same for an address without POST data, bookmark or flags.
HTParentAnchor *HTAnchor_findSimpleAddress(std::string_view address);
/// The information record of any anchor's document, made on first use; null for null.
HTParentAnchor *HTAnchor_parent(HTAnchor *anchor);
/// The named child, found or made; null (and a trace) for a null core or an empty name.
HTChildAnchor *HTAnchor_findNamedChild(HTParentAnchor0 *core, std::string_view name);
/// A new unnamed child of the rendered document.
HTChildAnchor *HTAnchor_addChild(HTParentAnchor *info);
/// The child that stands for one link or fragment name of a document, linked to the document and fragment that
/// `href` names (made absolute against the document's base). `tag` empty: an unnamed child.
/// The address of a plain link of the document to another document (no name, type or fragment), kept in the
/// document's record so that the link needs no child anchor until something asks for it; null when the link must
/// have its child now (see `HTAnchor_findChildAndLink`). `HTLinkAddresses::address` gives it whole.
const char *HTAnchor_plainLinkAddress(HTParentAnchor *info, std::string_view href);
/// The child anchor of a plain link whose address `HTAnchor_plainLinkAddress` gave.
HTChildAnchor *HTAnchor_plainLinkChild(HTParentAnchor *info, const char *address);
/// The destination of the plain link to `address` answers look-ups as having an empty information record.
void HTAnchor_markAddressDestination(const char *address);

HTChildAnchor *HTAnchor_findChildAndLink(HTParentAnchor *info, std::string_view tag, std::string_view href,
                                         const HTAtom *linkType);
/// The atom of links inside one document.
const HTAtom *HTInternalLink();

/// The destination, its core made if it was still pending; null for a child that links nowhere.
HTAnchor *HTAnchor_followLink(const HTChildAnchor *child);
/// The destination when the link is of that type, else null.
HTAnchor *HTAnchor_followTypedLink(const HTChildAnchor *child, const HTAtom *type);
/// Whether the child links somewhere. These readers of a link's destination make no anchor for it.
bool HTAnchor_hasLink(const HTChildAnchor *child);
/// Whether the destination's core is not made yet.
bool HTAnchor_linkPending(const HTChildAnchor *child);
/// The destination's address, with "#name" for a named child; unset when it links nowhere.
std::optional<std::string> HTAnchor_linkAddress(const HTChildAnchor *child);
/// The address of the destination's document; empty when it links nowhere.
std::string HTAnchor_linkDocument(const HTChildAnchor *child);
/// Appends the short address of the destination, which must exist.
void HTAnchor_appendLinkShortAddress(std::string &out, const HTChildAnchor &child);
/// Appends the short form of the address of a plain link without a child (see `HTAnchor_plainLinkAddress`).
void HTAnchor_appendPlainLinkShortAddress(std::string &out, const char *address);
/// The destination answers look-ups as if it had an empty information record (it is a link's destination).
void HTAnchor_markLinkDestination(HTChildAnchor *child);

/// The methods allowed on the document, made empty on first use.
HTList<const HTAtom *> &HTAnchor_methods(HTParentAnchor *info);

/// Attaches the rendered document (null detaches it); a different one frees the children of the one before.
HTParentAnchor *HTAnchor_setDocument(HTParentAnchor *info, HText *text);
HText *HTAnchor_document(const HTParentAnchor *info);

/// The document's address, and "#name" for a named child; unset for null.
std::optional<std::string> HTAnchor_address(const HTAnchor *anchor);
/// The same, with "file://localhost/" shortened to "file:///".
std::optional<std::string> HTAnchor_shortAddress(const HTAnchor *anchor);
/// Appends the short address of an anchor that is not null, without a copy of its own.
void HTAnchor_appendShortAddress(std::string &out, const HTAnchor &anchor);

/// Frees the core and all it owns, unless it is guarded, rendered or still the destination of a link; true when
/// freed. Documents that only it linked to go with it.
bool HTAnchor_delete(HTParentAnchor0 *core);
/// Detaches the unnamed children of the rendered document from their destinations, and deletes the documents that
/// nothing else keeps.
void HTAnchor_unlinkChildren(HTParentAnchor *info);
/// Removes the cached source, its temporary file and its memory.
void HTAnchor_clearSourceCache(HTParentAnchor *info);

// The information record. The readers take a null record as unknown; the writers ignore it.

void HTAnchor_setFormat(HTParentAnchor *info, const HTAtom *format);
const HTAtom *HTAnchor_format(const HTParentAnchor *info);
/// Marks the document as a searchable index, searched at `action`.
void HTAnchor_setIndex(HTParentAnchor *info, std::string_view action);
void HTAnchor_setPrompt(HTParentAnchor *info, std::string_view prompt);
bool HTAnchor_isIndex(const HTParentAnchor *info);
/// Whether any anchor's document is a server-side image map.
bool HTAnchor_isISMAPScript(const HTAnchor *anchor);

/// Bytes 1 and 2 of a title, which mark spaces in rendered lines, become spaces.
std::string_view HTAnchor_title(const HTParentAnchor *info);
/// Unset clears the title.
void HTAnchor_setTitle(HTParentAnchor *info, std::optional<std::string_view> title);
void HTAnchor_appendTitle(HTParentAnchor *info, std::string_view text);
std::string_view HTAnchor_bookmark(const HTParentAnchor *info);
void HTAnchor_setBookmark(HTParentAnchor *info, std::optional<std::string_view> text);
std::string_view HTAnchor_owner(const HTParentAnchor *info);
void HTAnchor_setOwner(HTParentAnchor *info, std::optional<std::string_view> text);
std::string_view HTAnchor_ownerTitle(const HTParentAnchor *info);
/// Bytes 1 and 2 become spaces, as in a title.
void HTAnchor_setOwnerTitle(HTParentAnchor *info, std::optional<std::string_view> text);
std::string_view HTAnchor_citehost(const HTParentAnchor *info);
void HTAnchor_setCitehost(HTParentAnchor *info, std::optional<std::string_view> text);
std::string_view HTAnchor_extraString(const HTParentAnchor *info);
void HTAnchor_setExtraString(HTParentAnchor *info, std::optional<std::string_view> text);
std::string_view HTAnchor_suggestedFilename(const HTParentAnchor *info);
/// The raw header block of the response.
std::string_view HTAnchor_serverHeaders(const HTParentAnchor *info);
std::string_view HTAnchor_contentTypeParams(const HTParentAnchor *info);
std::string_view HTAnchor_contentType(const HTParentAnchor *info);
std::string_view HTAnchor_contentEncoding(const HTParentAnchor *info);
std::string_view HTAnchor_contentBase(const HTParentAnchor *info);
std::string_view HTAnchor_contentLocation(const HTParentAnchor *info);
std::string_view HTAnchor_lastModified(const HTParentAnchor *info);
std::string_view HTAnchor_date(const HTParentAnchor *info);
std::string_view HTAnchor_server(const HTParentAnchor *info);
bool HTAnchor_isSafe(const HTParentAnchor *info);
std::string_view HTAnchor_messageID(const HTParentAnchor *info);
/// Keeps the old value and returns false for an empty text.
bool HTAnchor_setMessageID(HTParentAnchor *info, std::string_view text);
std::string_view HTAnchor_subject(const HTParentAnchor *info);
/// Keeps the old value and returns false for an empty text.
bool HTAnchor_setSubject(HTParentAnchor *info, std::string_view text);
const HTProtocol *HTAnchor_protocol(const HTParentAnchor *info);
void HTAnchor_setProtocol(HTParentAnchor *info, const HTProtocol *protocol);
std::string_view HTAnchor_physical(const HTParentAnchor *info);
void HTAnchor_setPhysical(HTParentAnchor *info, std::optional<std::string_view> text);

// Charset stages. A stage is set only by a request whose lock level is at least the stage's own.

/// The stage (its `info` is the charset's record), with the block of stages made on first use: stage 0 then holds
/// the document's charset. Null for a null record.
UCInfoStage *HTAnchor_getUCInfoStage(HTParentAnchor *info, int stage);
/// The stage's charset handle once it has been set, else -1.
int HTAnchor_getUCZBhndl(HTParentAnchor *info, int stage);
/// Sets the stage to the charset `handle`; null when refused.
UCInfoStage *HTAnchor_setUCInfoStage(HTParentAnchor *info, int handle, int stage, int lock);
/// Overwrites level and handle without any check; null when the block of stages does not exist yet.
UCInfoStage *HTAnchor_resetUCInfoStage(HTParentAnchor *info, int handle, int stage, int lock);
/// Copies stage `from` into stage `to` at level `lock` (-1: the level of `from`); null when refused.
UCInfoStage *HTAnchor_copyUCInfoStage(HTParentAnchor *info, int to, int from, int lock);
/// Traces the four stages, the one just touched in parentheses.
void HTAnchor_traceUCStages(const HTParentAnchor *info, std::string_view suffix, int touched);
