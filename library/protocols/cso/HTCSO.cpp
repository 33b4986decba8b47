// The CSO/PH client: the field list, the query form, the query and the answer page.
#include "library/protocols/cso/HTCSO.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "charsets/PageWriter.h"
#include "library/Settings.h"
#include "library/address/Authority.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/Connection.h"
#include "library/net/HTTCP.h"
#include "library/protocols/LineInput.h"
#include "library/protocols/PageEvents.h"
#include "library/streams/HTPump.h"

#include <algorithm>
#include <charconv>

namespace {

// Loads a cso address over one connection. The command `fields` brings the server's field list,
// parsed into `CSOField` entries; without posted data the list fills the query form template, and
// with posted data it serves to build a query, whose reply is written as HTML line by line. The
// list must come first in both cases, because the form names its inputs by field id ("q_3", "r_3")
// and the posted pairs are resolved by those ids against a list read afresh. The functions that
// parse and build text touch no connection.
constexpr int csoPort = 105;
constexpr size_t lineKeep = 1023;
constexpr HTLoadStatus missingAddress = HTLoadStatusOf(-3);
constexpr HTLoadStatus emptyAddress = HTLoadStatusOf(-2);

// The query form: the page's own markup, with $(NAME) variables.
constexpr std::string_view formTemplate[] = {
    "<HTML>\n<HEAD>\n<TITLE>CSO/PH Query Form for $(HOST)</TITLE>\n</HEAD>\n<BODY>",
    "<H2><I>CSO/PH Query Form</I> for <EM>$(HOST)</EM></H2>",
    "To search the database for a name, fill in one or more of the fields",
    "in the form below and activate the 'Submit query' button.  At least",
    "one of the entered fields must be flagged as indexed.",
    "<HR><FORM method=\"POST\" action=\"cso://$(HOST)/\">",
    "[ <input type=\"submit\" value=\"Submit query\"> | ",
    "<input type=\"reset\" value=\"Clear fields\"> ]",
    "<P><DL>",
    "   <DT>Search parameters (* indicates indexed field):",
    "   <DD>",
    "$(NAMEFLD)    <DL COMPACT>\n    <DT><I>$(FDESC)</I>$(FNDX)",
    "    <DD>Last: <input name=\"q_$(FID)\" type=\"text\" size=49$(FSIZE2)>",
    "    <DD>First: <input name=\"q_$(FID)\" type=\"text\" size=48$(FSIZE2)>",
    "$(QFIELDS)    <DT><I>$(FDESC)</I>$(FNDX)",
    "    <DD><input name=\"q_$(FID)\" type=\"text\" $(FSIZE)>\n$(NEXTFLD)",
    "    </DL>",
    "   </DL>\n<P><DL>",
    "   <DT>Output format:",
    "   <DD>Returned data option: <select name=\"return\">",
    "    <option>default<option selected>all<option>selected</select><BR>",
    "$(RFIELDS)    <input type=\"checkbox\" name=\"r_$(FID)\"$(FDEF)> $(FDESC)<BR>",
    "$(NEXTFLD)    ",
    "   </DL></FORM><HR>\n</BODY>\n</HTML>",
};

// The lines are joined because a loop spans several of them: $(QFIELDS) and its $(NEXTFLD) stand
// on different lines.
std::string formText()
{
    std::string text;
    for (std::string_view line : formTemplate) {
        text += line;
        text += '\n';
    }
    return text;
}

// Reads the number at the very start and ignores what follows: "12:name" gives 12. Text that
// starts with no number, even with a blank before one, or a number too big for an int leaves the
// 0.
int numberAt(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string escaped(std::string_view text) { return PageWriter().attribute(text).take(); }

/// The field a loop admits: for $(QFIELDS) the plain lookup fields, for $(RFIELDS) all.
bool admits(const CSOField &field, bool queryLoop) { return !queryLoop || field.lookup == 1; }

/// The next admitted field after `current` (-1: from the start), or -1.
int nextField(const std::vector<CSOField> &fields, int current, bool queryLoop)
{
    for (size_t i = current < 0 ? 0 : static_cast<size_t>(current) + 1; i < fields.size(); ++i) {
        if (admits(fields[i], queryLoop))
            return static_cast<int>(i);
    }
    return -1;
}

/// The value of a field variable for the current field; none for another name.
std::optional<std::string> fieldVariable(std::string_view name, const CSOField &field)
{
    if (name == "FID")
        return std::to_string(field.id);
    // Cut before escaping, so that the cut cannot fall inside an entity.
    if (name == "FDESC")
        return escaped(std::string_view(field.description).substr(0, 2046));
    if (name == "FDEF")
        return field.defaultReturn ? " checked" : "";
    if (name == "FNDX")
        return field.indexed ? "*" : "";
    // The box is at most 55 wide while the full length may be typed: a maximum of 64 gives size 55
    // and maxlength 64.
    if (name == "FSIZE")
        return HTSprintf(" size=%d maxlength=%d", std::min(field.max, 55), field.max);
    if (name == "FSIZE2")
        return HTSprintf(" maxlength=%d", field.max);
    return std::nullopt;
}

} // namespace

// The caller puts the result between double quotes. Backslashes are escaped as well as quotes,
// otherwise a value ending in a backslash would take the closing quote with it.
std::string HTCSO_quoteValue(std::string_view value)
{
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// A field arrives as two consecutive lines with the same id. "-200:3:email:max 64 Indexed Lookup"
// adds field 3 with its attributes; "-200:3:email:Electronic mail" then finds id 3 at the back of
// the list and only sets the description. A line with fewer than three colons answers false and
// changes nothing.
bool HTCSO_addFieldLine(std::vector<CSOField> &fields, std::string_view line)
{
    size_t first = line.find(':');
    size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    size_t third = second == std::string_view::npos ? second : line.find(':', second + 1);
    if (third == std::string_view::npos)
        return false;
    int id = numberAt(line.substr(first + 1, second - first - 1));
    std::string_view name = line.substr(second + 1, third - second - 1);
    std::string_view text = line.substr(third + 1);
    if (!fields.empty() && fields.back().id == id) {
        fields.back().description = std::string(text);
        return true;
    }
    CSOField field;
    field.id = id;
    field.name = std::string(name);
    // Stands as the label in case no description line follows.
    field.description = std::string(name);
    // Each search below includes the blank after the word, so the added blank lets the last word
    // match too. Lower case makes "Indexed" and "indexed" equal.
    std::string attributes = asciiLower(text) + " ";
    field.attributes = attributes;
    auto has = [&](std::string_view word) { return attributes.find(word) != std::string::npos; };
    field.indexed = has("indexed ");
    field.defaultReturn = has("default ");
    field.isPublic = has("public ");
    field.lookup = has("lookup ") ? 1 : 0;
    // A field that holds an address is returned by default even when the server does not mark it
    // so.
    if (has("url ")) {
        field.url = true;
        field.defaultReturn = true;
    }
    if (size_t max = attributes.find("max "); max != std::string::npos)
        field.max = numberAt(std::string_view(attributes).substr(max + 4));
    fields.push_back(std::move(field));
    return true;
}

// Expands the template in one pass, with `at` as the read position. A loop is run by moving `at`
// back: $(NEXTFLD) picks the next admitted field and returns to `loopStart`, or lets the text go
// on when none is left. With fields whose `lookup` is 1, 0 and 1, the query loop writes its body
// for the first and third. The caller's list is changed when a name field is found.
std::string HTCSO_queryForm(std::vector<CSOField> &fields, std::string_view host, int port)
{
    const std::string text = formText();
    std::string out;
    int current = -1;
    // The open loop: where it starts again, and whether it is the query loop.
    size_t loopStart = 0;
    bool queryLoop = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t mark = text.find("$(", at);
        out.append(text, at, mark == std::string::npos ? std::string::npos : mark - at);
        if (mark == std::string::npos)
            break;
        // Each "$(" of the template has its ")", and an edited template must keep that: the
        // position found here is used untested.
        size_t close = text.find(')', mark);
        std::string_view name = std::string_view(text).substr(mark + 2, close - mark - 2);
        at = close + 1;
        if (name == "HOST") {
            out += escaped(host);
        } else if (name == "PORT") {
            out += std::to_string(port);
        } else if (name == "NAMEFLD") {
            current = -1;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].name == "name" || fields[i].name == "Name") {
                    current = static_cast<int>(i);
                    // The name field has its own Last and First inputs, so it leaves the query
                    // loop, which admits only 1. The return loop admits any value and still lists
                    // it.
                    if (fields[i].lookup == 1)
                        fields[i].lookup = 2;
                    break;
                }
            }
        } else if (name == "QFIELDS" || name == "RFIELDS") {
            queryLoop = name == "QFIELDS";
            loopStart = at;
            current = -1;
            size_t next = text.find("$(NEXTFLD)", at);
            if (next == std::string::npos) {
                out += escaped(HTSprintf(_("Seek fail on %s\n"), "$(" + std::string(name) + ")"));
                break;
            }
            // The loop starts at its end mark, so $(NEXTFLD) chooses the first field before the
            // body is written, and a list with no admitted field skips the body.
            at = next;
        } else if (name == "NEXTFLD") {
            current = nextField(fields, current, queryLoop);
            if (current >= 0)
                at = loopStart;
        } else if (std::optional<std::string> value =
                       current >= 0 ? fieldVariable(name, fields[current]) : std::nullopt) {
            out += *value;
        } else {
            // An unknown name, or a field variable while no field is current, is copied as it
            // stands.
            out.append(text, mark, close + 1 - mark);
        }
    }
    return out;
}

