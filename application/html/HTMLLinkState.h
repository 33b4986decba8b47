/// The state that links, images, objects, forms and image maps keep in the HTML stream while a document is read.
/// The element cases of those families own these records; the stream only holds them and clears them at its end.
#pragma once

#include "base/HTChunk.h"
#include "base/HeapString.h"

#include <string>

struct HTChildAnchor;
struct TextAnchor;

/// The link being built and the base of the document.
struct LinkState {
    /// The child anchor and the text anchor number of the open A.
    HTChildAnchor *CurrentA = nullptr;
    int CurrentANum = 0;
    /// Without `CurrentA`: the text anchor of an open plain link, whose child is made only when asked for.
    TextAnchor *CurrentPlainA = nullptr;
    /// The base address that BASE set, and whether one was seen.
    HeapString base_href;
    bool inBASE = false;
    /// The non-absolute-BASE alert was shown.
    bool base_warned = false;
    /// An A is open; it was begun bold.
    bool inA = false;
    bool inBoldA = false;
    /// The name of the MAP being read.
    HeapString map_address;
    /// The "Bad partial reference!" message was shown for this document.
    bool bad_partial_reported = false;
};

/// What the collected source of an OBJECT holds so far: the tags that decide what becomes of it, with the offsets
/// where they first (or last) stand. The scan goes on from `scanned` as the source grows.
struct ObjectScan {
    size_t scanned = 0;
    bool param_seen = false;
    int starts = 0;
    int ends = 0;
    size_t first_start = std::string::npos;
    size_t first_end = std::string::npos;
    size_t first_map = std::string::npos;
    size_t last_map_tag = std::string::npos;
};

/// The OBJECT being collected.
struct ObjectState {
    ObjectScan object_scan;
    HTChunk object;
    bool object_started = false;
    bool object_declare = false, object_shapes = false, object_ismap = false;
    HeapString object_usemap;
    /// What each open OBJECT put on the element stack, innermost last, so that its end pops only that.
    std::string object_pushes;
    HeapString object_id, object_title, object_data, object_type, object_classid, object_codebase, object_codetype,
        object_name;
    int objects_mixed_open = 0, objects_figged_open = 0;
    /// An APPLET or FIG is open; it received block content.
    bool inAPPLET = false, inAPPLETwithP = false;
    bool inFIG = false, inFIGwithP = false;
    bool inLABEL = false;
};

/// The form, option list and text area being read.
struct FormState {
    HTChunk option;
    bool first_option = true;
    HeapString LastOptionValue;
    bool LastOptionChecked = false;
    bool select_disabled = false;
    HTChunk textarea;
    HeapString textarea_name, textarea_accept_cs, textarea_id;
    int textarea_name_cs = -1;
    int textarea_cols = 0;
    int textarea_rows = 4;
    bool textarea_disabled = false, textarea_readonly = false;
    bool inFORM = false, inSELECT = false, inTEXTAREA = false, inLABEL = false, inBUTTON = false;
    /// Bold text that a SELECT interrupted, resumed at its end.
    bool resume_bold = false;
    /// The open SELECT allows several choices.
    bool select_multiple = false;
};
