#include "library/address/HTAnchor.h"

#include "base/Ascii.h"
#include "base/OutOfMemory.h"
#include "base/StringMap.h"
#include "base/Trace.h"
#include "library/address/HTParse.h"
#include "library/address/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

/// The anchor table: for each address, the newest of its cores, which leads to the others.
using AnchorTable = std::unordered_map<std::string_view, HTParentAnchor0 *>;

AnchorTable &anchorTable()
{
    static auto &table = *new AnchorTable;
    return table;
}

/// The number that identifies an address in traces.
unsigned addressHash(std::string_view address)
{
    unsigned hash = 0;
    for (char c : address)
        hash = (hash * 3 + byteOf(c)) % 997;
    return hash;
}

HTParentAnchor0 *olderSameAddress(const HTParentAnchor0 *core) { return core->sameAddress.older; }

bool isSpecial(const HTDocAddress &request)
{
    return request.post_data || !request.post_content_type.empty() || !request.bookmark.empty() ||
           request.head_request || request.safe;
}

bool matches(const HTParentAnchor0 &core, const HTDocAddress &request)
{
    // A link's destination answers as the empty record it stands for, which is made only when first asked for.
    if (!core.info)
        return core.link_destination ? !request.post_data && !request.head_request : !isSpecial(request);
    const HTParentAnchor &info = *core.info;
    bool samePost = info.post_data ? request.post_data && *info.post_data == *request.post_data : !request.post_data;
    return samePost && info.head_request == request.head_request;
}

void linkIntoTable(HTParentAnchor0 &core)
{
    AnchorTable &table = anchorTable();
    auto found = table.find(core.address);
    if (found == table.end()) {
        table.emplace(core.address, &core);
        return;
    }
    HTParentAnchor0 *newest = found->second;
    core.sameAddress.older = newest;
    newest->sameAddress.newer = &core;
    // The key must view the address of the core it leads to.
    table.erase(found);
    table.emplace(core.address, &core);
}

/// The documents that the links of a page lead to, by the link's address without its fragment. A page links to the
/// same few documents again and again, so each of their addresses is made absolute and looked up only once. The
/// cores stay valid while none is freed: freeing any empties the list, and so does a change of base or of rendering.
class LinkTargets {
public:
    HTParentAnchor0 *find(std::string_view base, std::string_view href)
    {
        if (base != base_) {
            forget();
            base_ = base;
            return nullptr;
        }
        auto found = targets_.find(href);
        return found == targets_.end() ? nullptr : found->second;
    }
    void remember(std::string_view href, HTParentAnchor0 *core) { targets_.emplace(href, core); }
    /// Clearing costs the table's size even when it is empty, and every freed core asks for it.
    void forget()
    {
        if (!targets_.empty())
            targets_.clear();
    }

private:
    std::string base_;
    StringMap<HTParentAnchor0 *> targets_;
};

LinkTargets &linkTargets()
{
    static auto &targets = *new LinkTargets;
    return targets;
}

void unlinkFromTable(HTParentAnchor0 &core)
{
    linkTargets().forget();
    HTListNode<HTParentAnchor0> &links = core.sameAddress;
    if (links.newer) {
        links.newer->sameAddress.older = links.older;
    } else {
        AnchorTable &table = anchorTable();
        table.erase(core.address);
        if (links.older)
            table.emplace(links.older->address, links.older);
    }
    if (links.older)
        links.older->sameAddress.newer = links.newer;
    links = {};
}

/// The core for a request, found or made.
HTParentAnchor0 *HTParentAnchor0_new(const HTDocAddress &request)
{
    AnchorTable &table = anchorTable();
    if (auto found = table.find(request.address); found != table.end()) {
        for (HTParentAnchor0 *core = found->second; core; core = olderSameAddress(core)) {
            if (matches(*core, request)) {
                ZB_TRACE("Anchor %p with address `%s' already exists.\n", core, request.address);
                return core;
            }
        }
    }
    auto *core = new HTParentAnchor0;
    core->parent = core;
    core->address = request.address;
    ZB_TRACE("New anchor %p has hash %d and address `%s'\n", core, addressHash(core->address), core->address);
    if (isSpecial(request)) {
        HTParentAnchor *info = HTAnchor_parent(core);
        if (request.post_data)
            HTSABCopy(info->post_data, request.post_data);
        if (!request.post_content_type.empty())
            HTSACopy(info->post_content_type, request.post_content_type);
        if (!request.bookmark.empty())
            HTSACopy(info->bookmark, request.bookmark);
        info->head_request = request.head_request;
        info->safe = request.safe;
    }
    linkIntoTable(*core);
    return core;
}

