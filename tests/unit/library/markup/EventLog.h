// A structured stream that writes down what it is given, for comparing the events of two runs.
#pragma once

#include "library/markup/HTMLDTD.h"
#include "library/streams/HTStream.h"

#include "charsets/UCRegistry.h"

#include <functional>
#include <string>

/// Registers the charsets once for all tests.
inline void startCharsets()
{
    static bool started = ZBStartCharsets() != 0;
    (void)started;
}

/// Writes start tags as <NAME attr=value>, end tags as </NAME>, text as it comes (consecutive text runs read as one),
/// and the end as "|free" or "|abort".
class EventLog final : public HTStructured {
public:
    explicit EventLog(std::string &log) : log_(log) {}

    /// Answers start_element and end_element; may leave text in the insertion string.
    std::function<int(int element, bool start, HeapString *insert)> answer;

    std::string_view className() const override { return "EventLog"; }
    void free() override { log_ += "|free"; }
    void abort(int) override { log_ += "|abort"; }
    void put_character(char c) override { log_ += c; }
    void put_block(std::string_view bytes) override { log_ += bytes; }
    int start_element(int element, const bool *present, const char **value, int, HeapString *insert) override
    {
        const HTTag &tag = HTML_dtd.tags[element];
        log_ += "<";
        log_ += tag.name;
        for (int i = 0; i < tag.number_of_attributes; ++i) {
            if (!present[i])
                continue;
            log_ += " ";
            log_ += tag.attributes[i].name;
            if (value[i])
                log_ += std::string("=") + value[i];
            else
                log_ += "(null)";
        }
        log_ += ">";
        return answer ? answer(element, true, insert) : 0;
    }
    int end_element(int element, HeapString *insert) override
    {
        log_ += "</" + std::string(HTML_dtd.tags[element].name) + ">";
        return answer ? answer(element, false, insert) : 0;
    }
    int put_entity(int) override { return 0; }

private:
    std::string &log_;
};
