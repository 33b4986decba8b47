// The plain-text presenter: text/plain into the text model, preformatted, with the overstriking of formatted manual
// pages removed, CR and CR LF as line ends, and the document's charset translated for the display.
#include "library/markup/HTPlain.h"

#include "charsets/DisplayLadder.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/markup/SGML.h"

#include "base/Ascii.h"
#include "base/Trace.h"

namespace {

/// A control byte that a charset may show as a graphic; TAB, LF and CR keep their meaning.
bool isGraphicControl(int32_t U) { return U >= 1 && U <= 31 && U != '\t' && U != '\n' && U != '\r'; }

enum Overstrike {
    /// Nothing pending.
    BS_NONE,
    /// A character followed by a backspace.
    BS_CHAR,
    /// An underscore held back.
    BS_UNDERSCORE,
    /// An underscore followed by a backspace.
    BS_UNDERSCORE_BS,
};

// Plain bytes take a short way through `put_character`; those that may be part of an overstrike,
// of a multi-byte character or of a translated control go through `overstrike`, then `goOn` and
// `output`.
class HTPlain final : public HTStream {
public:
    HTPlain(std::unique_ptr<HTPlainOutput> output, HTParentAnchor *anchor) : text_(std::move(output))
    {
        out_handle_ = HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
        in_handle_ = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
        // Without a charset for the parser stage the delivered one is copied to it; if that yields
        // none either, the handle for an unspecified charset is used.
        if (in_handle_ < 0 && anchor) {
            HTAnchor_copyUCInfoStage(anchor, UC_STAGE_PARSER, UC_STAGE_DELIVERED, 4);
            in_handle_ = HTAnchor_getUCZBhndl(anchor, UC_STAGE_PARSER);
        }
        if (in_handle_ < 0)
            in_handle_ = UCZBhndl_for_unspec();
        if (out_handle_ < 0 && anchor) {
            HTAnchor_setUCInfoStage(anchor, setting::character_set, UC_STAGE_TEXT, 1);
            out_handle_ = HTAnchor_getUCZBhndl(anchor, UC_STAGE_TEXT);
        }
        if (out_handle_ < 0)
            out_handle_ = setting::character_set;
        // Depends on both handles, so it comes after all fallbacks.
        T = UCTransParamsFor(in_handle_, out_handle_);
    }

    std::string_view className() const override { return "PlainPresenter"; }
    /// The text model stays as it is: it belongs to the list of loaded documents.
    void free() override { releaseUnderscore(); }
    void abort(int) override { releaseUnderscore(); }

    void put_character(char ch) override
    {
        int c = byteOf(ch);
        // The CR was already written as a newline. Resetting `last_char_` lets a further LF count:
        // CR LF LF gives two line ends.
        if (c == '\n' && last_char_ == '\r') {
            last_char_ = -1;
            return;
        }
        bool translatedControl = c < 32 && c != '\t' && c != '\n' && c != '\r' && T.c0_via_unicode;
        // The short way needs no pending overstrike and no unfinished UTF-8 sequence, else the
        // byte would overtake what is held back.
        if (c != '\b' && c != '_' && bs_state_ == BS_NONE && c <= 126 && utf_.expected == 0 && !translatedControl) {
            // Remembered here as well, since a backspace may follow and `overstrike` then needs
            // the character before it.
            last_char_ = c;
            if (c == '\r')
                text_->addChar('\n');
            else if ((c >= 32 && c <= 126) || c == '\t' || c == '\n' || ZBCJKKind() != 0)
                text_->addChar(ch);
            return;
        }
        overstrike(c);
    }

    void put_block(std::string_view bytes) override
    {
        for (char c : bytes)
            put_character(c);
    }

private:
    void releaseUnderscore()
    {
        // An underscore held back has not been written yet; without this it would be lost at the
        // end of the text.
        if (bs_state_ == BS_UNDERSCORE || bs_state_ == BS_UNDERSCORE_BS)
            text_->addChar('_');
        bs_state_ = BS_NONE;
    }

