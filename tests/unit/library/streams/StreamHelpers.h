// Streams and sources for driving real chains in tests.
#pragma once

#include "library/streams/HTPump.h"
#include "library/streams/HTStream.h"

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

/// What reached the end of a chain, and how the chain was ended.
struct Collected {
    std::string bytes;
    bool freed = false;
    bool aborted = false;
};

class CollectingStream : public HTStream {
public:
    explicit CollectingStream(std::shared_ptr<Collected> into) : into_(std::move(into)) {}
    std::string_view className() const override { return "Collecting"; }
    void free() override { into_->freed = true; }
    void abort(int) override { into_->aborted = true; }
    void put_character(char c) override { into_->bytes += c; }
    void put_block(std::string_view bytes) override { into_->bytes += bytes; }

private:
    std::shared_ptr<Collected> into_;
};

/// Appends what it is given to a text that outlives it.
class AppendingStream : public HTStream {
public:
    explicit AppendingStream(std::string &into) : into_(into) {}
    std::string_view className() const override { return "Appending"; }
    void free() override {}
    void abort(int) override {}
    void put_character(char c) override { into_ += c; }
    void put_block(std::string_view bytes) override { into_ += bytes; }

private:
    std::string &into_;
};

inline HTStreamPtr collectInto(const std::shared_ptr<Collected> &into)
{
    return std::make_unique<CollectingStream>(into);
}

/// Gives `text` to the stream whole, or a byte at a time.
inline void feed(HTStream &stream, std::string_view text, bool byteAtATime)
{
    if (!byteAtATime)
        stream.put_block(text);
    else
        for (char c : text)
            stream.put_character(c);
}

/// A connection that delivers scripted reads; a read past the script is an error, as a server that keeps the
/// connection open would make a pump wait.
class ScriptedSource : public HTByteSource {
public:
    struct Read {
        std::string bytes;
        long result = 0; // used when bytes is empty: 0 end, negative an error
        int error = 0;
        bool timedOut = false; // for load::Interrupted: the time limit passed, not the user
    };
    explicit ScriptedSource(std::vector<Read> reads) : reads_(std::move(reads)) {}

    long read(std::span<char> buffer) override
    {
        if (next_ >= reads_.size()) {
            overrun = true;
            errno = EIO;
            return -1;
        }
        Read &read = reads_[next_];
        if (read.bytes.empty()) {
            ++next_;
            errno = read.error;
            lastTimedOut_ = read.timedOut;
            return read.result;
        }
        size_t n = std::min(buffer.size(), read.bytes.size());
        read.bytes.copy(buffer.data(), n);
        read.bytes.erase(0, n);
        if (read.bytes.empty())
            ++next_;
        return static_cast<long>(n);
    }
    void close() override { closed = true; }
    bool timedOut() const override { return lastTimedOut_; }

    bool overrun = false;
    bool closed = false;

private:
    std::vector<Read> reads_;
    size_t next_ = 0;
    bool lastTimedOut_ = false;
};
