// Form submission: the entries of a form are collected, the charset to send them in is chosen, and one encoder for
// each encoding writes the query or the body. Nothing is fetched here: the request goes back to the main loop.
#include "application/document/GridText.h"
#include "application/document/Host.h"
#include "application/system/Host.h"
#include "application/terminal/Messages.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/JapaneseCodes.h"
#include "charsets/UCRegistry.h"
#include "charsets/ZBCharUtils.h"
#include "library/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/streams/HTFileTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

enum class Encoding { Url, Plain, Multipart };

struct EncodingRow {
    const char *prefix;
    Encoding encoding;
    const char *separator; ///< between items; multipart builds its own from the boundary
    const char *content_type;
};

constexpr EncodingRow default_encoding = {"", Encoding::Url, "&", "application/x-www-form-urlencoded"};
constexpr EncodingRow encodings[] = {
    {"text/plain", Encoding::Plain, "\n", "text/plain"},
    {"application/sgml-form-urlencoded", Encoding::Url, ";", "application/sgml-form-urlencoded"},
    {"multipart/form-data", Encoding::Multipart, "", "multipart/form-data"},
};

/// A GET form goes in the address, which only the URL encodings can carry.
const EncodingRow &encodingOf(std::string_view enctype, int method)
{
    for (const EncodingRow &row : encodings)
        if (startsWithNoCase(enctype, row.prefix))
            return method == URL_GET_METHOD && row.encoding != Encoding::Url ? default_encoding : row;
    return default_encoding;
}

/// One name=value item, or one more line of a text area.
struct SubmitEntry {
    int type = 0;
    bool first = true;
    std::string name;
    std::string value;
    HTByteString data; ///< the value, or a file's contents, possibly in base64
    int quote = QUOTE_SPECIAL;
    std::string part_type; ///< multipart: the part's Content-Type line, "" for none
    bool secret = false;   ///< a password, kept out of traces
};

constexpr const char *masked = "********";

/// What the submission knows of its target charset.
struct Target {
    int handle = -1;
    std::optional<std::string> name;
    bool accept_given = false;
    bool warned = false;

    void warn()
    {
        if (warned)
            return;
        warned = true;
        ZBShowUserMsgFmt(_("Warning: Cannot transcode form data to charset %s!"), name ? *name : "UNKNOWN");
        ZBSleepAlert();
    }
};

bool lacksEightBitDisplay(int handle)
{
    const UCCharsetInfo &info = UCInfo(handle);
    return info.kind != UCK_ISO_8BIT && !(info.ranges_b & 0x80);
}

/// Narrows the target so that text in charset `cs` with the character flags `flags` can be sent in it.
void fitTarget(Target &target, int flags, int cs)
{
    if (target.handle < 0 || flags == 0)
        return;
    if (!(flags & 1) && !lacksEightBitDisplay(target.handle))
        return;
    if (UCCharsetPassesUnchanged(cs, target.handle) || UCCanConvertCharset(cs, target.handle))
        return;
    if (cs >= 0 && UCCanConvertCharset(target.handle, cs)) {
        target.handle = cs;
        target.name.reset();
    } else {
        target.handle = -1;
    }
}

std::string_view valueOf(const FormField &field)
{
    return field.cp_submit_value ? field.cp_submit_value.view() : field.value.view();
}

/// The fields of form `number` in anchor order, up to the first field of a later form.
std::vector<FormField *> fieldsOfForm(HText *text, int number)
{
    std::vector<FormField *> fields;
    for (TextAnchor *a = text->first_anchor; a; a = a->next) {
        FormField *field = a->link_type == INPUT_ANCHOR ? a->field() : nullptr;
        if (!field)
            continue;
        if (field->number > number)
            break;
        if (field->number == number && !field->disabled)
            fields.push_back(field);
    }
    return fields;
}

void chooseTarget(Target &target, const FormField *button, FormRecord *form, const HText *text)
{
    auto usable = [](const HeapString &list) { return !list.empty() && !equalsNoCase(list, "UNKNOWN"); };
    if (form) {
        const HeapString &list = usable(button->accept_cp) ? button->accept_cp : form->accept_cp;
        if (usable(list)) {
            target.accept_given = true;
            int handle = HText_chooseAcceptCharset(form->chosen_charset, setting::character_set, list);
            if (handle >= 0) {
                target.handle = handle;
                target.name = std::string(form->chosen_charset.view());
                return;
            }
        }
    }
    const HTParentAnchor *info = text->node_anchor;
    if (!info || !info->charset) {
        target.handle = UCZBhndl_for_unspec();
    } else if (info->charset.empty()) {
        target.handle = UCZBhndl_for_unspec();
    } else if (int handle = UCGetZBhndl_byMIME(info->charset); handle >= 0) {
        target.handle = handle;
        target.name = std::string(info->charset.view());
    } else {
        target.handle = UCZBhndl_for_unspec();
        target.name = UCMIMEName(UCZBhndl_for_unspec());
    }
}

