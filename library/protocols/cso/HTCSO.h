/// The CSO/PH client: asks the server for its field list, then writes a query form, or, when the form was posted,
/// sends the query built from it and writes the answer as a page.
#pragma once

#include "library/streams/HTFormat.h"

#include <string>
#include <string_view>
#include <vector>

struct HTParentAnchor;

HTLoadStatus HTLoadCSO(std::string_view address, HTParentAnchor *anchor, HTFormat format_out, HTStreamPtr sink,
                       LoadRequest &request, LoadOutcome &outcome);

/// A query value for a double-quoted CSO string: '"' and '\' get a backslash before them.
std::string HTCSO_quoteValue(std::string_view value);

/// One field that the server announces.
struct CSOField {
    int id = 0;
    std::string name;
    std::string attributes;
    std::string description;
    /// 0 no, 1 yes, 2 yes but shown as the name field.
    int lookup = 0;
    bool indexed = false;
    bool url = false;
    bool defaultReturn = false;
    bool isPublic = false;
    int max = 32;
    bool returned = false;
};

/// Takes a "-2xx:id:name:text" line into the list: a new field, or the description of the last one when the id
/// repeats. False for a line without its separators, which ends the list.
bool HTCSO_addFieldLine(std::vector<CSOField> &fields, std::string_view line);
/// The query form for the fields, as HTML; every value from the server or the address is escaped.
std::string HTCSO_queryForm(std::vector<CSOField> &fields, std::string_view host, int port);
/// The command that posted form data ask for, with CR LF; empty when no indexed lookup field has a value. Warnings
/// about fields that cannot be looked up are appended to `warnings` as HTML.
std::string HTCSO_queryCommand(std::vector<CSOField> &fields, std::string_view postData, std::string &warnings);
/// One answer line of the result page, as HTML. `entry` is the entry number of the previous line (-1 before the
/// first); it is updated.
std::string HTCSO_resultLine(const std::vector<CSOField> &fields, std::string_view line, int &entry);