    /// Removes the bold form (a character, a backspace, the same character) and the underline form (an underscore, a
    /// backspace, a character); underscores are held back one character to recognise them.
    void overstrike(int c)
    {
        if (c == '\b') {
            // A backspace after a printable character is swallowed and noted in the state. After a
            // control, or at the start, there is nothing to overstrike and it is handled as an
            // ordinary control.
            if (last_char_ > 31) {
                if (bs_state_ == BS_NONE)
                    bs_state_ = BS_CHAR;
                else if (bs_state_ == BS_UNDERSCORE)
                    bs_state_ = BS_UNDERSCORE_BS;
                return;
            }
            releaseUnderscore();
            return goOn(c);
        }
        if (c == '_' && bs_state_ == BS_NONE) {
            // Not written yet: if a backspace and a character follow, the underscore must vanish.
            bs_state_ = BS_UNDERSCORE;
            last_char_ = '_';
            return;
        }
        if (c == '\n' && last_char_ == '\r') {
            last_char_ = -1;
            return;
        }
        // A control or DEL cannot complete an overstrike, so the held underscore goes out ahead of
        // it.
        if (bs_state_ == BS_NONE || c < 32 || c == 127) {
            releaseUnderscore();
            return goOn(c);
        }
        // A different character over the first, as in "a", backspace, "b", is no bold form: both
        // are shown.
        if (c != '_' && last_char_ != '_' && c != last_char_) {
            releaseUnderscore();
            return goOn(c);
        }
        switch (bs_state_) {
        // The first character is already out, so its repetition, or an underscore over it, is
        // dropped. `last_char_` stays, so "a", backspace, "a", backspace, "a" still shows one "a".
        case BS_CHAR: bs_state_ = BS_NONE; return;
        case BS_UNDERSCORE_BS:
            // An underlined underscore shows as one underscore, which is held back again as it may
            // start another pair.
            if (c == '_') {
                bs_state_ = BS_UNDERSCORE;
                return;
            }
            return goOn(c);
        default:
            // No backspace followed, so the held underscore was text. For "__" the first goes out
            // here and the second stays held.
            text_->addChar('_');
            if (c == '_')
                return;
            return goOn(c);
        }
    }

    void goOn(int c)
    {
        // Cleared before output, so the next plain byte can take the short way again.
        bs_state_ = BS_NONE;
        last_char_ = c;
        if (c == '\r')
            return text_->addChar('\n');
        output(c);
    }

    void add(int c) { text_->addChar(static_cast<char>(c)); }

