// The response parser: header lines into the information record, then the body through the chosen chain.
#include "library/streams/HTMIME.h"

#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/PageWriter.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/LoadState.h"
#include "library/streams/MIMECharset.h"
#include "library/streams/Settings.h"

#include <climits>

namespace {

/// The longest header value; a longer one drops its line.
constexpr size_t maxValueLength = 5119;
/// Longer than any name that is taken.
constexpr size_t longestName = 32;

class HTMIMEStream;
using HeaderAction = void (*)(HTMIMEStream &parser, std::string &value);

// One row of the header table. The name is compared without regard to case. The action gets its
// own trimmed copy of the value, so it may change it freely.
struct HeaderRow {
    std::string_view name;
    HeaderAction action;
};

// The order of the states matters. `inHeaders` takes everything before `Transparent` as the header
// part, and `put_block` sends whatever lies from `ChunkSize` on, apart from the states it handles
// itself, to `chunkCharacter`. A new state must go into its own group.
enum class State {
    LineStart,  // the first character of a header line
    Name,       // the name, up to its ':'
    SkipBlanks, // blanks before the value
    Value,
    Junk,      // a line that is not taken
    AfterLine, // a line end: the next character decides about folding
    Transparent,
    ChunkSize,
    ChunkExtension,
    ChunkData,
    ChunkDataEnd, // CR (optional) and LF after the data
    Ignore,
};

const HeaderRow *findHeader(std::string_view name);

// Header characters go one by one through `headerCharacter`, and each finished line runs the
// action of its table row, which fills the anchor or the public fields here. The blank line calls
// `pumpData`, which settles the type, cookies and redirection, and `startBody` then builds
// `target_`. From there the body goes on in blocks, either as it comes or with the chunk framing
// taken out. `bodyEnd` tells the pump whether the body has ended.
class HTMIMEStream final : public HTStream {
public:
    HTMIMEStream(HTFormat targetFormat, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr sink,
                 bool redirection)
        : targetFormat_(targetFormat), anchor_(anchor), outcome_(outcome), sink_(std::move(sink)),
          redirection_(redirection)
    {
        // Reads the member `sink_`, since the parameter has been moved from by now. When set,
        // `startBody` builds no chain and hands the body to the sink unconverted.
        debug_ = redirection && targetFormat == WWW_DEBUG() && sink_;
        // Holds until a Content-Type line replaces it.
        contentType_ = HTAtom_for(defaultType());
    }

    std::string_view className() const override { return "MIMEParser"; }

    void free() override { HTStream_free(target_); }
    void abort(int error) override { HTStream_abort(target_, error); }

    void put_character(char c) override { put_block({&c, 1}); }

    void put_string(std::string_view text) override
    {
        if (state_ == State::Ignore)
            return;
        put_block(text);
    }

    void put_block(std::string_view bytes) override
    {
        // The state may change in the middle of a block, for instance when the header part ends
        // and the body begins in it, so it is looked at again after each step. Plain and ignored
        // bodies take all the rest at once.
        while (!bytes.empty()) {
            switch (state_) {
            case State::Transparent:
                bodyBytes_ += static_cast<int64_t>(bytes.size());
                anchor_->actual_length += static_cast<int64_t>(bytes.size());
                target_->put_block(bytes);
                return;
            case State::Ignore: bodyBytes_ += static_cast<int64_t>(bytes.size()); return;
            case State::ChunkData: {
                // A run ends with the chunk or with the block, whichever comes first. With 10
                // bytes left, a block of 4 is passed whole and leaves 6; of a next block of 8, 6
                // bytes are passed and the other 2 are read as the end of the chunk.
                size_t run = static_cast<size_t>(std::min<int64_t>(chunkLeft_, bytes.size()));
                // There is no target when the body is dropped; the bytes are still counted down to
                // find the next size line.
                if (target_)
                    target_->put_block(bytes.substr(0, run));
                bodyBytes_ += static_cast<int64_t>(run);
                chunkLeft_ -= static_cast<int64_t>(run);
                bytes.remove_prefix(run);
                if (chunkLeft_ == 0)
                    state_ = State::ChunkDataEnd;
                break;
            }
            default:
                if (state_ >= State::ChunkSize)
                    chunkCharacter(bytes.front());
                else
                    headerCharacter(bytes.front());
                bytes.remove_prefix(1);
            }
        }
    }