bool isRendered(const HTParentAnchor0 &core) { return core.info && core.info->text; }

/// Gives a plain link that waits for its destination the core `core` of its address.
void linkPending(HTChildAnchor &child, HTParentAnchor0 *core)
{
    if (HTLinkAddresses::isDestination(child.pending_address))
        core->link_destination = true;
    child.sourceNode = {};
    child.dest = core;
    if (core != child.parent)
        core->sources.link(child);
}

// Deletion. A deletion frees documents that only the deleted one linked to, which may free others in turn: the
// cores still to try are kept in a list rather than on the stack.

class Deletion {
public:
    /// The links of `leaving`, a rendered document whose children are being detached, keep nothing.
    explicit Deletion(const HTParentAnchor *leaving = nullptr) : leaving_(leaving) {}

    /// Tries to delete `core` (if any) and the documents that only the links detached so far kept; true when `core`
    /// went.
    bool run(HTParentAnchor0 *core)
    {
        first_ = core;
        if (core)
            consider(core);
        while (!pending_.empty()) {
            HTParentAnchor0 *next = pending_.back();
            pending_.pop_back();
            queued_.erase(next);
            tryDelete(next);
        }
        return firstDeleted_;
    }

    /// Takes a child off its destination; the destination document is then tried.
    void detach(HTChildAnchor &child)
    {
        HTParentAnchor0 *target = child.dest->parent;
        child.dest = nullptr;
        if (target != child.parent) {
            target->sources.unlink(child);
            if (!target->guarded && !isRendered(*target))
                consider(target);
        }
    }

private:
    void consider(HTParentAnchor0 *core)
    {
        if (queued_.insert(core).second)
            pending_.push_back(core);
    }

    void tryDelete(HTParentAnchor0 *core)
    {
        if (core->guarded || isRendered(*core))
            return;
        core->guarded = true;
        if (core->children) {
            for (const auto &[name, child] : *core->children) {
                if (child->dest)
                    detach(*child);
                child->type = nullptr;
            }
        }
        core->guarded = false;
        if (core->sources.empty())
            adoptWaitingLinks(*core);
        if (!core->sources.empty())
            return;
        if (core == first_)
            firstDeleted_ = true;
        freeCore(core);
    }

    void freeCore(HTParentAnchor0 *core)
    {
        if (HTParentAnchor *info = core->info.get()) {
            // The unnamed children of a detached document are no one's sources any more.
            for (HTChildAnchor &child : info->unnamed_children)
                if (child.dest)
                    detach(child);
            HTAnchor_clearSourceCache(info);
            if (!info->local_copy_file.empty()) {
                if (std::FILE *file = std::fopen(info->local_copy_file.c_str(), "r")) {
                    std::fclose(file);
                    std::remove(info->local_copy_file.c_str());
                }
            }
        }
        unlinkFromTable(*core);
        delete core;
    }

    /// A document stays while a rendered one links to it, as when its links had their destinations from the start:
    /// the links of rendered documents that wait for this core's address get it now.
    void adoptWaitingLinks(HTParentAnchor0 &core)
    {
        if (!matches(core, {.address = core.address}))
            return;
        if (!waiting_) {
            waiting_.emplace();
            for (const auto &[address, newest] : anchorTable())
                for (HTParentAnchor0 *each = newest; each; each = olderSameAddress(each))
                    if (isRendered(*each) && each->info.get() != leaving_)
                        gatherWaiting(*each->info);
        }
        auto [from, to] = waiting_->equal_range(core.address);
        for (auto found = from; found != to; ++found) {
            const Waiting &link = found->second;
            // An address without a child is given one that holds the destination for the links to it.
            HTChildAnchor *child = link.child ? link.child : HTAnchor_plainLinkChild(link.info, link.address);
            linkPending(*child, &core);
        }
        waiting_->erase(from, to);
    }