    /// Translates one byte for the display.
    void output(int c)
    {
        // `U` is the character's Unicode number and `c` the byte to write where no translation is
        // needed. `f` keeps the received byte once a table has mapped it, and `whole` is false for
        // a character decoded from UTF-8, whose last byte must not be written alone.
        int32_t U = c;
        int f = 0;
        bool whole = true;
        if (T.input_utf8) {
            switch (utf_.decode(static_cast<unsigned char>(c))) {
            case Utf8Decoder::Incomplete: return;
            case Utf8Decoder::Ascii: break;
            default:
                U = static_cast<int32_t>(utf_.value);
                if (U == 0) // a direction mark decodes as nothing
                    return utf_.clear();
                whole = false;
                c = U < 256 ? U : c;
            }
        } else if (T.via_unicode && (U >= UCLowestShown(in_handle_) || (isGraphicControl(U) && T.c0_via_unicode))) {
            auto u = static_cast<int32_t>(UCByteToUnicode(static_cast<unsigned char>(c), in_handle_));
            if (u > 0) {
                f = c;
                U = u;
                c = u < 256 ? u : c;
            }
        } else if (isGraphicControl(U) && T.c0_via_unicode) {
            char buffer[60];
            int r = UCByteToString(buffer, sizeof buffer, static_cast<unsigned char>(c), in_handle_, out_handle_, true);
            if (r == 0)
                return;
            // A translation of several bytes goes out as it is, past the checks below.
            if (r > 1 && buffer[0] != '\0')
                return text_->addString(std::string_view(buffer, static_cast<size_t>(r)));
            if (r > 0)
                c = U = buffer[0] == '\0' ? r : byteOf(buffer[0]);
        }
        // Exits from here on reset the decoder, so that the next byte starts a new character.
        auto done = [&] { utf_.clear(); };
        // With a CJK display the byte passes before any test of its Unicode number, which could
        // drop or alter half of a character.
        if (ZBCJKKind() != 0)
            return add(c), done();
        // The soft hyphen is dropped unless the display takes it raw.
        if (U == 173) {
            if (T.pass_nbsp_shy_raw)
                add(c);
            return done();
        }
        // DEL, the C1 controls and the no-break space. What is neither passed raw nor turned into
        // a blank goes on to the translations below.
        if (U >= 127 && U <= 160) {
            if (T.pass_nbsp_shy_raw && (T.pass_all || U >= UCLowestShown(in_handle_)))
                return add(c), done();
            if (U == 160)
                return add(' '), done();
        }
        if (U >= 32 && U <= 126)
            return add(c), done();
        if (c == '\t' || c == '\n')
            return add(c), done();
        // En space, em space and thin space each become one blank.
        if (U == 8194 || U == 8195 || U == 8201)
            return add(' '), done();
        // The display charset has the same code for this character, so the received byte is
        // written without a lookup.
        if (T.same_charset_raw && f)
            return add(f), done();
        // Text in a known charset is translated; a byte passes as it is only where no translation exists.
        if (T.output_utf8 && U > 127) {
            std::string bytes;
            if (UCAppendShownUtf8(bytes, U))
                text_->addString(bytes);
            // Ends here even when nothing was appended, so such a character is left out and no
            // substitute is tried.
            return done();
        }
        if (T.from_unicode && U > 159) {
            // A result that is neither a byte nor a replacement text falls through to the raw byte
            // and then to the ASCII attempt.
            DisplayRung rung = climbLadder(U, out_handle_, {UCLowestShown(out_handle_), false, T.c0_replaced});
            if (rung.form == UCDisplayForm::Byte) {
                ZB_TRACE("UCTransUniChar returned 0x%.2lX:'%c'.\n", rung.byte, rung.byte);
                return add(rung.byte), done();
            }
            if (rung.form == UCDisplayForm::Replacement) {
                text_->addString(rung.text());
                return done();
            }
        }
        if (whole && U < 256 && c != 0 && c >= UCLowestShown(out_handle_) && (!T.from_unicode || ZBPass8BitRaw()))
            return add(c), done();
        // Last resort: an ASCII equivalent. It is skipped where the display charset is ASCII
        // itself, as the lookup above would have been the same.
        if (out_handle_ != UCHandleAscii()) {
            DisplayRung rung = climbLadder(U, UCHandleAscii(), {UCLowestShown(UCHandleAscii()), false, false});
            if (rung.form == UCDisplayForm::Byte)
                return add(rung.byte), done();
            if (rung.form == UCDisplayForm::Replacement)
                text_->addString(rung.text());
            else if (U >= 8204 && U <= 8207)
                ZB_TRACE("HTPlain_write: Ignoring '%lX'.\n", U);
        }
        done();
    }

    std::unique_ptr<HTPlainOutput> text_;
    int in_handle_, out_handle_;
    Utf8Decoder utf_;
    UCTransParams T;
    int bs_state_ = BS_NONE;
    // The last character handled, -1 for none; serves to pair CR with LF and to recognise
    // overstrikes.
    int last_char_ = -1;
};

} // namespace

HTStreamPtr HTPlain_new(const HTPresentation &, HTParentAnchor *anchor, LoadOutcome &, HTStreamPtr &)
{
    return std::make_unique<HTPlain>(host().text->plainText(anchor), anchor);
}

HTStreamPtr HTPlain_newWithOutput(std::unique_ptr<HTPlainOutput> output)
{
    // With no anchor, no charset information is stored, and handles that are not set fall back to
    // the unspecified charset for input and the display setting for output.
    return std::make_unique<HTPlain>(std::move(output), nullptr);
}