/// Whether a field goes into the submission.
bool isTaken(const FormField &field, std::optional<std::string_view> link_name,
             std::optional<std::string_view> link_value)
{
    std::string_view name = field.name.view();
    switch (field.type) {
    case F_TEXT_TYPE:
    case F_PASSWORD_TYPE:
    case F_OPTION_LIST_TYPE:
    case F_HIDDEN_TYPE:
    case F_TEXTAREA_TYPE:
    case F_FILE_TYPE: return !name.empty();
    case F_CHECKBOX_TYPE:
    case F_RADIO_TYPE: return !name.empty() && field.num_value != 0;
    case F_SUBMIT_TYPE:
    case F_TEXT_SUBMIT_TYPE:
    case F_IMAGE_SUBMIT_TYPE: {
        const char *why = nullptr;
        if (name.empty())
            why = "no field name";
        else if (!link_name || name != *link_name)
            why = "not current link";
        if (why) {
            ZB_TRACE("skipping submit field with ");
            ZB_TRACE("name \"%s\" for link_name \"%s\", %s.\n", name, link_name.value_or(""), why);
            return false;
        }
        std::string_view value = field.value.view();
        if (field.type == F_TEXT_SUBMIT_TYPE || (!value.empty() && link_value && value == *link_value))
            return true;
        ZB_TRACE("skipping submit field with ");
        ZB_TRACE("name \"%s\" for link_name \"%s\", %s!\n", name, link_name.value_or(""), "values are different");
        return false;
    }
    case F_RESET_TYPE: ZB_TRACE("reset\n"); return false;
    default: ZB_TRACE("What type is %d?\n", field.type); return false;
    }
}

std::string partTypeFor(int cs, const Target &target)
{
    std::string line = "\r\nContent-Type: text/plain";
    std::string_view name = cs == target.handle && target.name ? std::string_view(*target.name) : UCMIMEName(cs);
    if (!name.empty() && !equalsNoCase(name, "iso-8859-1"))
        line += HTSprintf("; charset=%s", name);
    return line;
}

/// The value in the target charset; on failure the value as it is, with the warning.
void translateValue(SubmitEntry &entry, const FormField &field, Target &target)
{
    std::string value(field.type == F_FILE_TYPE ? field.value.view() : valueOf(field));
    int cs = target.handle;
    if (HText_valueCharFlags(value) != 0) {
        std::string copy = value;
        bool ok;
        std::string name = target.name.value_or("");
        if (ZBCJKKind() == JAPANESE && equalsNoCase(name, "euc-jp")) {
            copy = HTStrToEUC(copy);
            ok = true;
        } else if (ZBCJKKind() == JAPANESE && equalsNoCase(name, "shift_jis")) {
            copy = HTStrToSJIS(copy);
            ok = true;
        } else {
            ok = ZBUCTranslateBack(copy, field.value_cs, target.handle, true);
        }
        ZB_TRACE("field \"%s\" %d %s -> %d %s %s\n", field.name, field.value_cs, UCMIMEName(field.value_cs),
                 target.handle, name, ok ? "OK" : "FAILED");
        if (ok) {
            value = copy;
        } else {
            cs = field.value_cs;
            target.warn();
        }
        if (!ok && field.value_cs < 0) {
            entry.part_type = "\r\nContent-Type: text/plain; charset=UNKNOWN-8BIT";
            entry.value = value;
            return;
        }
    } else {
        ZB_TRACE("field \"%s\" %d %s OK\n", field.name, target.handle, target.name.value_or(""));
    }
    entry.part_type = partTypeFor(cs, target);
    entry.value = value;
}

