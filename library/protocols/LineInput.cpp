// Reading reply lines.
#include "library/protocols/LineInput.h"

#include "library/streams/HTPump.h"

#include <span>

// Two readers build a line byte by byte up to LF and go on reading, without storing, past `keep`:
// one draws on the selected source, the other on a buffer whose unread bytes wait for its next
// call, so one reader must serve its connection throughout.
HTLineRead HTReadLine(std::string &line, size_t keep)
{
    line.clear();
    bool any = false;
    for (;;) {
        int c = HTGetCharacter();
        if (c < 0) {
            if (HTGetCharacter_interrupted())
                return HTLineRead::Interrupted;
            return any ? HTLineRead::Line : HTLineRead::End;
        }
        any = true;
        if (c == '\n')
            return HTLineRead::Line;
        if (line.size() < keep)
            line.push_back(static_cast<char>(c));
    }
}

HTLineRead HTLineReader::read(std::string &line, size_t keep)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (cursor_ == end_) {
            long n = source_->read(std::span<char>(buffer_, sizeof buffer_));
            if (n == HTLoadCode(load::Interrupted))
                return HTLineRead::Interrupted;
            // Data that stops after "ab" still yields the line "ab"; only a stop before any byte
            // answers `End`.
            if (n <= 0)
                return any ? HTLineRead::Line : HTLineRead::End;
            cursor_ = 0;
            end_ = static_cast<size_t>(n);
        }
        char c = buffer_[cursor_++];
        any = true;
        if (c == '\n')
            return HTLineRead::Line;
        if (c != '\r' && line.size() < keep)
            line.push_back(c);
    }
}
