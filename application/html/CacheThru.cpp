// The source cache: every byte goes on to the tokenizer at once, and a copy goes to a temporary file or to memory.
#include "application/html/CacheThru.h"

#include "application/Settings.h"
#include "application/document/Settings.h"
#include "base/HTChunk.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

/// What the source cache remembers from one page to the next.
struct SourceCacheState {
    /// The disk-full alert was given.
    bool ZBSourceCacheErrorReported = false;
};

// One flag for the streams of all pages, so a full disk is reported once and not again for the
// next page.
SourceCacheState state;

enum CacheMode { CACHE_NONE = 0, CACHE_FILE = 1, CACHE_MEMORY = 2 };

// open() picks one destination, fp_ or chunk_, and the put methods feed both copy() and the
// target. free() ends in commit(), which hands the copy to the anchor; abort() ends in commit() or
// drop(). A failed write only sets status_, so trouble with the cache does not keep bytes from the
// target.
class CacheThruStream final : public HTStream {
public:
    CacheThruStream(HTParentAnchor *anchor, HTStreamPtr target) : anchor_(anchor), target_(std::move(target)) {}

    /// False when the cache file cannot be opened: the page is then not cached.
    bool open()
    {
        std::string address(anchor_->address());
        if (setting::source_cache == CACHE_FILE) {
            if (!anchor_->source_cache_file.empty())
                ZB_TRACE("SourceCacheWriter: If successful, will replace source cache file %s\n",
                         anchor_->source_cache_file.c_str());
            // Binary mode stores the bytes as they came; text mode may change line ends on some
            // platforms.
            fp_ = ZBOpenTemp(filename_, ".html", "wb");
            if (!fp_) {
                ZB_TRACE("SourceCacheWriter: Cannot open source cache file for URL %s\n", address.c_str());
                return false;
            }
            ZB_TRACE("SourceCacheWriter: Caching source for URL %s in file %s\n", address.c_str(), filename_.c_str());
        } else {
            if (anchor_->source_cache_chunk)
                ZB_TRACE("SourceCacheWriter: If successful, will replace memory chunk %p\n",
                         static_cast<void *>(anchor_->source_cache_chunk.get()));
            chunk_ = std::make_unique<HTChunk>(HTChunk::WhenFull::Fail);
            ZB_TRACE("SourceCacheWriter: Caching source for URL %s in memory chunk %p\n", address.c_str(),
                     static_cast<void *>(chunk_.get()));
        }
        return true;
    }

    /// Gives the target back when the copy cannot be made.
    HTStreamPtr releaseTarget() { return std::move(target_); }

    std::string_view className() const override { return "PassThruCache"; }

    void put_character(char c) override
    {
        copy(std::string_view(&c, 1));
        target_->put_character(c);
    }
    void put_string(std::string_view text) override
    {
        copy(text);
        target_->put_string(text);
    }
    void put_block(std::string_view bytes) override
    {
        copy(bytes);
        target_->put_block(bytes);
    }

    void free() override
    {
        commit();
        target_->free();
    }

    void abort(int error) override
    {
        // A setting of 1 keeps the part of the page received before the abort, through the same
        // commit() as a normal end; any other value deletes it.
        if (setting::source_cache_for_aborted == 1) {
            status_ = 0;
            commit();
        } else {
            drop();
        }
        target_->abort(error);
    }

