/*
 * Turns the charset label of a response into charset stages on the document's anchor and into the
 * global switches for raw and CJK display. The label is cut out of the lower-cased type and looked
 * up as a handle; if the display can convert from it, the delivered stage is recorded first and
 * the text stage and switches are then settled from what the anchor holds. Labels that cannot be
 * converted may still be shown raw, and end in an alert.
 */
#include "library/streams/MIMECharset.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/address/HTAnchor.h"
#include "library/address/Settings.h"
#include "library/host/Host.h"

std::optional<std::string> HTCharset_parameter(std::string_view lowerType)
{
    size_t semicolon = lowerType.find(';');
    if (semicolon == std::string_view::npos)
        return std::nullopt;
    // The search starts at the semicolon, so "charset" inside the type itself is not taken for the
    // parameter.
    size_t at = lowerType.find("charset", semicolon);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = lowerType.substr(at + 7);
    takeWhile(rest, [](char c) { return isAsciiSpace(c) || c == '"' || c == '='; });
    // The cast keeps bytes of 0x80 and above in the name where char is signed. "charset=" without
    // a value gives an empty string, not nullopt.
    return std::string(takeWhile(
        rest, [](char c) { return c != '"' && c != ':' && c != ';' && static_cast<unsigned char>(c) > ' '; }));
}

HTFormat HTCharset_bareType(std::string_view type)
{
    return HTAtom_for(ZBTrimTrailing(type.substr(0, type.find(';'))));
}

void HTCharset_settleStages(HTParentAnchor *anchor, int handle, int stage)
{
    int display = setting::character_set;
    HTAnchor_setUCInfoStage(anchor, display, UC_STAGE_TEXT, 1);
    int delivered = HTAnchor_getUCZBhndl(anchor, stage);
    int text = HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
    auto isTransparent = [](int h) { return h >= 0 && equalsNoCase(UCMIMEName(h), "x-transparent"); };
    // A transparent stage takes over the handle of the other one, so both name the same charset
    // and the bytes pass raw.
    if (isTransparent(delivered)) {
        ZBSetPass8BitRaw(true);
        HTAnchor_setUCInfoStage(anchor, text, stage, 1);
        delivered = text;
    } else if (isTransparent(text)) {
        ZBSetPass8BitRaw(true);
        HTAnchor_setUCInfoStage(anchor, delivered, UC_STAGE_TEXT, 1);
        text = delivered;
    }
    // Without a charset for the stage there is nothing to look up, and the CJK kind stays as it
    // was.
    if (delivered < 0)
        return;
    const UCCharsetInfo &info = UCInfo(delivered);
    if (info.kind == UCK_CJK) {
        if (text >= 0 && UCInfo(text).kind == UCK_CJK)
            ZBSetCJKPairKind(UCMIMEName(delivered), UCMIMEName(text));
    } else {
        ZBSetCJKKind(NOCJK);
        // Compares the caller's handle, not the one read back from the stage.
        if (handle == display && !(info.repertoire & 2))
            ZBSetPass8BitRaw(true);
    }
}

void HTCharset_documentCJKKind(const HTParentAnchor *anchor)
{
    ZBResetCJKKind();
    if (ZBCJKKind() == NOCJK || !anchor || anchor->charset.empty())
        return;
    int handle = UCGetZBhndl_byMIME(anchor->charset.view());
    if (UCCharsetKind(handle) == UCK_CJK)
        ZBSetCJKPairKind(UCMIMEName(handle), UCMIMEName(setting::character_set));
    else
        ZBSetCJKKind(NOCJK);
}

std::optional<std::string> HTCharset_rawDisplayName(std::string_view name)
{
    std::string shown(name);
    // The prefix is nine characters long, so "iso-8859-15-x" is cut to "iso-8859-15"; a name
    // without a digit there does not count.
    bool iso = name.starts_with("iso-8859-") && name.size() > 9 && isAsciiDigit(name[9]);
    if (iso) {
        size_t end = 9;
        while (end < name.size() && isAsciiDigit(name[end]))
            ++end;
        shown = name.substr(0, end);
    }
    bool windows = name.starts_with("windows-") || name.starts_with("cp12") || name.starts_with("cp-12");
    std::string_view display = UCDisplayName(setting::character_set);
    if ((iso || windows) && (contains(display, "ISO-8859") || contains(display, "windows-"))) {
        ZBSetPass8BitRaw(true);
        return shown;
    }
    return std::nullopt;
}

HTFormat HTMIME_charsetFormat(HTFormat type, HTParentAnchor *anchor)
{
    if (!contains(type->name, ';'))
        return type;
    std::string lower = asciiLower(type->name);
    std::optional<std::string> name = HTCharset_parameter(lower);
    if (!name)
        return HTCharset_bareType(type->name);
    int display = setting::character_set;
    int handle = UCGetZBhndl_byMIME(*name);
    auto shown = [&](int h, int lock) {
        // The anchor keeps the label as sent, even when an assumed charset's handle is used.
        HTSACopy(anchor->charset, *name);
        HTAnchor_setUCInfoStage(anchor, h, UC_STAGE_DELIVERED, lock);
        HTCharset_settleStages(anchor, h);
        return HTCharset_bareType(type->name);
    };
    if (handle >= 0 && UCCanConvertCharset(handle, display))
        return shown(handle, 5);
    if (handle < 0) {
        // An unknown label is read as the charset configured for those, else as an unlabelled document.
        int assumed = setting::assume_unrec_charset >= 0 ? setting::assume_unrec_charset : UCZBhndl_for_unspec();
        if (assumed >= 0 && UCCanConvertCharset(assumed, display))
            return shown(assumed, 1);
    } else {
        // A known charset that the display cannot convert is still recorded as delivered, but the
        // text stage is not settled.
        type = HTCharset_bareType(type->name);
        HTSACopy(anchor->charset, *name);
        HTAnchor_setUCInfoStage(anchor, handle, UC_STAGE_DELIVERED, 5);
    }
    if (std::optional<std::string> raw = HTCharset_rawDisplayName(*name)) {
        type = HTCharset_bareType(type->name);
        HTSACopy(anchor->charset, *raw);
    }
    // Reached even when the raw name was accepted. An unknown label without a raw form leaves the
    // type with its parameters.
    ZBShowAlert(name->empty() ? anchor->charset.view() : std::string_view(*name));
    return type;
}