// Builds the command from the form's pairs. With field 3 called "name", indexed and open to
// lookup, "q_3=Smith&q_3=John&return=all" gives: query name="Smith" name="John" return all. An
// empty result means that no accepted value belonged to an indexed field. Ids that match no field
// are passed over, and `returned` is set on the caller's fields.
std::string HTCSO_queryCommand(std::vector<CSOField> &fields, std::string_view postData, std::string &warnings)
{
    std::string command;
    bool indexed = false;
    enum { Default, All, Selected } option = Default;
    auto fieldById = [&](std::string_view id) -> CSOField * {
        int number = numberAt(id);
        for (CSOField &field : fields) {
            if (field.id == number)
                return &field;
        }
        return nullptr;
    };
    // Pairs are split before their escapes are decoded, so that an escaped '&' stays in its value.
    std::string_view rest = postData;
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string pair(rest.substr(0, amp));
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        // This comes before the unescaping, so that a plus sent as "%2B" stays a plus: "a%2Bb+c"
        // becomes "a+b c".
        std::replace(pair.begin(), pair.end(), '+', ' ');
        size_t equals = pair.find('=');
        std::string name = HTUnEscape(std::string_view(pair).substr(0, equals));
        std::string value = equals == std::string::npos ? "" : HTUnEscape(std::string_view(pair).substr(equals + 1));
        if (name.starts_with("q_") && !value.empty()) {
            CSOField *field = fieldById(std::string_view(name).substr(2));
            if (!field)
                continue;
            if (!field->lookup) {
                warnings += "Warning: non-lookup field ignored<BR>\n";
                continue;
            }
            command += command.empty() ? "query " : " ";
            command += field->name + "=\"" + HTCSO_quoteValue(value) + "\"";
            indexed = indexed || field->indexed;
        } else if (name.starts_with("r_")) {
            if (CSOField *field = fieldById(std::string_view(name).substr(2)))
                field->returned = true;
        } else if (name == "return") {
            option = value == "all" ? All : value == "selected" ? Selected : Default;
        }
    }
    if (command.empty() || !indexed)
        return "";
    // Added after the loop because the "return" pair and the "r_" pairs may come in any order, and
    // the return clause must follow all the values. Selected names go out in the order of the
    // field list.
    if (option == All) {
        command += " return all";
    } else if (option == Selected) {
        command += " return";
        for (const CSOField &field : fields) {
            if (field.returned)
                command += " " + field.name;
        }
    }
    return command;
}