    /// Adds the links of `info` that wait for their destination: those with a child, and the addresses that plain
    /// links without one lead to.
    void gatherWaiting(HTParentAnchor &info)
    {
        for (HTChildAnchor &child : info.unnamed_children)
            if (const char *pending = child.pending())
                waiting_->emplace(HTLinkAddresses::address(pending), Waiting{&info, nullptr, &child});
        if (info.link_addresses)
            info.link_addresses->forEachAddress([&](const char *address) {
                waiting_->emplace(HTLinkAddresses::address(address), Waiting{&info, address, nullptr});
            });
    }

    /// A link that waits for its destination: its child, or the document and the address of one that has none.
    struct Waiting {
        HTParentAnchor *info;
        const char *address;
        HTChildAnchor *child;
    };

    const HTParentAnchor *leaving_;
    /// The links of rendered documents that wait for their destination, by address; gathered when first needed.
    std::optional<std::unordered_multimap<std::string, Waiting>> waiting_;
    HTParentAnchor0 *first_ = nullptr;
    bool firstDeleted_ = false;
    std::vector<HTParentAnchor0 *> pending_;
    std::unordered_set<HTParentAnchor0 *> queued_;
};

/// Detaches and forgets the unnamed children of the rendered document.
void freeUnnamedChildren(HTParentAnchor *info)
{
    Deletion deletion;
    for (HTChildAnchor &child : info->unnamed_children)
        if (child.dest)
            deletion.detach(child);
    info->unnamed_children.clear();
    info->link_addresses.reset();
    deletion.run(nullptr);
}

HTAnchor *destinationIn(HTParentAnchor0 *core, std::string_view fragment)
{
    if (fragment.empty())
        return core;
    return HTAnchor_findNamedChild(core, fragment);
}

/// The core that a link of the document leads to. A fragment makes no difference to the document, so the links are
/// remembered without it; while tracing, every link is resolved afresh so that the trace shows each step.
HTParentAnchor0 *linkTarget(const HTParentAnchor &info, std::string_view href, std::string_view fragment, bool internal)
{
    bool fromBase = info.base_from_document && !info.content_base.empty() && !href.starts_with('#');
    std::string_view base = fromBase ? info.content_base.view() : info.address();
    HTDocAddress request;
    if (internal && info.post_data) {
        request.post_data = &*info.post_data;
        request.post_content_type = info.post_content_type;
    }
    // An address too long to parse gives the empty one, with or without its fragment: such a link is not remembered.
    bool remembered = !isSpecial(request) && !ZBTracing() && HTParseFits(href, base);
    std::string_view document = fragment.empty() ? href : href.substr(0, href.size() - fragment.size() - 1);
    if (remembered)
        if (HTParentAnchor0 *known = linkTargets().find(base, document))
            return known;
    std::string address = HTParse(href, base, PARSE_ALL_WITHOUT_ANCHOR);
    request.address = address;
    HTParentAnchor0 *target = HTParentAnchor0_new(request);
    if (remembered)
        linkTargets().remember(document, target);
    return target;
}

/// Appends a document's address, with a file address on the local host shortened to "file:///".
void appendShortDocument(std::string &out, std::string_view document)
{
    constexpr std::string_view localhost = "file://localhost/";
    if (document.starts_with(localhost))
        out.append("file:///").append(document.substr(localhost.size()));
    else
        out.append(document);
}

/// The name of a named child; none for a core, an information record or an unnamed child.
std::optional<std::string_view> childName(const HTAnchor &anchor)
{
    bool isChild = &anchor != anchor.parent && &anchor != anchor.parent->info.get();
    const auto *child = isChild ? static_cast<const HTChildAnchor *>(&anchor) : nullptr;
    if (!child || !child->name)
        return std::nullopt;
    return child->name.view();
}

} // namespace

std::string_view HTParentAnchor::address() const { return parent->address; }

const HTAtom *HTInternalLink()
{
    static const HTAtom *internal = HTAtom_for("internal link");
    return internal;
}

HTParentAnchor *HTAnchor_findAddress(const HTDocAddress &request)
{
    ZB_TRACE("Entered HTAnchor_findAddress\n");
    std::string_view fragment = HTFindFragment(request.address);
    if (fragment.empty())
        return HTAnchor_parent(HTParentAnchor0_new(request));
    std::string address = HTParse(request.address, "", PARSE_ALL_WITHOUT_ANCHOR);
    HTDocAddress document = request;
    document.address = address;
    HTParentAnchor0 *core = HTParentAnchor0_new(document);
    HTAnchor_findNamedChild(core, fragment);
    return HTAnchor_parent(core);
}

