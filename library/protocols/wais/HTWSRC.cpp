// The parser of WAIS source descriptions and the page it writes.
#include "library/protocols/wais/HTWSRC.h"

#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/markup/HTMLElements.h"
#include "library/protocols/PageEvents.h"
#include "library/streams/HTStream.h"

#include <memory>

namespace {

/// Values longer than this are cut.
constexpr size_t valueLimit = 10000;

// A name's position is its HTWSRCField value, so both lists must keep the same order and length:
// "ip-name" stands at 2, which is `WSRC_ip_name`.
constexpr const char *fieldNames[] = {
    "version",
    "ip-address",
    "ip-name",
    "tcp-port",
    "database-name",
    "cost",
    "cost-unit",
    "free",
    "maintainer",
    "description",
    "keyword-list",
    "source",
    "window-geometry",
    "configuration",
    "script",
    "update-time",
    "contact-at",
    "last-contacted",
    "confidence",
    "num-docs-to-request",
    "font",
    "font-size",
};

HTWSRCField fieldNamed(std::string_view name)
{
    for (int i = 0; i < WSRC_unknown; ++i) {
        if (name == fieldNames[i])
            return static_cast<HTWSRCField>(i);
    }
    // An unknown name does not stop the parse: `WSRC_unknown` has its own slot in the reader's
    // array, so the value that follows is still read and stored.
    ZB_TRACE("HTWSRC: Unknown field `%s' in source file\n", std::string(name).c_str());
    return WSRC_unknown;
}

// The cast makes bytes from 0x80 up count as word characters where plain char is signed; spaces,
// line ends and other control bytes separate words.
bool isWordCharacter(char c) { return static_cast<unsigned char>(c) > ' '; }

} // namespace

// Ends a value. A repeated field overwrites its earlier value, and state 1 then waits for the next
// ':' or the closing ')'.
void HTWSRCReader::store()
{
    values_[field_] = value_;
    value_.clear();
    state_ = 1;
}

// The states are 0 before the opening '(', 1 between fields, 2 in a name, 3 before a value, 4 in a
// bare value, 5 in a parenthesised one, 6 in a quoted one, 7 after a backslash and 8 at the end.
// For `(:tcp-port "210")` they run 1, 2, then 3 at the space, 6 at the quote, 1 again once "210"
// is stored, and 8.
void HTWSRCReader::put(char c)
{
    // Bytes past the limit are dropped without a change of state, so the end of an overlong value
    // is still recognised.
    auto add = [this](char ch) {
        if (value_.size() < valueLimit)
            value_.push_back(ch);
    };
    switch (state_) {
    case 0:
        if (c == '(')
            state_ = 1;
        break;
    case 1:
        if (c == ')') {
            state_ = 8;
        } else if (c == ':') {
            name_.clear();
            state_ = 2;
        }
        break;
    case 2:
        if (isWordCharacter(c)) {
            name_.push_back(c);
        } else {
            field_ = fieldNamed(name_);
            state_ = 3;
        }
        break;
    case 3:
        if (c == ')') {
            state_ = 8;
        } else if (isWordCharacter(c)) {
            value_.clear();
            if (c == '"') {
                state_ = 6;
            } else {
                add(c);
                state_ = c == '(' ? 5 : 4;
            }
        }
        break;
    case 4:
        if (isWordCharacter(c))
            add(c);
        else
            store();
        break;
    case 5:
        if (c == ')')
            store();
        else
            add(c);
        break;
    case 6:
        if (c == '"')
            store();
        else if (c == '\\')
            state_ = 7;
        else
            add(c);
        break;
    case 7:
        // The escaped byte is taken as it is, so `\"` adds a quote instead of ending the value.
        add(c);
        state_ = 6;
        break;
    default: break;
    }
}