void translateName(SubmitEntry &entry, const FormField &field, Target &target, bool multipart)
{
    std::string name(field.name.view());
    if (HText_valueCharFlags(name) != 0) {
        std::string copy = name;
        bool ok = ZBUCTranslateBack(copy, field.name_cs, target.handle, true);
        ZB_TRACE("name \"%s\" %d %s -> %d %s %s\n", field.name, field.name_cs, UCMIMEName(field.name_cs), target.handle,
                 target.name.value_or(""), ok ? "OK" : "FAILED");
        if (ok) {
            name = copy;
        } else {
            target.warn();
            if (multipart)
                entry.part_type.clear();
        }
    } else {
        ZB_TRACE("name \"%s\" %d %s OK\n", field.name, target.handle, target.name.value_or(""));
    }
    if (multipart)
        HTMake822Word(name, false);
    entry.name = name;
}

/// The longest run of bytes between line ends.
size_t longestLine(std::string_view data)
{
    size_t longest = 0, run = 0;
    for (char c : data) {
        run = c == '\r' || c == '\n' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

bool hasNonprintable(std::string_view data)
{
    bool found = false;
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned char c = byteOf(data[i]);
        if (c >= 0x80 || (c < 32 && c != '\n' && c != '\t')) {
            ZB_TRACE("nonprintable %d:%#x\n", static_cast<int>(i), c);
            found = true;
        }
    }
    return found;
}

/// "ZORBEL", lengthened until no entry's data holds it.
std::string boundaryFor(const std::vector<SubmitEntry> &entries)
{
    std::string boundary = "ZORBEL";
    for (const SubmitEntry &entry : entries) {
        std::string_view data = entry.data;
        size_t at = 0;
        while ((at = data.find(boundary, at)) != std::string_view::npos) {
            size_t after = at + boundary.size();
            boundary += after < data.size() && isAsciiDigit(data[after]) ? 'a' : '0';
            at = at + 1;
        }
    }
    return boundary;
}

std::string fileType(std::string_view name)
{
    HTFormat format = HTFile_formatOfName(name);
    return format ? format->name : "text/plain";
}

/// Writes the entries in one encoding.
class QueryWriter {
public:
    QueryWriter(const EncodingRow &row, std::string boundary) : row_(row), boundary_(std::move(boundary)) {}

    void write(const SubmitEntry &entry)
    {
        ZB_TRACE("processing [%d:%d] name=%s(first:%d, value=%s, data=%p)\n", index_, count_, entry.name,
                 entry.first ? 1 : 0, entry.secret ? masked : entry.value.c_str(),
                 static_cast<const void *>(entry.data.data()));
        ++index_;
        if (entry.first) {
            pending_.clear();
            if (count_ > 0)
                out_ += multipart() ? HTSprintf("\r\n--%s\r\n", boundary_) : std::string(row_.separator);
            else if (multipart())
                out_ += HTSprintf("--%s\r\n", boundary_);
            ++count_;
        }
        switch (entry.type) {
        case F_IMAGE_SUBMIT_TYPE: writeImage(entry); break;
        case F_TEXTAREA_TYPE: writeTextarea(entry); break;
        case F_FILE_TYPE: writeFile(entry); break;
        default: writeField(entry);
        }
    }

    std::string finish()
    {
        if (multipart() && count_ > 0)
            out_ += HTSprintf("\r\n--%s--\r\n", boundary_);
        return std::move(out_);
    }

private:
    bool multipart() const { return row_.encoding == Encoding::Multipart; }
    bool plain() const { return row_.encoding == Encoding::Plain; }
    const char *equals() const { return multipart() ? "" : "="; }
    std::string name(const SubmitEntry &entry) const
    {
        return HText_encodeName(entry.name, entry.quote, std::string_view(entry.part_type));
    }

    void writeField(const SubmitEntry &entry)
    {
        std::string value = HText_encodeValue(entry.data, entry.quote);
        out_ += name(entry);
        out_ += equals();
        if (plain())
            out_ += '\n';
        out_ += value;
        if (plain() && !value.empty())
            out_ += '\n';
    }

    void writeImage(const SubmitEntry &entry)
    {
        std::string n = name(entry);
        if (multipart()) {
            std::string cut = n.substr(0, n.find('=') + 1);
            out_ += HTSprintf("%s\"%s.x\"\r\n\r\n0\r\n--%s\r\n%s\"%s.y\"\r\n\r\n0", cut, entry.name, boundary_, cut,
                              entry.name);
        } else {
            out_ += HTSprintf("%s.x=0%s%s.y=0", n, row_.separator, n);
            if (plain() && !n.empty())
                out_ += '\n';
        }
    }

    void writeTextarea(const SubmitEntry &entry)
    {
        std::string value = HText_encodeValue(entry.data, entry.quote);
        const char *line_break = multipart() ? "\r\n" : plain() ? "\n" : "%0d%0a";
        if (entry.first) {
            if (plain()) {
                writeField(entry);
                return;
            }
            out_ += name(entry);
            out_ += equals();
            out_ += value;
            pending_ = line_break;
            return;
        }
        // Breaks wait for the next line with text, so that a value gains no trailing line ends (plain text ends
        // each line that has text).
        if (!value.empty()) {
            out_ += pending_;
            out_ += value;
            if (plain()) {
                out_ += line_break;
                pending_.clear();
            } else {
                pending_ = line_break;
            }
        } else {
            pending_ += line_break;
        }
    }

    void writeFile(const SubmitEntry &entry)
    {
        if (plain()) {
            out_ += HTSprintf("%s=\n", entry.name);
            out_ += entry.data;
            out_ += '\n';
        } else if (!multipart()) {
            out_ += HTEscapePlus(entry.name, URL_SAFE_WORD);
            out_ += '=';
            out_ += HTEscapePlus(entry.data, URL_SAFE_WORD);
        } else {
            // The file's own name: the directories it lies in are the user's business.
            std::string filename(ZBLastPathPart(entry.value));
            HTMake822Word(filename, false);
            out_ += HTSprintf("Content-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\nContent-Type: %s",
                              entry.name, filename, fileType(entry.value));
            if (entry.quote == QUOTE_BASE64)
                out_ += "\r\nContent-Transfer-Encoding: base64";
            out_ += "\r\n\r\n";
            out_ += entry.data;
        }
    }

    const EncodingRow &row_;
    std::string boundary_;
    std::string out_;
    std::string pending_;
    int count_ = 0;
    int index_ = 0;
};

/// The entry of one taken field; none when a file to upload cannot be read.
std::optional<SubmitEntry> entryFor(const FormField &field, Target &target, const EncodingRow &row, int method)
{
    SubmitEntry entry;
    entry.type = field.type;
    entry.secret = field.type == F_PASSWORD_TYPE;
    entry.quote = row.encoding == Encoding::Plain       ? QUOTE_NONE
                  : row.encoding == Encoding::Multipart ? QUOTE_MULTI
                                                        : QUOTE_SPECIAL;
    translateValue(entry, field, target);
    translateName(entry, field, target, row.encoding == Encoding::Multipart);
    if (field.type == F_FILE_TYPE) {
        if (!HText_readUploadFile(entry.value, entry.data))
            return std::nullopt;
    } else
        entry.data = entry.value;
    if (entry.quote == QUOTE_MULTI && !entry.data.empty() && method == URL_MAIL_METHOD && hasNonprintable(entry.data) &&
        longestLine(entry.data) > 72) {
        ZB_TRACE("will encode as base64\n");
        entry.data = convert_to_base64(entry.data);
        entry.quote = QUOTE_BASE64;
    }
    return entry;
}

/// The entries of the taken fields; none when one of them cannot be made, and then nothing is to be sent.
std::optional<std::vector<SubmitEntry>> collectEntries(const std::vector<FormField *> &fields, Target &target,
                                                       const EncodingRow &row, int method,
                                                       std::optional<std::string_view> link_name,
                                                       std::optional<std::string_view> link_value)
{
    std::vector<SubmitEntry> entries;
    int textarea = 0; // the element of the previous text-area line taken
    for (const FormField *field : fields) {
        if (!isTaken(*field, link_name, link_value))
            continue;
        std::optional<SubmitEntry> made = entryFor(*field, target, row, method);
        if (!made)
            return std::nullopt;
        SubmitEntry &entry = *made;
        if (field->type == F_TEXTAREA_TYPE) {
            entry.first = field->textarea_id != textarea || textarea == 0;
            textarea = field->textarea_id;
        } else {
            textarea = 0;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool holdsSecret(const std::vector<SubmitEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const SubmitEntry &e) { return e.secret; });
}

std::string contentTypeFor(const EncodingRow &row, const Target &target, int form_flags, const HText *text)
{
    std::string type = row.content_type;
    if (row.encoding == Encoding::Multipart || !(target.accept_given || form_flags != 0) || !target.name)
        return type;
    const HTParentAnchor *info = text->node_anchor;
    bool declared = info && !info->charset.empty();
    if (declared && equalsNoCase(info->charset, "iso-8859-1") && equalsNoCase(*target.name, "iso-8859-1"))
        return type;
    if (!declared && target.handle == UCZBhndl_for_unspec())
        return type;
    return type + HTSprintf("; charset=%s", *target.name);
}

} // namespace

int HText_valueCharFlags(std::string_view text)
{
    int flags = 0;
    for (char ch : text) {
        unsigned char c = byteOf(ch);
        if (c >= 0x80)
            flags |= 1;
        else if (c == LY_NBSP || c == LY_WIDE_SPACE || c == LY_SOFT_HYPHEN_CHAR)
            flags |= 2;
        if (flags == 3)
            break;
    }
    return flags;
}

std::string convert_to_base64(std::string_view bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 57 + 2);
    int column = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = byteOf(bytes[i]) << 16;
        size_t have = std::min<size_t>(3, bytes.size() - i);
        if (have > 1)
            n |= byteOf(bytes[i + 1]) << 8;
        if (have > 2)
            n |= byteOf(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += have > 1 ? alphabet[(n >> 6) & 63] : '=';
        out += have > 2 ? alphabet[n & 63] : '=';
        column += 4;
        if (column == 76) {
            out += '\n';
            column = 0;
        }
    }
    if (column > 0)
        out += '\n';
    return out;
}

