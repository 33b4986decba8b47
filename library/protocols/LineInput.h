/// Line-at-a-time input for the protocols that read replies through `HTGetCharacter`.
#pragma once

#include <cstddef>
#include <string>

enum class HTLineRead {
    /// A line ended by LF (or cut by the end of the data after some text).
    Line,
    /// The data ended before any byte of the line.
    End,
    /// The user interrupted, or the wait timed out.
    Interrupted,
};

/// Reads the next line of the selected source into `line` without its line end, keeping at most `keep` bytes of it
/// (the rest of a longer line is read and dropped). CRs never arrive.
HTLineRead HTReadLine(std::string &line, size_t keep);

class HTByteSource;

/// Lines of one connection with a buffer of its own, for a control connection whose replies interleave with
/// transfers that the pumps make on another connection.
class HTLineReader {
public:
    explicit HTLineReader(HTByteSource &source) : source_(&source) {}
    /// As `HTReadLine`, CRs dropped.
    HTLineRead read(std::string &line, size_t keep);

private:
    HTByteSource *source_;
    char buffer_[4096] = {};
    size_t cursor_ = 0;
    size_t end_ = 0;
};