    HTBodyEnd bodyEnd() const override
    {
        // Must come first: a refused response is in `Ignore`, which no longer counts as the header
        // part.
        if (refused_)
            return HTBodyEnd::Refused;
        if (inHeaders())
            return HTBodyEnd::Incomplete;
        // Chunking decides before a length does, so a Content-Length line sent along with it has
        // no say here.
        if (chunked_)
            return lastChunk_ ? HTBodyEnd::Complete : HTBodyEnd::Incomplete;
        // More bytes than announced also count as complete.
        if (lengthGiven_)
            return bodyBytes_ >= anchor_->content_length ? HTBodyEnd::Complete : HTBodyEnd::Incomplete;
        return HTBodyEnd::Unknown;
    }

    // What the header actions fill in.
    HTParentAnchor *anchor() const { return anchor_; }
    // The cookie strings hold one header value a line. `compression` is set only for an encoding
    // that is a known compression, and makes `startBody` ask for a decompressing chain.
    std::string setCookie, setCookie2, location, compression;
    // Unset when there was no Refresh line; a later line replaces an earlier one.
    std::optional<std::string> refresh;
    // Set by the first Location line even if it is empty, so that `pumpData` can tell a missing
    // address from a bad one.
    bool locationTaken = false;
    bool redirection() const { return redirection_; }
    void setContentType(std::string_view type) { contentType_ = HTAtom_for(type); }
    void setChunked() { chunked_ = true; }
    void setLengthGiven(bool given) { lengthGiven_ = given; }

private:
    static std::string_view defaultType()
    {
        static constexpr std::string_view types[] = {"application/octet-stream", "text/plain", "text/html"};
        // A setting outside 0 to 2 gives "text/plain": both -1 and 3 end up at index 1.
        int index = setting::preferred_content_type;
        return types[index >= 0 && index < 3 ? index : 1];
    }

    bool inHeaders() const { return state_ < State::Transparent; }

    // Takes one character of the header part. A line is not acted on at its end but when the next
    // character shows that it is not folded; until then `header_` and `value_` keep it.
    void headerCharacter(char c)
    {
        // Counted before CR is dropped, so the length is that of the header part as it was sent.
        if (anchor_->counting_headers)
            ++anchor_->header_length;
        // The limits themselves are still allowed; the first byte or line beyond one of them
        // refuses the response.
        if (++headerBytes_ > HTMIME_maxHeaderBytes || (c == '\n' && ++headerLines_ > HTMIME_maxHeaderLines))
            return refuse();
        // CR is dropped in the header part, so that CR LF ends a line as LF does, also at the very start.
        if (c == '\r')
            return;
        anchor_->headers.push_back(c);
        switch (state_) {
        // Only for the very first character; later line starts are decided in `AfterLine`. A line
        // end here means a response without header lines.
        case State::LineStart:
            if (c == '\n')
                return pumpData();
            startLine(c);
            break;
        case State::AfterLine:
            if (c == '\n') {
                completeHeader();
                return pumpData();
            }
            // The line goes on in the state that `lineEnded` remembered. "Server: one", then a
            // line " two", gives "one two": the blank that marks the folding becomes one space,
            // unless the value already ends in white space.
            if (c == ' ' || c == '\t') { // folding: the line goes on
                state_ = pendingState_;
                // `back` needs a value that is not empty. This holds because `SkipBlanks` stores a
                // character before it moves on to `Value`.
                if (state_ == State::Value && !isAsciiSpace(value_.back()))
                    value_ += ' ';
                break;
            }
            completeHeader();
            startLine(c);
            break;
        case State::Name:
            // A line without ':' is not a header; pending `Junk` makes its folded lines drop out
            // too.
            if (c == '\n')
                return lineEnded(State::Junk);
            if (c == ':') {
                header_ = findHeader(name_);
                state_ = header_ ? State::SkipBlanks : State::Junk;
            } else if (name_.size() < longestName) {
                name_ += c;
            } else {
                state_ = State::Junk;
            }
            break;
        case State::SkipBlanks:
            // No value yet, but a folded line may still bring it. If none follows, the action runs
            // with an empty value, which each action has to allow for.
            if (c == '\n')
                return lineEnded(State::SkipBlanks);
            if (static_cast<unsigned char>(c) > ' ') {
                value_ += c;
                state_ = State::Value;
            }
            break;
        case State::Value:
            if (c == '\n')
                return lineEnded(State::Value);
            // Clearing `header_` keeps `completeHeader` from acting on a cut value. A value of
            // exactly 5119 characters is still kept.
            if (value_.size() >= maxValueLength) {
                state_ = State::Junk;
                header_ = nullptr;
            } else {
                value_ += c;
            }
            break;
        case State::Junk:
            if (c == '\n')
                lineEnded(State::Junk);
            break;
        default: break;
        }
    }