HTParentAnchor *HTAnchor_findSimpleAddress(std::string_view address)
{
    return HTAnchor_findAddress(HTDocAddress{.address = address});
}

HTParentAnchor *HTAnchor_parent(HTAnchor *anchor)
{
    if (!anchor)
        return nullptr;
    HTParentAnchor0 *core = anchor->parent;
    if (!core->info) {
        core->info = std::make_unique<HTParentAnchor>();
        core->info->parent = core;
    }
    return core->info.get();
}

HTChildAnchor *HTAnchor_findNamedChild(HTParentAnchor0 *core, std::string_view name)
{
    if (!core || name.empty()) {
        ZB_TRACE("HTAnchor_findNamedChild called with NULL parent.\n");
        return nullptr;
    }
    if (!core->children)
        core->children = std::make_unique<HTNamedChildren>();
    if (auto found = core->children->find(name); found != core->children->end())
        return found->second.get();
    auto child = std::make_unique<HTChildAnchor>();
    child->parent = core;
    HTSACopy(child->name, name);
    std::string_view key = child->name.view();
    return core->children->emplace(key, std::move(child)).first->second.get();
}

HTChildAnchor *HTAnchor_addChild(HTParentAnchor *info)
{
    if (!info) {
        ZB_TRACE("HTAnchor_addChild called with NULL parent.\n");
        return nullptr;
    }
    HTChildAnchor &child = info->unnamed_children.emplace_back();
    child.parent = info->parent;
    ZB_TRACE("HTAnchor: New unnamed Anchor %p is child of %p\n", &child, info->parent);
    return &child;
}

namespace {

/// The address that a plain link of the document leads to, kept in the document's record; null when its core must
/// be made now: while tracing, so that the trace shows each step, and for an address too long to parse.
const char *pendingAddress(HTParentAnchor &info, std::string_view href)
{
    if (ZBTracing())
        return nullptr;
    bool fromBase = info.base_from_document && !info.content_base.empty();
    std::string_view base = fromBase ? info.content_base.view() : info.address();
    if (!HTParseFits(href, base))
        return nullptr;
    if (!info.link_addresses)
        info.link_addresses = std::make_unique<HTLinkAddresses>();
    if (const char *known = info.link_addresses->find(base, href))
        return known;
    return info.link_addresses->add(href, HTParse(href, base, PARSE_ALL_WITHOUT_ANCHOR));
}

/// Makes the core of a pending link's destination.
HTAnchor *resolve(const HTChildAnchor *child)
{
    const char *pending = child->pending();
    if (!pending)
        return child->dest;
    // Making the anchor changes nothing that a reader of the link sees.
    std::string address = HTLinkAddresses::address(pending);
    HTParentAnchor0 *core = HTParentAnchor0_new({.address = address});
    linkPending(const_cast<HTChildAnchor &>(*child), core);
    return core;
}

} // namespace

const char *HTLinkAddresses::find(std::string_view base, std::string_view href)
{
    if (base != base_) {
        base_ = base;
        if (recent_)
            std::fill(recent_.get(), recent_.get() + SLOTS, Recent{});
        return nullptr;
    }
    if (!recent_)
        return nullptr;
    const Recent &slot = recent_[std::hash<std::string_view>{}(href) % SLOTS];
    return slot.address && slot.href == href ? slot.address : nullptr;
}

void HTLinkAddresses::FreeBlock::operator()(char *block) const { std::free(block); }

char *HTLinkAddresses::keep(std::string_view text, unsigned shared)
{
    size_t n = 1 + text.size() + 1 + (shared ? 2 : 0);
    if (used_ + n > BLOCK || blocks_.empty()) {
        if (HEADER + n > BLOCK)
            return nullptr;
        if (!blocks_.empty())
            ends_.push_back(used_);
        auto *block = static_cast<char *>(std::aligned_alloc(BLOCK, BLOCK));
        if (!block)
            ZBOutOfMemory("HTAnchor", "HTLinkAddresses");
        const HTLinkAddresses *owner = this;
        std::memcpy(block, &owner, HEADER);
        blocks_.emplace_back(block);
        used_ = HEADER;
    }
    char *entry = blocks_.back().get() + used_;
    used_ += n;
    entry[0] = shared ? SHARED : 0;
    char *kept = entry + 1;
    std::memcpy(kept, text.data(), text.size());
    kept[text.size()] = '\0';
    if (shared) {
        kept[text.size() + 1] = static_cast<char>(shared & 0xFF);
        kept[text.size() + 2] = static_cast<char>(shared >> 8);
    }
    return kept;
}