    ~CacheThruStream() override
    {
        // commit() and drop() set fp_ to null once they close it, so the file is closed here only
        // when neither has run, and never twice.
        if (fp_)
            ZBCloseTempFP(fp_);
    }

private:
    void copy(std::string_view bytes)
    {
        // After the first failure nothing more is written, since later bytes would otherwise
        // follow a lost block as if nothing were missing. Once commit() or drop() has emptied both
        // fp_ and chunk_, this does nothing.
        if (status_ != 0 || bytes.empty())
            return;
        if (fp_) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), fp_) != bytes.size() || std::ferror(fp_))
                status_ = -1;
        } else if (chunk_) {
            chunk_->append(bytes);
            if (chunk_->failed())
                status_ = -1;
        }
    }

    void removePrevious()
    {
        // Both kinds are checked, whichever one the new copy uses, so after a change of setting
        // the anchor does not end up holding a file and a chunk.
        if (!anchor_->source_cache_file.empty()) {
            ZB_TRACE("SourceCacheWriter: Removing previous file %s\n", anchor_->source_cache_file.c_str());
            ZBRemoveTemp(anchor_->source_cache_file.view());
            anchor_->source_cache_file.reset();
        }
        if (anchor_->source_cache_chunk) {
            ZB_TRACE("SourceCacheWriter: Removing previous memory chunk %p\n",
                     static_cast<void *>(anchor_->source_cache_chunk.get()));
            anchor_->source_cache_chunk.reset();
        }
    }

    void commit()
    {
        removePrevious();
        std::string address(anchor_->address());
        if (fp_) {
            // fwrite may only have filled the stdio buffer, so a full disk can first show up at
            // this flush. The check has to come before the close, after which fp_ can no longer be
            // queried.
            if (std::fflush(fp_) != 0 || std::ferror(fp_))
                status_ = -1;
            ZBCloseTempFP(fp_);
            fp_ = nullptr;
            if (status_ != 0) {
                if (!state.ZBSourceCacheErrorReported)
                    ZBShowAlert(_("Source cache error - disk full?"));
                state.ZBSourceCacheErrorReported = true;
                ZBRemoveTemp(filename_);
            } else {
                ZB_TRACE("SourceCacheWriter: Committing file %s for URL %s to anchor\n", filename_.c_str(),
                         address.c_str());
                HTSACopy(anchor_->source_cache_file, filename_);
            }
            return;
        }
        if (status_ != 0) {
            if (chunk_)
                ZB_TRACE("SourceCacheWriter: memory chunk %p had errors.\n", static_cast<void *>(chunk_.get()));
            chunk_.reset();
            ZBShowAlert(_("Source cache error - not enough memory!"));
        }
        if (chunk_) {
            ZB_TRACE("SourceCacheWriter: Committing memory chunk %p for URL %s to anchor\n",
                     static_cast<void *>(chunk_.get()), address.c_str());
            anchor_->source_cache_chunk = std::move(chunk_);
        }
    }

    void drop()
    {
        if (fp_) {
            ZBCloseTempFP(fp_);
            fp_ = nullptr;
            ZB_TRACE("SourceCacheWriter: Removing active file %s\n", filename_.c_str());
            ZBRemoveTemp(filename_);
            filename_.clear();
        }
        if (chunk_) {
            ZB_TRACE("SourceCacheWriter: Removing active memory chunk %p\n", static_cast<void *>(chunk_.get()));
            chunk_.reset();
        }
    }

    // Not owned: it has to outlive the stream, because commit() writes the result into it at the
    // very end.
    HTParentAnchor *anchor_;
    HTStreamPtr target_;
    std::FILE *fp_ = nullptr;
    std::string filename_;
    std::unique_ptr<HTChunk> chunk_;
    // 0 while the copy is good, -1 after a failed write or append.
    int status_ = 0;
};

} // namespace

void CacheThru_rearmErrorAlert() { state.ZBSourceCacheErrorReported = false; }

HTStreamPtr CacheThru_new(HTParentAnchor *anchor, HTStreamPtr target)
{
    if (setting::source_cache == CACHE_NONE || !anchor || !target)
        return target;
    // An anchor without a protocol, or a protocol without a name, gives an empty name and so is
    // not cached.
    const HTProtocol *protocol = HTAnchor_protocol(anchor);
    std::string name = protocol && protocol->name ? protocol->name : "";
    if (name != "http" && name != "https") {
        ZB_TRACE("SourceCacheWriter: Protocol is \"%s\"; not cached\n", name.c_str());
        return target;
    }
    ZB_TRACE("start CacheThru_new\n");
    auto stream = std::make_unique<CacheThruStream>(anchor, std::move(target));
    // target was moved into the stream, so the pointer has to be taken back from it; returning
    // target here would hand the caller null.
    if (!stream->open()) {
        // The copy is given up; the page still goes to the tokenizer.
        return stream->releaseTarget();
    }
    return stream;
}
