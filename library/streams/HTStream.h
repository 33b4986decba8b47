/// The one contract of every converter, parser, viewer hand-off and writer: bytes go in at the head of a chain of
/// streams, each passes its result on to the stream behind it (its sink), and the last one renders, saves or discards.
#pragma once

#include "base/HeapString.h"

#include <memory>
#include <string>
#include <string_view>

/// What the head of a chain knows of the end of the body it is given.
enum class HTBodyEnd {
    /// The body runs to the end of the data.
    Unknown,
    /// A length or a last chunk was announced and has not yet arrived.
    Incomplete,
    /// All the announced body has arrived: the pump stops reading.
    Complete,
    /// The response broke one of the parser's limits, which it has said: the pump stops and the load fails.
    Refused,
};

/// A stream owns its sink. It is ended once, by `free` (normal end) or `abort` (cancel), which end its sink the same
/// way; then its owner destroys it and nobody uses it again. A stream destroyed without either ends nothing.
class HTStream {
public:
    virtual ~HTStream() = default;

    /// The class name, such as "MIMEParser".
    virtual std::string_view className() const = 0;
    /// Normal end of data: flushes what the stream holds, finishes its work and ends its sink with `free`.
    virtual void free() = 0;
    /// Cancel: drops partial work and ends its sink with `abort` and the same error. The pumps pass 0.
    virtual void abort(int error) = 0;
    virtual void put_character(char c) = 0;
    virtual void put_string(std::string_view text) { put_block(text); }
    /// The same result as each byte given to `put_character`, wherever the input was cut.
    virtual void put_block(std::string_view bytes) = 0;
    /// A parser of responses knows their length or last chunk; other streams know nothing.
    virtual HTBodyEnd bodyEnd() const { return HTBodyEnd::Unknown; }
};

using HTStreamPtr = std::unique_ptr<HTStream>;

/// Ends a stream normally and destroys it; nothing for none.
inline void HTStream_free(HTStreamPtr &stream)
{
    if (stream)
        stream->free();
    stream.reset();
}

/// Cancels a stream and destroys it; nothing for none.
inline void HTStream_abort(HTStreamPtr &stream, int error = 0)
{
    if (stream)
        stream->abort(error);
    stream.reset();
}

/// What start_element and end_element may answer besides 0: the tokenizer acts on these.
/// Keep the element open and announce its start again (no attributes).
inline constexpr int HT_RESTART_ELEMENT = 700;
/// Keep the element open and parse its content with its other content model (OBJECT).
inline constexpr int HT_OTHER_CONTENT_MODEL = 701;

/// What the tokenizer says of the events it sends next, beyond their arguments. The sink takes what it needs and
/// clears it.
struct HTNextEvent {
    /// The CLASS value of the tag being read (at most 255 bytes), for colour styles.
    std::string class_value;
    /// The class and colour style that the source view names for its next highlighting element; "" and -1 for none.
    std::string forced_class;
    int forced_style = -1;
    /// The references in the next string are to be expanded (a source view shows an attribute value).
    bool translate_string = false;
    /// The text model made for this stream shows a document's source.
    bool source_document = false;
};

/// A stream of element events as well as text. Elements, attributes and entities travel as their numbers in the HTML
/// element tables: the row of the element, the position of the attribute in the row's list, the position of the
/// entity's name in the entity list.
class HTStructured : public HTStream {
public:
    /// `present` has one flag per attribute of the element, `value` one string per attribute (only those of present
    /// attributes may be read, and a present one may be null). `tag_charset` is a charset handle or -1. The stream may
    /// leave markup in `*insert` (when `insert` is not null), which the tokenizer reads before the rest of the
    /// document. Answers 0, or HT_OTHER_CONTENT_MODEL.
    virtual int start_element(int element_number, const bool *present, const char **value, int tag_charset,
                              HeapString *insert) = 0;
    /// Answers 0, HT_RESTART_ELEMENT or HT_OTHER_CONTENT_MODEL; `insert` as for start_element.
    virtual int end_element(int element_number, HeapString *insert) = 0;
    /// Answers 0, or a negative number for an entity it does not know.
    virtual int put_entity(int entity_number) = 0;
    /// Markup that has no element of its own (a document type declaration, a ready-made tag): a stream that writes
    /// markup copies it as it stands, one that renders drops it.
    virtual void put_markup(std::string_view) {}

    /// Written by the tokenizer in front of this stream, read by the stream.
    HTNextEvent next;
};

using HTStructuredPtr = std::unique_ptr<HTStructured>;