namespace {

// Collects the fields first and writes the page only when the stream ends, since they may come in
// any order. It holds a reference to the outcome, which must outlive it.
class WSRCParser final : public HTStream {
public:
    WSRCParser(HTParentAnchor *anchor, LoadOutcome &outcome, HTFormat format_out, HTStreamPtr sink)
        : anchor_(anchor), outcome_(outcome), format_out_(format_out), sink_(std::move(sink))
    {
    }
    std::string_view className() const override { return "WSRCParser"; }
    void put_character(char c) override { reader_.put(c); }
    void put_block(std::string_view bytes) override
    {
        for (char c : bytes)
            reader_.put(c);
    }
    void free() override { writePage(); }
    // An aborted load still gives a page, made from the fields stored so far.
    void abort(int) override { writePage(); }

private:
    void writePage();
    void definition(PageEvents &page, const char *term, const std::string &value);

    HTParentAnchor *anchor_;
    LoadOutcome &outcome_;
    HTFormat format_out_;
    HTStreamPtr sink_;
    HTWSRCReader reader_;
    bool written_ = false;
};

void WSRCParser::definition(PageEvents &page, const char *term, const std::string &value)
{
    page.start(HTML_DT);
    page.text(_(term));
    page.end(HTML_DT);
    page.start(HTML_DD);
    page.text(value);
    page.endLine(HTML_DD);
}

void WSRCParser::writePage()
{
    if (written_)
        return;
    // `sink_` is given away just below, so a second call, such as a free after an abort, must stop
    // at this flag.
    written_ = true;
    PageEvents page(anchor_, outcome_, format_out_, std::move(sink_));
    const auto &database = reader_.value(WSRC_database_name);
    const auto &ipName = reader_.value(WSRC_ip_name);
    const auto &port = reader_.value(WSRC_tcp_port);
    if (database) {
        std::string name = *database;
        // The length test keeps a name that is only ".src" from becoming empty; "weather.src"
        // becomes "weather".
        if (name.size() > 4 && endsWithNoCase(name, ".src"))
            name.resize(name.size() - 4);
        page.start(HTML_HEAD);
        page.line(HTML_TITLE, name + _(" WAIS source file"));
        page.endLine(HTML_HEAD);
        page.line(HTML_H1, name + _(" description"));
    }
    page.start(HTML_DL);
    page.start(HTML_DT);
    page.text(_("Access links"));
    page.end(HTML_DT);
    page.start(HTML_DD);
    if (ipName && database) {
        // The link takes the full database name, escaped, not the shortened one of the title. Host
        // "h", port "210" and database "a.src" give "h:210/a.src" after the scheme; without a port
        // the colon goes too.
        std::string href = HTSprintf("%s//%s%s%s/%s", "wais:", *ipName, port ? ":" : "", port ? *port : "",
                                     HTEscape(*database, URL_SAFE_PATH));
        page.link(href, _("Direct access"));
        page.text(_(" (or via proxy server, if defined)"));
    } else {
        for (auto [label, value] : {std::pair{"ip-name", &ipName}, std::pair{"database-name", &database}}) {
            page.text(label);
            if (*value)
                page.text(": " + **value + "; ");
            else
                page.text(_(" NOT GIVEN in source file; "));
        }
    }
    page.endLine(HTML_DD);
    if (const auto &maintainer = reader_.value(WSRC_maintainer))
        definition(page, "Maintainer", *maintainer);
    if (ipName)
        definition(page, "Host", *ipName);
    page.endLine(HTML_DL);
    if (const auto &description = reader_.value(WSRC_description)) {
        page.start(HTML_PRE);
        page.text(*description);
        page.endLine(HTML_PRE);
    }
    page.finish();
}

} // namespace

// Takes over the caller's sink. Only the output format is copied from the record, which may be a
// local of StreamStack and gone after this call.
HTStreamPtr HTWSRCConvert(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink)
{
    return std::make_unique<WSRCParser>(anchor, outcome, record.rep_out, std::move(sink));
}