    /// Header lines without end: the response is given up, its body unread.
    void refuse()
    {
        refused_ = true;
        state_ = State::Ignore;
        anchor_->counting_headers = false;
        // The zero byte closes the collected header text. Each way out of the header part adds it
        // once: here, for a redirection in `pumpData`, and on both paths of `startBody`.
        anchor_->headers.push_back('\0');
        ZBShowAlert(HTMIME_tooManyHeaderLines());
    }

    void startLine(char c)
    {
        // The character that showed the line to be new is already the first one of its name.
        name_.assign(1, c);
        value_.clear();
        header_ = nullptr;
        state_ = State::Name;
    }

    // Remembers where a folded line would go on; whether there is one is seen at the next
    // character.
    void lineEnded(State pending)
    {
        if (pending == State::Junk)
            header_ = nullptr;
        pendingState_ = pending;
        state_ = State::AfterLine;
    }

    void completeHeader()
    {
        if (!header_)
            return;
        // Taking the row out of `header_` makes sure its action runs once for a line.
        const HeaderRow *row = std::exchange(header_, nullptr);
        std::string value(ZBTrimTrailing(value_));
        // The quotes belong to an entity tag, so they stay on; for other headers one enclosing
        // pair is removed.
        if (row->name != "ETag")
            HTMIME_unquote(value);
        row->action(*this, value);
    }

    /// The blank line that ends the header part: the record is completed and the body's chain is built.
    void pumpData();
    void startBody();

    /// A body that nobody reads is still followed to its last chunk, so that the pump knows where it ends.
    void dropBody() { state_ = chunked_ ? State::ChunkSize : State::Ignore; }

    // Reads the framing around the chunks: size lines, extensions and the line end after the data.
    // These characters count into `bodyBytes_` as well.
    void chunkCharacter(char c)
    {
        bodyBytes_ += 1;
        switch (state_) {
        case State::ChunkSize:
            if (c == '\n')
                return endOfSizeLine();
            if (c == ';')
                state_ = State::ChunkExtension;
            else if (int digit = hexValue(c); digit >= 0) {
                // The limit is exact: the largest size let through, times 16 plus 15, is
                // INT64_MAX.
                if (chunkSize_ > (INT64_MAX - 15) / 16) // a size that does not fit ends the body
                    return endOfChunks();
                // Digits come highest first: "1A" gives 1, then 1 * 16 + 10 = 26. Characters that
                // are not hexadecimal digits, such as the CR, are passed over.
                chunkSize_ = chunkSize_ * 16 + digit;
            }
            break;
        case State::ChunkExtension:
            if (c == '\n')
                endOfSizeLine();
            break;
        case State::ChunkDataEnd:
            if (c == '\r' && !sawCR_) {
                sawCR_ = true;
            } else if (c == '\n') {
                sawCR_ = false;
                state_ = State::ChunkSize;
                // Without this the digits of the next size line would be added on to the old size.
                chunkSize_ = 0;
            } else { // not chunked after all: what follows goes on as it is
                sawCR_ = false;
                // Taken back because `put_block` counts the character again below.
                bodyBytes_ -= 1;
                state_ = target_ ? State::Transparent : State::Ignore;
                chunked_ = false;
                // The new state must be set before this call, or the character would come straight
                // back here. The outer `put_block` then removes it and goes on with its block in
                // the new state. With `chunked_` cleared, `bodyEnd` goes by the length, if one was
                // given.
                put_block({&c, 1});
            }
            break;
        default: break;
        }
    }

    void endOfSizeLine()
    {
        // The size is also 0 for a line without digits, so an empty size line ends the body as "0"
        // does.
        if (chunkSize_ <= 0)
            return endOfChunks();
        chunkLeft_ = chunkSize_;
        state_ = State::ChunkData;
    }

    /// The last chunk: trailers and whatever follows are dropped.
    void endOfChunks()
    {
        lastChunk_ = true;
        state_ = State::Ignore;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        // One range then serves both cases: 'B' becomes 'b' and gives 1 + 10 = 11.
        c = ZBToLower(c);
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    }

