/// Translating whole strings between charsets with entities and character references expanded, the display encoder
/// that turns one code point into display bytes, and the small string utilities that generated pages share.
#pragma once

#include "base/HeapString.h"
#include "charsets/UCDefs.h"

#include <cstdio>
#include <string>
#include <string_view>

/// What a translated string is for.
enum class UCStringType : int {
    Text = 0,
    /// An address: what is not printable ASCII is written as %XX, and the ends are trimmed.
    Address = 1,
    /// The content of a META element: the ends are trimmed.
    MetaContent = 2,
};

struct UCTranslateFlags {
    /// Expand named entities and numeric character references.
    bool use_entities = false;
    /// The no-break space, wide spaces and the soft hyphen become the text model's marker bytes.
    bool use_markers = false;
    /// The no-break space becomes a space, the soft hyphen nothing.
    bool plain_space = false;
    /// The text is not shown (a hidden value, an address): untranslatable bytes stay as they are.
    bool hidden = false;
    /// From the display charset back to the document's.
    bool back = false;
    UCStringType stype = UCStringType::Text;
};

/// Whether the translator leaves `text` as it is, whatever the charsets: plain ASCII with nothing to expand or trim.
bool UCLeftAsItIs(std::string_view text, const UCTranslateFlags &flags);
/// Rewrites `text`, in charset `from`, for charset `to`: expands entities and references, keeps ISO-2022 escape
/// sequences, translates through Unicode and escapes what cannot be shown. False, with `text` as it was, when the pair
/// cannot be translated.
bool ZBUCFullyTranslateString(std::string &text, UCHandle from, UCHandle to, const UCTranslateFlags &flags);
bool ZBUCFullyTranslateString(HeapString &text, UCHandle from, UCHandle to, const UCTranslateFlags &flags);
/// The translator with entities on and `back` off.
bool ZBUCTranslateWithEntities(HeapString &text, UCHandle from, UCHandle to, bool use_markers, bool plain_space,
                               bool hidden, UCStringType stype);
bool ZBUCTranslateWithEntities(std::string &text, UCHandle from, UCHandle to, bool use_markers, bool plain_space,
                               bool hidden, UCStringType stype);
/// From the display charset back to the document charset: entities and markers off, `hidden` and `back` on.
bool ZBUCTranslateBack(HeapString &text, UCHandle from, UCHandle to, bool plain_space);
bool ZBUCTranslateBack(std::string &text, UCHandle from, UCHandle to, bool plain_space);

/// 1 with `value` set when the whole of `text` is a non-negative decimal (or hexadecimal) number that fits an int;
/// else 0 with `value` 0.
int UCScanNumber(long &value, std::string_view text, bool hex);

/// How `UCAppendForDisplay` showed a character.
enum class UCDisplayForm { Byte, Replacement, Utf8, Dropped };

/// The display encoder, the one ladder from a code point to display bytes: the display charset's byte, else its
/// approximation, else UTF-8 on a UTF-8 display, else nothing. On a UTF-8 display a surrogate or a value above
/// U+10FFFF is written as U+FFFD and the C1 controls are never written; controls below 32 other than tab, LF and CR
/// are dropped everywhere.
UCDisplayForm UCAppendForDisplay(std::string &out, char32_t u, UCHandle display);

// Escaping for generated pages.

/// A copy with "&" as "&amp;" and, with `all`, "<" and ">" as "&lt;" and "&gt;".
[[nodiscard]] std::string ZBEntified(std::string_view text, bool all);
/// The same with '"' as "&quot;" too: text to be put inside an attribute value.
[[nodiscard]] std::string ZBAttributeEscaped(std::string_view text);
/// Escapes the heap string in place as `ZBEntified` does; nothing is allocated when there is nothing to escape.
void ZBEntify(HeapString &text, bool all);
void ZBEntify(std::string &text, bool all);
/// `text` itself when it holds none of "<", "&", ">"; else its escaped copy, kept in `buffer`.
std::string_view ZBEntifyIfNeeded(std::string &buffer, std::string_view text);
/// The same test, but only "&" is escaped in the copy.
std::string_view ZBEntifyAmpIfNeeded(std::string &buffer, std::string_view text);

// Trimming and scanning.

/// Without the leading control characters and blanks (1-32), ESC excepted, which stops the run.
[[nodiscard]] std::string_view ZBTrimHead(std::string_view text);
/// Without the trailing bytes 1-32, ESC included.
[[nodiscard]] std::string_view ZBTrimTail(std::string_view text);
void ZBTrimHead(std::string &text);
void ZBTrimTail(std::string &text);
/// For a text that begins with "<!--", the offset of the ">" that ends the comment declaration; else 0.
size_t ZBSkipComment(std::string_view text);

/// The line that declares a page's charset, `handle` -1 meaning the display charset; "" for a bad handle.
[[nodiscard]] std::string ZBMetaCharsetLine(UCHandle handle);
/// Writes it through a stream's `put_string`.
template <class Stream> void ZBWriteMetaCharsetToStream(Stream *stream, UCHandle handle)
{
    std::string line = stream ? ZBMetaCharsetLine(handle) : std::string();
    if (!line.empty())
        stream->put_string(line);
}
/// Writes it to a saved file, except for the charset assumed for local files and for seven-bit charsets.
void ZBWriteMetaCharsetToFile(std::FILE *file, UCHandle handle);