unsigned HTLinkAddresses::sharedNumber(std::string_view shared)
{
    // A page's links share few parts, and most share the one that came last.
    for (size_t k = shared_.size(); k-- > 0;)
        if (shared_[k] == shared)
            return static_cast<unsigned>(k + 1);
    if (shared_.size() >= 0xFFFF)
        return 0;
    shared_.emplace_back(shared);
    return static_cast<unsigned>(shared_.size());
}

std::string HTLinkAddresses::address(const char *kept)
{
    std::string_view own(kept);
    if (!(kept[-1] & SHARED))
        return std::string(own);
    const char *number = kept + own.size() + 1;
    unsigned shared =
        static_cast<unsigned char>(number[0]) | static_cast<unsigned>(static_cast<unsigned char>(number[1])) << 8;
    const char *block = kept - (reinterpret_cast<uintptr_t>(kept) & (BLOCK - 1));
    const HTLinkAddresses *owner = nullptr;
    std::memcpy(&owner, block, HEADER);
    std::string whole = owner->shared_[shared - 1];
    whole += own;
    return whole;
}

const char *HTLinkAddresses::add(std::string_view href, std::string_view address)
{
    // Most links are the end of their own address, which then serves as their key as well.
    bool ends_with_href = !href.empty() && address.size() > href.size() && address.ends_with(href);
    unsigned shared = ends_with_href ? sharedNumber(address.substr(0, address.size() - href.size())) : 0;
    const char *kept = shared ? keep(href, shared) : keep(address, 0);
    if (!kept)
        return nullptr;
    if (!recent_)
        recent_ = std::make_unique<Recent[]>(SLOTS);
    std::string_view key = shared ? std::string_view(kept, href.size())
                                  : std::string_view(kept + address.size() - href.size(), href.size());
    if (!shared && !address.ends_with(href)) {
        char *own = keep(href, 0);
        if (!own)
            return kept;
        own[-1] = HREF_KEY;
        key = {own, href.size()};
    }
    recent_[std::hash<std::string_view>{}(href) % SLOTS] = {key, kept};
    return kept;
}

HTChildAnchor *HTAnchor_findChildAndLink(HTParentAnchor *info, std::string_view tag, std::string_view href,
                                         const HTAtom *linkType)
{
    if (!info)
        return nullptr;
    bool internal = linkType && linkType == HTInternalLink();
    ZB_TRACE("Entered HTAnchor_findChildAndLink:  tag=`%s',%s href=`%s'\n", tag, internal ? " (internal link)" : "",
             href);
    HTChildAnchor *child = tag.empty() ? HTAnchor_addChild(info) : HTAnchor_findNamedChild(info->parent, tag);
    if (href.empty())
        return child;

    std::string_view fragment = href.starts_with('#') ? href.substr(1) : HTFindFragment(href);
    // A plain link to another document waits for its core until something asks for it.
    if (tag.empty() && !internal && fragment.empty() && !href.starts_with('#')) {
        if (const char *address = pendingAddress(*info, href)) {
            child->pending_address = address;
            child->type = linkType;
            return child;
        }
    }
    HTParentAnchor0 *target =
        internal && href.starts_with('#') ? info->parent : linkTarget(*info, href, fragment, internal);
    HTAnchor *dest = destinationIn(target, fragment);

    if (child->dest && !tag.empty()) {
        ZB_TRACE("*** Duplicate ChildAnchor %p named `%s'", child, tag);
        if (child->dest == dest && child->type == linkType) {
            ZB_TRACE("\n");
            return child;
        }
        ZB_TRACE(", different dest %p or type, creating unnamed child\n", child->dest);
        child = HTAnchor_addChild(info);
    }
    ZB_TRACE("Linking child %p to anchor %p\n", child, dest);
    if (child->dest) {
        ZB_TRACE("*** child anchor already has destination, exiting!\n");
        return child;
    }
    child->dest = dest;
    child->type = linkType;
    if (dest && dest->parent != child->parent)
        dest->parent->sources.link(*child);
    return child;
}

const char *HTAnchor_plainLinkAddress(HTParentAnchor *info, std::string_view href)
{
    // An address with a '#' anywhere is left to the full look-up, which tells a fragment from the rest.
    if (!info || href.empty() || href.find('#') != std::string_view::npos)
        return nullptr;
    return pendingAddress(*info, href);
}