    HTFormat targetFormat_;
    HTParentAnchor *anchor_;
    LoadOutcome &outcome_;
    // Held until `startBody`, where the chain takes it over or it becomes the target itself.
    HTStreamPtr sink_;
    // Null during the header part and for a dropped body; never null in `Transparent`, which
    // writes to it without a test.
    HTStreamPtr target_;
    bool redirection_;
    bool debug_ = false;
    State state_ = State::LineStart;
    // The state in which a folded line goes on; it has meaning only in `AfterLine`.
    State pendingState_ = State::Junk;
    // The row of the current line; null when the line is not taken.
    const HeaderRow *header_ = nullptr;
    std::string name_, value_;
    HTFormat contentType_;
    bool chunked_ = false, lastChunk_ = false, sawCR_ = false, lengthGiven_ = false, refused_ = false;
    int64_t chunkSize_ = 0, chunkLeft_ = 0, bodyBytes_ = 0, headerBytes_ = 0;
    int headerLines_ = 0;
};

// Header actions.

void store(HeapString &field, std::string_view value)
{
    // An empty value leaves what an earlier line stored.
    if (!value.empty())
        HTSACopy(field, value);
}

// Stores the value in lower case and sets `no_cache` at the first directive that asks for it; it
// never clears the flag.
void cacheControl(HTMIMEStream &parser, std::string &value)
{
    if (value.empty())
        return;
    HTParentAnchor *anchor = parser.anchor();
    value = asciiLower(value);
    HTSACopy(anchor->cache_control, value);
    // "no-cache" as a whole directive (ended by blanks and ';', ',' or the end), or "max-age=0".
    for (size_t at = value.find("no-cache"); at != std::string::npos; at = value.find("no-cache", at + 1)) {
        // 8 is the length of "no-cache". "private, no-cache" sets the flag, while "no-cache=x"
        // does not, because '=' follows the word.
        std::string_view rest = ZBSkipSpace(std::string_view(value).substr(at + 8));
        if (rest.empty() || rest.front() == ';' || rest.front() == ',') {
            anchor->no_cache = true;
            return;
        }
    }
    for (size_t at = value.find("max-age"); at != std::string::npos; at = value.find("max-age", at + 1)) {
        std::string_view rest = ZBSkipSpace(std::string_view(value).substr(at + 7));
        if (!consumePrefix(rest, "="))
            continue;
        rest = ZBSkipSpace(rest);
        // The 0 must be the whole number: "max-age=0, private" sets the flag, "max-age=05" and
        // "max-age=60" do not.
        if (rest.starts_with('0') && (rest.size() == 1 || !isAsciiDigit(rest[1]))) {
            anchor->no_cache = true;
            return;
        }
    }
}

void contentDisposition(HTMIMEStream &parser, std::string &value)
{
    if (value.empty())
        return;
    HTParentAnchor *anchor = parser.anchor();
    HTSACopy(anchor->content_disposition, value);
    size_t at = findNoCase(value, "filename");
    if (at == std::string::npos)
        return;
    // 8 is the length of "filename". For a value with filename="a b.txt" the name is a b.txt;
    // without the quotes it would end at the blank and be a. If the closing quote is missing, no
    // name is suggested.
    std::string_view rest = std::string_view(value).substr(at + 8);
    takeWhile(rest, [](char c) { return isAsciiSpace(c) || c == '='; });
    std::string name;
    if (rest.starts_with('"')) { // a quoted name is taken whole
        size_t close = rest.find('"', 1);
        if (close == std::string_view::npos)
            return;
        name = rest.substr(1, close - 1);
    } else { // a bare one ends at ';' or white space
        name = takeWhile(rest, [](char c) { return c != ';' && static_cast<unsigned char>(c) > ' '; });
    }
    if (!name.empty())
        HTSACopy(anchor->suggested_filename, name);
}

void contentEncoding(HTMIMEStream &parser, std::string &value)
{
    // "identity" means no encoding, so the field stays empty and `uncompressedType` may still find
    // a compression by type and address.
    if (value.empty() || equalsNoCase(value, "identity"))
        return;
    value = asciiLower(value);
    HTSACopy(parser.anchor()->content_encoding, value);
    // An encoding that is no known compression is recorded only; the body then goes by its content
    // type.
    if (HTEncodingToCompressType(value) != cftNone)
        parser.compression = value;
}

void contentLanguage(HTMIMEStream &parser, std::string &value)
{
    if (!value.empty())
        HTSACopy(parser.anchor()->content_language, asciiLower(value));
}

void contentLength(HTMIMEStream &parser, std::string &value)
{
    std::string_view cursor = value;
    std::optional<int64_t> length = takeInteger(cursor);
    if (!length)
        return;
    // A negative length is stored as 0 and counts as not given, so `bodyEnd` does not take an
    // empty body for a complete one.
    parser.anchor()->content_length = std::max<int64_t>(*length, 0);
    parser.setLengthGiven(*length >= 0);
}

void contentType(HTMIMEStream &parser, std::string &value)
{
    if (value.empty())
        return;
    std::string type;
    // Blanks and quotes go out and the rest becomes lower case: Text/HTML; charset="UTF-8" turns
    // into text/html;charset=utf-8.
    for (char c : value)
        if (c != ' ' && c != '"')
            type += ZBToLower(c);
    // A server may not name one of the internal formats, which would nest parsers without bound.
    std::string_view bare = std::string_view(type).substr(0, type.find(';'));
    // Compared without the parameters, so that "www/mime;x=1" is caught too.
    if (bare.starts_with("www/") || bare == "*" || bare == "message/x-http-redirection")
        type = "application/octet-stream";
    parser.setContentType(type);
    HTSACopy(parser.anchor()->content_type_params, type);
}

void location(HTMIMEStream &parser, std::string &value)
{
    // The first Location line wins, and only in a parser made for redirections.
    if (parser.redirection() && !parser.locationTaken) {
        parser.location = value;
        parser.locationTaken = true;
    }
}

void pragma(HTMIMEStream &parser, std::string &value)
{
    if (value == "no-cache")
        parser.anchor()->no_cache = true;
}

void refresh(HTMIMEStream &parser, std::string &value) { parser.refresh = value; }

void safe(HTMIMEStream &parser, std::string &value)
{
    // Another value leaves the flag as it is; `makeParser` starts it as false.
    if (equalsNoCase(value, "YES") || equalsNoCase(value, "TRUE"))
        parser.anchor()->safe = true;
    else if (equalsNoCase(value, "NO") || equalsNoCase(value, "FALSE"))
        parser.anchor()->safe = false;
}

/// Header lines are kept apart by a line end, which no unfolded value holds: the cookie jar takes the first pair of
/// each line as a cookie.
void appendCookie(std::string &list, std::string_view value)
{
    if (!list.empty())
        list += '\n';
    list += value;
}

void setCookie(HTMIMEStream &parser, std::string &value) { appendCookie(parser.setCookie, value); }
void setCookie2(HTMIMEStream &parser, std::string &value) { appendCookie(parser.setCookie2, value); }

void transferEncoding(HTMIMEStream &parser, std::string &value)
{
    if (equalsNoCase(value, "chunked"))
        parser.setChunked();
}

// For names that are known but have no effect; the result is the same as for a name outside the
// table.
void ignored(HTMIMEStream &, std::string &) {}

// Makes one action for each anchor field from the pointer to that field, so plain text headers
// need no function of their own.
template <HeapString HTParentAnchor::*field> void stored(HTMIMEStream &parser, std::string &value)
{
    store(parser.anchor()->*field, value);
}

// Searched from the top, so the order is free as long as no name occurs twice. A name may have at
// most `longestName` characters, or `headerCharacter` would drop its line before the lookup.
constexpr HeaderRow headerRows[] = {
    {"Accept-Ranges", ignored},
    {"Age", ignored},
    {"Allow", ignored},
    {"Alternates", ignored},
    {"Cache-Control", cacheControl},
    {"Connection", ignored},
    {"Content-Base", stored<&HTParentAnchor::content_base>},
    {"Content-Disposition", contentDisposition},
    {"Content-Encoding", contentEncoding},
    {"Content-Features", ignored},
    {"Content-Language", contentLanguage},
    {"Content-Length", contentLength},
    {"Content-Location", stored<&HTParentAnchor::content_location>},
    {"Content-MD5", stored<&HTParentAnchor::content_md5>},
    {"Content-Range", ignored},
    {"Content-Transfer-Encoding", ignored},
    {"Content-Type", contentType},
    {"Cookie", ignored},
    {"Date", stored<&HTParentAnchor::date>},
    {"ETag", stored<&HTParentAnchor::etag>},
    {"Expires", stored<&HTParentAnchor::expires>},
    {"Keep-Alive", ignored},
    {"Last-Modified", stored<&HTParentAnchor::last_modified>},
    {"Link", ignored},
    {"Location", location},
    {"Pragma", pragma},
    {"Proxy-Authenticate", ignored},
    {"Public", ignored},
    {"Refresh", refresh},
    {"Retry-After", ignored},
    {"Safe", safe},
    {"Server", stored<&HTParentAnchor::server>},
    {"Set-Cookie", setCookie},
    {"Set-Cookie2", setCookie2},
    {"Title", ignored},
    {"Transfer-Encoding", transferEncoding},
    {"Upgrade", ignored},
    {"URI", ignored},
    {"Vary", ignored},
    {"Via", ignored},
    {"Warning", ignored},
    {"WWW-Authenticate", ignored},
};

const HeaderRow *findHeader(std::string_view name)
{
    for (const HeaderRow &row : headerRows)
        if (equalsNoCase(row.name, name))
            return &row;
    return nullptr;
}

// The end of the header part.

/// A type that names a compression, for an address with that compression's suffix: the type of the name within.
void uncompressedType(HTParentAnchor *anchor, HTFormat &type, std::string &compression)
{
    if (!anchor->content_encoding.empty())
        return;
    // Tells that the header lines gave no encoding, even if one is derived from the address below.
    anchor->no_content_encoding = true;
    CompressType kind = HTContentTypeToCompressType(type->name);
    if (kind == cftNone)
        return;
    std::string_view address = anchor->address();
    std::string_view suffix = HTCompressTypeSuffix(kind);
    if (!endsWithNoCase(address, suffix))
        return;
    // With a suffix of ".gz", "notes.txt.gz" is looked up as "notes.txt", so the page gets the
    // type of the text inside while the encoding records the compression.
    HTFormat inner = HTFile_formatOfName(address.substr(0, address.size() - suffix.size()));
    HTSACopy(anchor->content_encoding, HTCompressTypeEncoding(kind));
    compression = HTCompressTypeEncoding(kind);
    type = inner;
    HTSACopy(anchor->content_type_params, inner->name);
}

// Sets `no_cache` for a response that has already expired. Where the server gave its own Date,
// Expires is compared with that; equal times count as expired.
void checkExpiry(HTParentAnchor *anchor)
{
    if (anchor->no_cache || !anchor->expires)
        return;
    if (anchor->expires == "0")
        anchor->no_cache = true;
    else if (anchor->date)
        anchor->no_cache = ZBmktime(anchor->date, true) >= ZBmktime(anchor->expires, true);
    else
        anchor->no_cache = ZBmktime(anchor->expires, false) == 0;
}

void HTMIMEStream::pumpData()
{
    anchor_->counting_headers = false;
    HTFormat type = contentType_;
    // Comes before the charset step, which has to work on the type of the content within the
    // compression.
    uncompressedType(anchor_, type, compression);
    type = HTMIME_charsetFormat(type, anchor_);
    contentType_ = type;
    checkExpiry(anchor_);
    HTSACopy(anchor_->content_type, contentType_->name);
    if (!setCookie.empty() || !setCookie2.empty()) {
        // Done before the redirection is looked at, since that path returns early and its cookies
        // would be lost.
        ZBSetCookie(setCookie, setCookie2, anchor_->address());
        setCookie.clear();
        setCookie2.clear();
    }
    if (redirection_) {
        if (!locationTaken) {
            // Without a usable address there is nothing to follow for good; the body is then shown
            // like that of an ordinary response.
            outcome_.permanentRedirection = false;
            ZBShowAlert(_("Got redirection with no Location header."));
        } else if (location.empty()) {
            outcome_.permanentRedirection = false;
            ZBShowAlert(_("Got redirection with a bad Location header."));
        } else {
            HTSACopy(outcome_.redirectionLocation, location);
            // With an address the body is dropped, except for the debug format without a sink,
            // which goes on to build a chain of its own.
            if (!(targetFormat_ == WWW_DEBUG() && !sink_)) {
                dropBody();
                anchor_->headers.push_back('\0');
                return;
            }
        }
    }
    startBody();
}

// Chooses where the body goes: the chain for its type, else the bare sink, else nowhere. It must
// run after `pumpData` has settled the type and the compression.
void HTMIMEStream::startBody()
{
    if (!debug_) {
        HTFormat stackType = contentType_;
        if (!compression.empty()) {
            stackType = WWW_COMPRESSED();
            compression.clear();
        }
        target_ = StreamStack(stackType, targetFormat_, sink_, anchor_, outcome_);
    }
    // `StreamStack` leaves the sink with us when it finds no chain, and the body then goes into it
    // unconverted. After a success the sink has been taken over and this is skipped.
    if (!target_ && sink_)
        target_ = std::move(sink_);
    if (!target_) {
        dropBody();
        anchor_->headers.push_back('\0');
        return;
    }
    state_ = chunked_ ? State::ChunkSize : State::Transparent;
    anchor_->headers.push_back('\0');
    // A Refresh line heads a rendered page only; the address is escaped, and seconds that are not given are left out.
    if (refresh && !HTMIME_isCompressed(anchor_) && contentType_->name == "text/html" &&
        targetFormat_ == WWW_PRESENT()) {
        std::string seconds, address;
        ZBParseRefreshURL(*refresh, seconds, address);
        // The address may come in single quotes: 'next.html' becomes next.html.
        if (address.size() >= 2 && address.front() == '\'' && address.back() == '\'')
            address = address.substr(1, address.size() - 2);
        // Written before the first body byte, so the line stands at the top of the page.
        if (!address.empty())
            target_->put_string(HTMIME_refreshLine(seconds, address));
    }
}

// Clears what an earlier load left in the anchor, then makes the parser. Without this, a header
// missing from the new response would keep its old value.
HTStreamPtr makeParser(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink,
                       bool redirection)
{
    // The sink has not been moved yet, so the caller keeps it, as `HTConverter` demands.
    if (!anchor)
        return nullptr;
    anchor->safe = false;
    anchor->cache_control.reset();
    anchor->suggested_filename.reset();
    anchor->charset.reset();
    anchor->no_cache = false;
    anchor->no_content_encoding = false;
    anchor->headers = HTChunk();
    for (HeapString *field :
         {&anchor->content_type_params, &anchor->content_language, &anchor->content_encoding, &anchor->content_base,
          &anchor->content_disposition, &anchor->content_location, &anchor->content_md5, &anchor->date,
          &anchor->expires, &anchor->last_modified, &anchor->etag, &anchor->server})
        field->reset();
    // Must be on before the first byte arrives; `pumpData` or `refuse` turns it off.
    anchor->counting_headers = true;
    anchor->header_length = 0;
    anchor->content_length = 0;
    HTAnchor_setUCInfoStage(anchor, setting::character_set, UC_STAGE_STRUCTURED, 1);
    HTAnchor_setUCInfoStage(anchor, setting::character_set, UC_STAGE_TEXT, 1);
    // The output format of the record becomes the target that `startBody` asks `StreamStack` for.
    return std::make_unique<HTMIMEStream>(record.rep_out, anchor, outcome, std::move(sink), redirection);
}

} // namespace