namespace {

/// A value of an answer: text escaped, and the addresses in it made links.
std::string markedUp(std::string_view value)
{
    PageWriter page;
    // Bytes before `plain` have been written, so each byte of the value goes out once, as text or
    // within a link.
    size_t plain = 0;
    for (size_t i = 0; i < value.size();) {
        size_t length = HTAddressLengthAt(value.substr(i), {"news:", "snews://", "nntp://", "snewspost:", "snewsreply:",
                                                            "newspost:", "newsreply:", "cso://", "gopher://"});
        if (length == 0) {
            ++i;
            continue;
        }
        page.text(value.substr(plain, i - plain));
        page.link(value.substr(i, length), value.substr(i, length));
        i += length;
        plain = i;
    }
    page.text(value.substr(plain));
    return page.take();
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

// Turns one reply line into HTML; `entry` is the entry now open, -1 before the first, and the
// caller keeps it between lines. For "-200:1: email: a@b" with `entry` at -1, the dash is dropped,
// entry 1 is opened, the code digit is 2, and "email" and "a@b" become label and value. A line
// without a colon is shown whole and leaves `entry` alone.
std::string HTCSO_resultLine(const std::vector<CSOField> &fields, std::string_view line, int &entry)
{
    std::string_view text = line.starts_with('-') ? line.substr(1) : line;
    size_t first = text.find(':');
    size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (text.empty() || first == std::string_view::npos)
        return PageWriter().markup("<DD>").text(text).markup("\n").take();
    std::string out;
    // A reply such as "200:Ok." has no number after the colon, which reads as 0 and puts it under
    // Information/status.
    int number = numberAt(text.substr(first + 1));
    if (number != entry) {
        // Each heading opens two lists, so both are closed before the next one; the caller closes
        // the last pair.
        if (entry >= 0)
            out += "</DL></DL>\n";
        out += number == 0 ? "<HR><DL><DT>Information/status<DD><DL><DT>\n"
                           : HTSprintf("<HR><DL><DT>Entry %d:<DD><DL COMPACT><DT>\n", number);
        entry = number;
    }
    // Only codes that start with 2 to 5 and have a second colon are split into name and value;
    // other lines are shown whole.
    int code = isAsciiDigit(text.front()) ? text.front() - '0' : -1;
    if (code < 2 || code > 5 || second == std::string_view::npos)
        return out + PageWriter().markup("<DD>").text(text).markup("\n").take();
    std::string_view field = text.substr(second + 1);
    size_t colon = field.find(':');
    std::string_view name = trimBlanks(field.substr(0, colon));
    std::string_view value = colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1);
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    // Without a colon the whole field is the value and gets no label.
    if (colon == std::string_view::npos) {
        value = name;
        name = {};
    }
    if (name.empty())
        return out + "<DD>" + markedUp(value) + "\n";
    std::string_view label = name;
    bool url = false;
    for (const CSOField &known : fields) {
        if (known.name == name) {
            if (!known.description.empty())
                label = known.description;
            url = known.url;
            break;
        }
    }
    std::string shownLabel = PageWriter().text(label).take();
    // The whole value is the link here, rather than the addresses found inside it.
    if (url) {
        std::string href = PageWriter().address(value).take();
        return out +
               HTSprintf("<DT><I>%s</I><DD><A HREF=\"%s\">%s</A>\n", shownLabel, href, PageWriter().text(value).take());
    }
    return out + HTSprintf("<DT><I>%s</I><DD>", shownLabel) + markedUp(value) + "\n";
}

namespace {

/// Reads the field list. None after an interrupt, an error reply or no reply, which it has reported.
std::optional<std::vector<CSOField>> readFields()
{
    std::vector<CSOField> fields;
    std::string line;
    bool any = false;
    for (;;) {
        HTLineRead read = HTReadLine(line, lineKeep);
        if (read == HTLineRead::Interrupted) {
            ZB_TRACE("HTLoadCSO: Interrupted in HTGetCharacter, apparently.\n");
            ZBShowProgress(_("Connection interrupted."));
            return std::nullopt;
        }
        if (read == HTLineRead::End) {
            // A list cut short by the end of the data is still used; only a reply without any line
            // is reported.
            if (any)
                return fields;
            ZBShowAlert(_("No response from server!"));
            return std::nullopt;
        }
        any = true;
        // The last line of a reply carries its code without a dash, so "200:Ok." ends the list
        // while "-200:..." goes on.
        if (line.starts_with('2'))
            return fields;
        if (line.starts_with('5')) {
            ZBShowAlert(line);
            return std::nullopt;
        }
        if (line.starts_with("-2") && !HTCSO_addFieldLine(fields, line))
            return fields;
    }
}

bool sendLine(Connection &connection, std::string_view command)
{
    if (!connection.sendCommand(command)) {
        ZB_TRACE("HTLoadCSO: Unable to send command.\n");
        return false;
    }
    return true;
}

// The page's head goes out before the query is sent, so after a failed result the caller must
// abort the stream. A query without an indexed value is no failure: the page itself tells the
// user, and nothing is sent.
HTLoadStatus writeResults(Connection &connection, std::vector<CSOField> &fields, std::string_view host,
                          std::string_view postData, HTStream &out)
{
    out.put_string(HTSprintf("<HTML>\n<HEAD>\n<TITLE>CSO/PH Results on %s</TITLE>\n</HEAD>\n<BODY>\n",
                             PageWriter().text(host).take()));
    std::string warnings;
    std::string command = HTCSO_queryCommand(fields, postData, warnings);
    out.put_string(warnings);
    if (command.empty()) {
        out.put_string("<EM>Error:</EM> At least one indexed field value must be specified!\n</BODY>\n</HTML>\n");
        return load::Loaded;
    }
    out.put_string(PageWriter().markup("<H2>\n<EM>CSO/PH command:</EM> ").text(command).markup("</H2>\n").take());
    ZB_TRACE("HTLoadCSO: Writing command `%s'\n", command.c_str());
    // A value that would add a command sends nothing; a query that cannot be sent leaves no page.
    if (HTRefuseUnsafeCommand(command))
        return load::NotLoaded;
    if (!sendLine(connection, command))
        return HTLoadStatusOf(HTSocketErrorStatus("send"));
    std::string line;
    int entry = -1;
    for (;;) {
        HTLineRead read = HTReadLine(line, lineKeep);
        if (read == HTLineRead::Interrupted) {
            ZB_TRACE("HTLoadCSO: Interrupted in HTGetCharacter, apparently.\n");
            ZBShowProgress(_("Connection interrupted."));
            // What has arrived so far is kept: the page is closed in the normal way and counts as
            // loaded.
            break;
        }
        if (read == HTLineRead::End)
            break;
        out.put_string(HTCSO_resultLine(fields, line, entry));
        // A dash marks a line with more to follow, and a code starting with 1 is not final either.
        // The test comes after the writing, so the closing line is shown too.
        if (!line.starts_with('-') && !line.starts_with('1'))
            break;
    }
    if (entry >= 0)
        out.put_string("</DL></DL>\n");
    connection.close();
    out.put_string("</BODY>\n</HTML>\n");
    return load::Loaded;
}

} // namespace

HTLoadStatus HTLoadCSO(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                       LoadRequest &, LoadOutcome &outcome)
{
    // Tested before `empty()`, since a view without data is empty as well and would get the other
    // status.
    if (address.data() == nullptr)
        return missingAddress;
    if (address.empty())
        return emptyAddress;
    Connection connection;
    int status = connection.open(address, "cso", csoPort);
    if (status == HTLoadCode(load::Interrupted)) {
        ZB_TRACE("HTLoadCSO: Interrupted on connect; recovering cleanly.\n");
        ZBShowProgress(_("Connection interrupted."));
        return load::NotLoaded;
    }
    if (status < 0) {
        ZB_TRACE("HTLoadCSO: Unable to connect to remote host for `%s'.\n", std::string(address).c_str());
        return HTLoadStatusOf(HTSocketErrorStatus("connect"));
    }
    // `HTReadLine` reads from the selected source, so the connection must be selected before
    // `readFields`.
    HTFormat_initInput(connection);
    ZBShowProgress(_("Sending CSO/PH request."));
    ZB_TRACE("HTLoadCSO: Connected, writing command `fields'\n");
    if (!sendLine(connection, "fields"))
        return HTLoadStatusOf(HTSocketErrorStatus("send"));
    ZBShowProgress(_("CSO/PH request sent; waiting for response."));
    // Read before the output stream is made, so that a failure here leaves no page begun.
    std::optional<std::vector<CSOField>> fields = readFields();
    if (!fields)
        return load::NotLoaded;

    HTFormat html = HTAtom_for("text/html");
    HTStreamPtr out = StreamStack(html, format_out, sink, anchor, outcome);
    if (!out) {
        ZBShowAlert(HTSprintf(_("Sorry, no known way of converting %s to %s."), html->name, format_out->name));
        return load::NotLoaded;
    }
    std::optional<Authority> authority = authorityOf(address);
    int port = authority ? authority->portOr(csoPort) : csoPort;
    std::string host = authority ? std::string(authority->host) : "";
    // The form's action is built from `host`, so a port other than 105 must travel with it: 106
    // adds ":106", while an explicit 105 adds nothing.
    if (authority && authority->port && *authority->port != csoPort)
        host += ":" + std::to_string(*authority->port);
    if (anchor)
        anchor->safe = true;

    if (!anchor || !anchor->post_data || anchor->post_data->empty()) {
        out->put_string(HTCSO_queryForm(*fields, host, port));
        HTStream_free(out);
        return load::Loaded;
    }
    HTLoadStatus result = writeResults(connection, *fields, host, *anchor->post_data, *out);
    // The stream is ended one way only: aborted when the query was refused or could not be sent,
    // else freed as a complete page.
    if (HTLoadFailed(result))
        HTStream_abort(out);
    else
        HTStream_free(out);
    return result;
}