HTChildAnchor *HTAnchor_plainLinkChild(HTParentAnchor *info, const char *address)
{
    HTChildAnchor *child = HTAnchor_addChild(info);
    if (child)
        child->pending_address = address;
    return child;
}

void HTAnchor_markAddressDestination(const char *address) { HTLinkAddresses::markDestination(address); }

HTAnchor *HTAnchor_followLink(const HTChildAnchor *child) { return child ? resolve(child) : nullptr; }

HTAnchor *HTAnchor_followTypedLink(const HTChildAnchor *child, const HTAtom *type)
{
    return child && child->type == type ? resolve(child) : nullptr;
}

bool HTAnchor_hasLink(const HTChildAnchor *child) { return child && (child->pending() || child->dest); }

bool HTAnchor_linkPending(const HTChildAnchor *child) { return child && child->pending(); }

std::optional<std::string> HTAnchor_linkAddress(const HTChildAnchor *child)
{
    if (child && child->pending())
        return HTLinkAddresses::address(child->pending());
    return HTAnchor_address(child ? child->dest : nullptr);
}

std::string HTAnchor_linkDocument(const HTChildAnchor *child)
{
    if (!child)
        return {};
    if (child->pending())
        return HTLinkAddresses::address(child->pending());
    return child->dest ? child->dest->parent->address : std::string();
}

void HTAnchor_appendLinkShortAddress(std::string &out, const HTChildAnchor &child)
{
    if (!child.pending()) {
        HTAnchor_appendShortAddress(out, *child.dest);
        return;
    }
    appendShortDocument(out, HTLinkAddresses::address(child.pending()));
}

void HTAnchor_appendPlainLinkShortAddress(std::string &out, const char *address)
{
    appendShortDocument(out, HTLinkAddresses::address(address));
}

void HTAnchor_markLinkDestination(HTChildAnchor *child)
{
    if (!child)
        return;
    if (child->pending())
        HTAnchor_markAddressDestination(child->pending());
    else if (child->dest)
        child->dest->parent->link_destination = true;
}

HTList<const HTAtom *> &HTAnchor_methods(HTParentAnchor *info)
{
    if (!info->methods)
        info->methods = std::make_unique<HTList<const HTAtom *>>();
    return *info->methods;
}

HTParentAnchor *HTAnchor_setDocument(HTParentAnchor *info, HText *text)
{
    if (!info)
        return nullptr;
    if (info->text != text) {
        freeUnnamedChildren(info);
        linkTargets().forget();
    }
    info->text = text;
    return info;
}

HText *HTAnchor_document(const HTParentAnchor *info) { return info ? info->text : nullptr; }

std::optional<std::string> HTAnchor_address(const HTAnchor *anchor)
{
    if (!anchor)
        return std::nullopt;
    const std::string &document = anchor->parent->address;
    std::optional<std::string_view> name = childName(*anchor);
    if (!name)
        return document;
    std::string address;
    address.reserve(document.size() + 1 + name->size());
    address.append(document).append(1, '#').append(*name);
    return address;
}

std::optional<std::string> HTAnchor_shortAddress(const HTAnchor *anchor)
{
    if (!anchor)
        return std::nullopt;
    std::string address;
    HTAnchor_appendShortAddress(address, *anchor);
    return address;
}

void HTAnchor_appendShortAddress(std::string &out, const HTAnchor &anchor)
{
    appendShortDocument(out, anchor.parent->address);
    if (std::optional<std::string_view> name = childName(anchor))
        out.append(1, '#').append(*name);
}

bool HTAnchor_delete(HTParentAnchor0 *core)
{
    if (!core || core->guarded || isRendered(*core))
        return false;
    return Deletion().run(core);
}

void HTAnchor_unlinkChildren(HTParentAnchor *info)
{
    if (!info || !info->text)
        return;
    HTParentAnchor0 *core = info->parent;
    // The document may be guarded already, by the load that is replacing its text: that guard must outlast this one.
    bool guarded = std::exchange(core->guarded, true);
    Deletion deletion(info);
    for (auto child = info->unnamed_children.rbegin(); child != info->unnamed_children.rend(); ++child)
        if (child->dest)
            deletion.detach(*child);
    deletion.run(nullptr);
    core->guarded = guarded;
}