HTStreamPtr HTMIMEConvert(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink)
{
    return makeParser(record, anchor, outcome, sink, false);
}

HTStreamPtr HTMIMEConvertNet(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                             HTStreamPtr &sink)
{
    return makeParser(record, anchor, outcome, sink, false);
}

HTStreamPtr HTMIMERedirectConvert(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                                  HTStreamPtr &sink)
{
    // With the flag set, Location is taken and `pumpData` reports the address through the outcome.
    return makeParser(record, anchor, outcome, sink, true);
}

// For "5" and "a.html" the line reads "Refresh: 5 seconds " and then the address, linked to
// itself, with a line break after it.
std::string HTMIME_refreshLine(std::string_view seconds, std::string_view address)
{
    PageWriter line;
    line.text(_("Refresh: "));
    if (!seconds.empty())
        line.text(HTSprintf(_("%s seconds "), seconds));
    line.link(address, address).markup("<br>");
    return line.take();
}

const char *HTMIME_tooManyHeaderLines() { return _("The server sent too many header lines; the response is refused."); }

void HTMIME_unquote(std::string &text)
{
    // Needs two characters, so that a lone quote is not taken for both ends of a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
}

bool HTMIME_isCompressed(const HTParentAnchor *anchor)
{
    // Goes by the encoding recorded in the anchor, which may also come from `uncompressedType`; a
    // null anchor counts as not compressed.
    return anchor && HTEncodingToCompressType(anchor->content_encoding) != cftNone;
}