std::string HText_encodeValue(std::string_view value, int quote)
{
    switch (quote) {
    case QUOTE_NONE:
    case QUOTE_MULTI: return std::string(value);
    case QUOTE_BASE64: return convert_to_base64(value);
    case QUOTE_SPECIAL: return HTEscapePlus(value, URL_SAFE_WORD);
    default: return {};
    }
}

std::string HText_encodeName(std::string_view name, int quote, std::optional<std::string_view> format)
{
    switch (quote) {
    case QUOTE_NONE: return std::string(name);
    case QUOTE_SPECIAL: return HTEscapePlus(name, URL_SAFE_WORD);
    case QUOTE_MULTI:
    case QUOTE_BASE64: {
        std::string out = HTSprintf("Content-Disposition: form-data; name=\"%s\"", name);
        if (format)
            out += *format;
        if (quote == QUOTE_BASE64)
            out += "\r\nContent-Transfer-Encoding: base64";
        out += "\r\n\r\n";
        return out;
    }
    default: return {};
    }
}

int HText_chooseAcceptCharset(HeapString &chosen, int display, std::string_view list)
{
    double best_weight = -1.0;
    std::optional<std::string> best;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] == '"')
            quoted = !quoted;
        if (i < list.size() && (list[i] != ',' || quoted))
            continue;
        std::string_view item = HTTrimWhitespace(list.substr(start, i - start));
        start = i + 1;
        if (item.empty())
            continue;
        size_t semicolon = item.find(';');
        std::string name(HTTrimWhitespace(item.substr(0, semicolon)));
        if (name == "*")
            name = "utf-8";
        double weight = 1.0;
        int handle = UCGetZBhndl_byMIME(name);
        if (!UCCanConvertCharset(display, handle)) {
            weight = 0.0;
        } else {
            std::string_view params = semicolon == std::string_view::npos ? "" : item.substr(semicolon + 1);
            while (!params.empty()) {
                size_t end = params.find(';');
                std::string_view param = HTTrimWhitespace(params.substr(0, end));
                params = end == std::string_view::npos ? "" : params.substr(end + 1);
                if (param.size() > 1 && (param[0] == 'q' || param[0] == 'Q') &&
                    HTTrimWhitespace(param.substr(1)).starts_with('=')) {
                    std::string number(HTTrimWhitespace(HTTrimWhitespace(param.substr(1)).substr(1)));
                    weight = std::strtod(number.c_str(), nullptr);
                }
            }
        }
        if (weight > best_weight) {
            best_weight = weight;
            best = name;
        }
    }
    if (!best)
        return -1;
    HTSACopy(chosen, *best);
    return best_weight > 0 ? UCGetZBhndl_byMIME(*best) : -1;
}

bool HText_readUploadFile(std::string_view name, HTByteString &data)
{
    if (name.empty())
        return true;
    if (restriction::file_url) {
        ZBShowAlert(_("Access to local files denied."));
        return false;
    }
    ZB_TRACE("Ok, about to convert \"%s\" to mime/thingy\n", name);
    File file(name, "rb");
    if (!file) {
        ZBShowAlert(_("Can't open file for uploading"));
        return false;
    }
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        data.append(buffer, n);
    // A file that opens but cannot be read (a directory, say) is no more sent than one that does not open.
    if (std::ferror(file.get())) {
        ZBShowAlert(_("Can't open file for uploading"));
        return false;
    }
    return true;
}

bool HText_SubmitForm(FormField *button, HTFormRequest &request, std::optional<std::string_view> link_name,
                      std::optional<std::string_view> link_value)
{
    ZB_TRACE("SubmitForm\n  link_name=%s\n  link_value=%s\n", link_name.value_or("(null)"),
             button && button->type == F_PASSWORD_TYPE ? std::string_view(masked) : link_value.value_or("(null)"));
    HText *text = ZBCurrentText();
    if (!text || !button)
        return false;

    FormRecord *form = HText_formByNumber(button->number);
    if (!form)
        ZB_TRACE("SubmitForm: form %d not in HTMainText's list!\n", button->number);
    else if (form->number != button->number) {
        ZB_TRACE("SubmitForm: failed sanity check, %d!=%d !\n", form->number, button->number);
        form = nullptr;
    }
    if (button->submit_action.empty()) {
        ZB_TRACE("SubmitForm: no action given\n");
        return false;
    }
    int method = button->submit_method;
    std::string_view action = button->submit_action.view();
    if (method == URL_MAIL_METHOD && !startsWithNoCase(action, "mailto:")) {
        ZBShowAlert(_("Malformed mailto form submission!  Cancelled!"));
        return false;
    }
    const EncodingRow &row = encodingOf(button->submit_enctype.view(), method);
    bool multipart = row.encoding == Encoding::Multipart;

    Target target;
    chooseTarget(target, button, form, text);
    std::vector<FormField *> fields = fieldsOfForm(text, button->number);
    int form_flags = 0;
    for (const FormField *field : fields) {
        std::string_view value = valueOf(*field);
        int value_flags = HText_valueCharFlags(value);
        fitTarget(target, value_flags, field->value_cs);
        int name_flags = HText_valueCharFlags(field->name.view());
        fitTarget(target, name_flags, field->name_cs);
        form_flags |= value_flags | name_flags;
    }
    if (!target.name) {
        if (target.handle < 0) {
            target.handle = UCZBhndl_for_unspec();
            target.name = "us-ascii";
        } else {
            target.name = form_flags != 0 ? std::string(UCMIMEName(target.handle)) : "us-ascii";
        }
    } else if (target.handle < 0) {
        target.handle = UCZBhndl_for_unspec();
    }

    std::string content_type;
    std::string query;
    if (method == URL_POST_METHOD || method == URL_MAIL_METHOD || multipart)
        content_type = contentTypeFor(row, target, form_flags, text);
    else {
        std::string_view address = action.substr(0, action.find('#'));
        query = std::string(address.substr(0, address.find('?'))) + "?";
    }

    std::optional<std::vector<SubmitEntry>> collected =
        collectEntries(fields, target, row, method, link_name, link_value);
    if (!collected)
        return false; // the alert said why; the form stays as it was filled in
    std::vector<SubmitEntry> &entries = *collected;
    std::string boundary;
    if (multipart && !entries.empty()) {
        boundary = boundaryFor(entries);
        content_type += HTSprintf("; boundary=%s", boundary);
    }
    QueryWriter writer(row, boundary);
    for (const SubmitEntry &entry : entries)
        writer.write(entry);
    query += writer.finish();
    bool secret = holdsSecret(entries);
    ZB_TRACE("Query %d{%s}\n", static_cast<int>(query.size()), secret ? std::string_view(masked) : query);

    if (method == URL_MAIL_METHOD) {
        ZBShowUserMsgFmt(_("Submitting %s"), action);
        std::string_view subject = !button->submit_title.empty() ? button->submit_title.view()
                                   : text->node_anchor           ? HTAnchor_title(text->node_anchor)
                                                                 : std::string_view();
        mail_form_submission(action.substr(7), subject, query, content_type);
        return false;
    }
    ZBShowStatus(_("Submitting form..."), ZBStatusKind::Always);
    if (query.size() > 5 && startsWithNoCase(query, "file:"))
        query.resize(std::min(query.size(), query.find('?')));
    if (method == URL_POST_METHOD || multipart) {
        request.address = std::string(action);
        request.post_data = std::move(query);
        request.post_content_type = content_type;
        ZB_TRACE("GridText - post_data set:\n%s\n", secret ? std::string_view(masked) : *request.post_data);
    } else {
        request.address = std::move(query);
        request.post_data.reset();
        request.post_content_type.clear();
    }
    return true;
}
