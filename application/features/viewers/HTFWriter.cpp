// The file writer and its converters: save, dump, hand to a viewer, unpack.
#include "application/features/viewers/HTFWriter.h"

#include "application/document/Settings.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/Settings.h"
#include "application/system/ExternalPrograms.h"
#include "application/system/Paths.h"
#include "application/system/TempFiles.h"
#include "application/terminal/Curses.h"
#include "application/terminal/Host.h"
#include "application/terminal/KeyInput.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/ShellCommand.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/host/Addresses.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/LoadState.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Stored in endCommand_ in place of a shell command. free() compares against it, so a plain save
// goes through the same closing steps as a viewer but runs nothing.
constexpr std::string_view saveToFileMarker = "SaveToFile";

// Bytes arrive through the put methods, then free() ends a complete document and abort() a
// cancelled one. An empty endCommand_ means the bytes are the whole job. A set one means a
// temporary file that has to be closed, and then unpacked, viewed or kept.
class FileWriterStream final : public HTStream {
public:
    explicit FileWriterStream(std::FILE *file) : file_(file) {}

    std::string_view className() const override { return "FileWriter"; }

    void put_character(char c) override
    {
        // Once closeFile() has cleared file_, later bytes are dropped silently instead of reaching
        // a closed stream.
        if (file_ && std::putc(c, file_) == EOF)
            writeFailed();
    }
    void put_string(std::string_view text) override { put_block(text); }
    void put_block(std::string_view bytes) override
    {
        if (file_ && !writeBytes(file_, bytes))
            writeFailed();
    }

    void abort(int) override
    {
        // The result is ignored because the file is about to be discarded. It is closed before its
        // name is removed.
        closeFile();
        viewer_.reset();
        // Only a pending command makes the file disposable. free() resets endCommand_, so an abort
        // after it deletes nothing.
        if (endCommand_) {
            endCommand_.reset();
            removeFile();
        }
    }

    void free() override;

    // Null once closed. It may be stdout, which is flushed but never closed here.
    std::FILE *file_;
    /// A viewer or unpacking command, or the marker of a plain save.
    std::optional<std::string> endCommand_;
    /// The file to remove on cancel.
    std::string removeOnAbort_;
    /// The viewer of the unpacked file; none: it is shown here.
    std::optional<std::string> viewer_;
    // input_ decides in free() whether the file still has to be unpacked. output_ is the format in
    // which finishCompressed() loads the unpacked copy.
    HTFormat input_ = nullptr, output_ = nullptr;
    HTParentAnchor *anchor_ = nullptr;
    // Kept from the converter that made this writer, and handed on when the unpacked copy is
    // loaded.
    HTStreamPtr sink_;
    /// The file is registered as temporary.
    bool temporary_ = false;

private:
    /// A failure is alerted once, and the load fails: no viewer or download page gets the short file.
    void writeFailed()
    {
        if (failed_)
            return;
        failed_ = true;
        HTLoad_outcome.outputFailed = true;
        ZBShowAlert(HTSprintf("%.60s: %.60s: %.60s", "HTFWriter_write", className(), std::strerror(errno)));
    }

    // True when everything reached the file. A second call finds file_ null and also returns true,
    // so closing twice does no harm.
    bool closeFile()
    {
        if (!file_)
            return true;
        // ferror also reports a write that failed earlier, which a successful flush of the
        // remaining bytes would hide.
        bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
        if (temporary_)
            ZBCloseTempFP(file_); // the registry closes its own files
        else if (file_ != stdout)
            ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        return ok;
    }

    void removeFile()
    {
        if (removeOnAbort_.empty())
            return;
        chmod(removeOnAbort_.c_str(), 0600);
        // A file that is already gone counts as removed, so ENOENT raises no alert.
        if (unlink(removeOnAbort_.c_str()) != 0 && errno != ENOENT)
            ZBShowAlert(
                HTSprintf("%.60s '%.400s': %.60s", _("Error deleting file"), removeOnAbort_, std::strerror(errno)));
        ZBRemoveTemp(removeOnAbort_);
        // With the name cleared, a second call returns at once.
        removeOnAbort_.clear();
    }

    void HTFWriter_gunzipSaved();
    /// Unpacks the file and shows it; true when a batch run goes on to write the page.
    bool finishCompressed();
    void runViewer(const std::string &command);
    [[noreturn]] void endBatchRun();

    // Never cleared once set. It makes free() discard the file and a batch run exit with 1.
    bool failed_ = false;
};

/// What a document that unpacks past the limit is told: it is kept as far as the limit, as after an interrupted
/// transfer, and its load counts as incomplete.
void sayCutShort()
{
    // The shift turns bytes into GiB: 1 << 30 bytes gives 1.
    ZBShowAlert(HTSprintf(_("The document unpacks to more than %d GiB; the rest is left out."), ZBUnpackedLimit >> 30));
}

/// Unpacks into a new temporary file, which a signal that ends the program during the unpack removes too, and then
/// moves it over `target`, which stays or becomes registered.
ZBUnpacked unpackInto(const std::string &command, const std::string &target)
{
    // The target is touched only by the final rename, so a failed unpack leaves it as it was. This
    // also lets the command read the target itself, as HTFWriter_gunzipSaved() has it do; writing
    // there directly would destroy the input.
    std::string unpacked;
    std::FILE *made = ZBOpenTemp(unpacked, ".tmp", "b");
    if (!made)
        return ZBUnpacked::Failed;
    // Only the reserved name is needed. ZBUnpackToFile() unlinks this file and creates its own
    // under the same name.
    ZBCloseTempFP(made);
    ZBUnpacked result = ZBUnpackToFile(command, unpacked);
    // A document cut short is moved into place like a whole one; only Failed keeps the target out
    // of reach.
    if (result != ZBUnpacked::Failed && std::rename(unpacked.c_str(), target.c_str()) != 0)
        result = ZBUnpacked::Failed;
    // A target that is already registered keeps its entry, so the intermediate name is just
    // dropped. Otherwise the entry moves to the new name with the file.
    if (result == ZBUnpacked::Failed || ZBIsTempFile(target))
        ZBRemoveTemp(unpacked);
    else
        ZBRenamedTemp(unpacked, target);
    return result;
}

void FileWriterStream::runViewer(const std::string &command)
{
    ZBShowProgress(command);
    // The program gets the terminal to itself while it runs. A dump has no screen to stop or
    // restore.
    if (!setting::ZBDumpMode)
        ZBStopCurses();
    ZBSystem(command);
    if (!setting::ZBDumpMode)
        ZBStartCurses();
}

// Unpacks the saved file in place under the same name, so a viewer command already built with that
// path reads the unpacked bytes. If there is no program or it fails, the file stays compressed and
// free() carries on with it.
void FileWriterStream::HTFWriter_gunzipSaved()
{
    std::string saved(anchor_->local_copy_file.view());
    const char *gunzip = HTGetProgramPath(ppUNCOMPRESS);
    if (!gunzip)
        return;
    ZBUnpacked result = unpackInto(HTBuildCommand("%s < %s", {Unquoted{gunzip}, saved}), saved);
    if (result == ZBUnpacked::Failed) {
        ZB_TRACE("HTFWriter: could not unpack %s\n", saved);
        return;
    }
    if (result == ZBUnpacked::CutShort) {
        HTLoad_outcome.loadIncomplete = true;
        sayCutShort();
    }
    struct stat status {};
    // The recorded length was that of the compressed body, so it is taken again from the unpacked
    // file.
    if (stat(saved.c_str(), &status) == 0)
        anchor_->actual_length = status.st_size;
}

bool FileWriterStream::finishCompressed()
{
    std::string compressed(anchor_->local_copy_file.view());
    std::string name = compressed;
    // Takes off the ending that HTCompressed() put on: a name ending in .html.bz2 loses four
    // characters and ends in .html. The loop stops at the first match, so only one ending goes.
    for (std::string_view suffix : {".gz", ".zz", ".bz2", ".Z"})
        if (endsWithNoCase(name, suffix)) {
            name.resize(name.size() - suffix.size());
            break;
        }
    if (!setting::ZBDumpMode)
        ZBShowProgress(*endCommand_);
    ZBUnpacked unpacked = unpackInto(*endCommand_, name);
    if (unpacked == ZBUnpacked::Failed) {
        // What the program said on its way out went over the screen.
        if (!setting::ZBDumpMode)
            ZBForceRepaint();
        ZBShowAlert(_("Error uncompressing temporary file!"));
        unlink(compressed.c_str());
        ZBRemoveTemp(compressed);
        // The anchor must not go on naming a file that has just been deleted.
        anchor_->local_copy_file.reset();
        HTLoad_outcome.outputFailed = true;
        return false;
    }
    // Has to wait until the unpack is over, since the command reads this file.
    ZBRemoveTemp(compressed);
    bool cutShort = unpacked == ZBUnpacked::CutShort;
    if (cutShort)
        HTLoad_outcome.loadIncomplete = true;
    // From here on the anchor describes the unpacked copy. The encoding changes with the file
    // name, so that nothing takes the body for compressed again.
    HTSACopy(anchor_->local_copy_file, name);
    HTSACopy(anchor_->content_encoding, "binary");
    std::string url = ZBFileURLFromPath(name);
    if (!setting::ZBDumpMode)
        ZBStoreMessage(HTSprintf(_("Using %s"), url));
    // The template is expanded only now, because the viewer must be given the unpacked name. The
    // notice comes first, before the program takes over the terminal.
    if (viewer_) {
        if (cutShort)
            sayCutShort();
        runViewer(HTInit_expandCommand(*viewer_, name, anchor_->content_type_params.view()));
        return false;
    }
    HTAnchor_copyUCInfoStage(anchor_, UC_STAGE_PARSER, UC_STAGE_DELIVERED, -1);
    // The unpacked copy is read as a local file of its own, under the type and charset the document came with.
    LoadRequest local;
    HTLoadFile(url, anchor_, output_, std::move(sink_), local);
    // Said once the page is in, so that the reading of the file does not hide it.
    if (cutShort)
        sayCutShort();
    // Only a dump of a rendered page returns true, which makes free() return without ending the
    // process. A dump in another format returns false and ends in endBatchRun().
    if (!(setting::ZBDumpMode && output_ == WWW_PRESENT()))
        return false;
    // A batch run goes on to write the page just rendered.
    ZBRemoveTemp(name);
    anchor_->local_copy_file.reset();
    return true;
}

// Ends the process, so temporary files and cookies are dealt with before the exit. With no other
// failure, a last reply status of 404 exits with 1 and one of 304 with 0.
[[noreturn]] void FileWriterStream::endBatchRun()
{
    if (anchor_ && anchor_->local_copy_file)
        ZBRemoveTemp(anchor_->local_copy_file);
    ZBStoreCookiesAtExit();
    if (HTLoad_outcome.loadIncomplete && anchor_)
        HTAccess_reportIncomplete(anchor_->address());
    // As a dump does: a document that did not come whole, or an error page of the server, fails the run.
    bool failed =
        failed_ || HTLoad_outcome.outputFailed || HTLoad_outcome.loadIncomplete || HTLoad_outcome.LastReplyStatus > 399;
    ZBExitRestoringSignals(failed ? 1 : 0);
}

void FileWriterStream::free()
{
    bool closed = true;
    // Flushing first brings out a late error, such as a full disk, while failed_ can still change
    // what happens below. For stdout this is the only flush, as it is not closed.
    if (file_ && std::fflush(file_) != 0)
        writeFailed();
    // The converters that set endCommand_ have all refused a null anchor, so anchor_ is used
    // unchecked in this branch.
    if (endCommand_) {
        // The commands open the file by name, so the last buffered bytes must be on disk before
        // one of them starts.
        closed = closeFile();
        if (!closed)
            writeFailed();
        if (failed_) {
            // A short file goes nowhere: no viewer, no download page.
            removeFile();
            endCommand_.reset();
            HTLoad_outcome.download_file.reset();
            anchor_->local_copy_file.reset();
        } else if (input_ == WWW_COMPRESSED()) {
            // On true the run has to go on and write the page, so this returns before
            // endBatchRun() could end it.
            if (finishCompressed()) {
                endCommand_.reset();
                viewer_.reset();
                return;
            }
        } else {
            // Applies when the input type and the content encoding both mean gzip, and must
            // precede the viewer, which reads the same path.
            if (anchor_->local_copy_file && !anchor_->no_content_encoding &&
                HTContentTypeToCompressType(input_->name) == cftGzip &&
                HTEncodingToCompressType(anchor_->content_encoding) == cftGzip)
                HTFWriter_gunzipSaved();
            if (*endCommand_ != saveToFileMarker)
                runViewer(*endCommand_);
            else if (!setting::ZBDumpMode)
                ZBStartCurses();
            // The file now belongs to the viewer or the download page, so cancelling may no longer
            // remove it.
            removeOnAbort_.clear();
        }
    } else if (file_ != stdout && !closeFile())
        writeFailed();
    viewer_.reset();
    endCommand_.reset();
    if (setting::ZBDumpMode)
        endBatchRun();
}

// Leaves temporary_ and endCommand_ unset, which suits stdout. Callers that open a temporary file
// must set both, or it would be closed past the registry and never acted on.
std::unique_ptr<FileWriterStream> writerFor(std::FILE *file, const HTPresentation &record, HTParentAnchor *anchor)
{
    auto writer = std::make_unique<FileWriterStream>(file);
    writer->input_ = record.rep;
    writer->output_ = record.rep_out;
    writer->anchor_ = anchor;
    return writer;
}

/// The suffix of a temporary file for the type: `fallback` where the type says nothing.
std::string suffixFor(HTParentAnchor *anchor, bool registryBeforeApplication)
{
    // The flag decides who answers for application types. A save passes false and gets .bin at
    // once; a viewer passes true, so the registered suffix wins and .bin is left for types without
    // one. An image type with no registered suffix ends at .html.
    std::string_view type = anchor->content_type;
    if (type == "text/html")
        return ".html";
    if (type.starts_with("text/"))
        return ".txt";
    if (!registryBeforeApplication && type.starts_with("application/"))
        return ".bin";
    std::string suffix =
        HTFile_suffixOf(HTAtom_for(type), anchor->content_encoding ? HTAtom_for(anchor->content_encoding) : nullptr);
    // An answer that does not begin with a dot is treated as no answer.
    if (suffix.starts_with('.'))
        return suffix;
    if (registryBeforeApplication && type.starts_with("application/"))
        return ".bin";
    return ".html";
}

std::FILE *openTemporary(HTParentAnchor *anchor, std::string &path, std::string_view suffix)
{
    // Copied, because the anchor's string is reset below while the name is still needed.
    std::string remembered(anchor->local_copy_file.view());
    // When the earlier name can be reused, the suffix argument is ignored. The anchor loses its
    // copy here, and the callers set it again once the file is open.
    if (!remembered.empty() && ZBReuseTempName(path, remembered)) {
        anchor->local_copy_file.reset();
        return ZBOpenTempRewrite(path, ".bin", "b");
    }
    return ZBOpenTemp(path, suffix, "b");
}

void writeSourceDecorations(std::FILE *file, HTParentAnchor *anchor)
{
    // Text put in front of an encoded body would spoil it for the unpacking program, and the tags
    // make sense only in HTML.
    if (anchor->content_type != "text/html" || anchor->content_encoding)
        return;
    std::string head;
    if (setting::prepend_base_to_source) {
        HTSAPrintfCat(head, "<!-- X-URL: %s -->\n", anchor->address());
        if (anchor->date) {
            HTSAPrintfCat(head, "<!-- Date: %s -->\n", anchor->date);
            // Last-Modified is left out when it repeats the Date line or holds the stamp one
            // second after the Unix epoch.
            if (anchor->last_modified && anchor->last_modified != anchor->date.view() &&
                anchor->last_modified != "Thu, 01 Jan 1970 00:00:01 GMT")
                HTSAPrintfCat(head, "<!-- Last-Modified: %s -->\n", anchor->last_modified);
        }
        // Content-Base goes before Content-Location. If the one chosen has a ZBURLTypeOf value of
        // 1 or less, as a missing one may, the document's own address is written instead.
        std::string_view base = anchor->content_base ? anchor->content_base.view() : anchor->content_location.view();
        HTSAPrintfCat(head, "<BASE HREF=\"%s\">\n\n", ZBURLTypeOf(base) > 1 ? base : anchor->address());
    }
    if (setting::prepend_charset_to_source && anchor->charset)
        HTSAPrintfCat(head, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%s\">\n\n",
                      anchor->charset);
    writeBytes(file, head);
}

/// A dump writes a body that is not rendered as it came, for a script to keep; a terminal would take its bytes as
/// commands, so there it is left out with a line on standard error, and the run fails. The source of a document is
/// still written, having been asked for by name.
[[noreturn]] void withholdFromTerminal(HTParentAnchor *anchor)
{
    // The anchor may be null, since HTSaveToFile() calls this before its own null check.
    std::string_view type = anchor ? std::string_view(anchor->content_type) : "";
    std::string_view address = anchor ? anchor->address() : "";
    HTFprintf(stderr, "%s\n",
              ZBVisibleControls(HTSprintf(_("zorbel: %s (%s) is not text and was not written to the terminal; "
                                            "redirect standard output to keep it."),
                                          address, type.empty() ? std::string_view(_("unknown type")) : type)));
    if (anchor && anchor->local_copy_file)
        ZBRemoveTemp(anchor->local_copy_file);
    ZBStoreCookiesAtExit();
    ZBExitRestoringSignals(1);
}

/// Asks whether a document that cannot be shown is to be downloaded.
bool downloadWanted(HTParentAnchor *anchor)
{
    std::string_view type = anchor->content_type;
    ZBShowStatus(type.empty() ? std::string(_("This file cannot be displayed on this terminal:  D)ownload, or C)ancel"))
                              : HTSprintf(_("%s  D)ownload, or C)ancel"), type),
                 ZBStatusKind::Ordinary);
    // Other keys are ignored and the question stands. A negative key cancels, so a read that keeps
    // failing cannot hold the loop.
    for (;;) {
        int key = ZBReadUpperKey();
        if (key == 'D' && !ZBKeyIsInterrupt(ZBKey(key)))
            return true;
        if (key == 'C' || key == 3 || key == 7 || ZBKeyIsInterrupt(ZBKey(key)) || key < 0) {
            ZBShowStatus(_("Cancelling file."), ZBStatusKind::Ordinary);
            return false;
        }
    }
}

} // namespace

ZBUnpacked ZBUnpackToFile(const std::string &command, const std::string &target, int64_t limit)
{
    // Clearing the name lets O_EXCL succeed, and O_EXCL guarantees a new file: nothing is written
    // through an existing file or link. Mode 0600 keeps it private to the user.
    unlink(target.c_str());
    int made = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    std::FILE *out = made >= 0 ? fdopen(made, "wb") : nullptr;
    if (!out) {
        if (made >= 0)
            close(made);
        return ZBUnpacked::Failed;
    }
    ZBCommandPipe pipe = ZBOpenCommandPipe(command, false);
    bool written = pipe.file != nullptr, cutShort = false;
    if (pipe.file) {
        std::vector<char> block(1 << 16);
        int64_t total = 0;
        // One byte more than the limit allows tells a document of exactly the limit from a longer one.
        while (written) {
            // With a limit of 10, the first read asks for 11 bytes. A 10-byte document yields 10,
            // then the next read asks for 1 and gets 0: Whole. An 11-byte one yields 11, of which
            // 10 are kept: CutShort. The request is never 0, so an empty read always means the end
            // or an error.
            size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(block.size()), limit - total + 1));
            size_t got = std::fread(block.data(), 1, want, pipe.file);
            if (got == 0)
                break;
            size_t kept = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(got), limit - total));
            written = writeBytes(out, std::string_view(block.data(), kept));
            total += static_cast<int64_t>(kept);
            if (kept < got) {
                cutShort = true;
                break;
            }
        }
        // An empty read may also be a read error, which must not pass for the end of the document.
        written = written && (cutShort || !std::ferror(pipe.file));
    }
    // Cut short, the program is left to end on its broken pipe.
    int status = ZBCloseCommandPipe(pipe);
    // The close comes first in the expression so that it happens even after a failed write, and
    // its own failure counts too.
    written = ZBCloseOutputFile(out) && written;
    // A non-zero status fails the unpack even if bytes arrived, since they may be only part of the
    // document. After a cut the status says nothing, because the program was stopped early.
    if (!written || (!cutShort && status != 0)) {
        unlink(target.c_str());
        return ZBUnpacked::Failed;
    }
    return cutShort ? ZBUnpacked::CutShort : ZBUnpacked::Whole;
}

HTStreamPtr HTFWriter_new(std::FILE *file)
{
    if (!file)
        return nullptr;
    // Takes over the file, which free() closes unless it is stdout. With no anchor and no command,
    // nothing else follows except the end of the run in dump mode.
    return std::make_unique<FileWriterStream>(file);
}

HTStreamPtr HTSaveToFile(const HTPresentation &record, HTParentAnchor *anchor, HTStreamPtr &sink)
{
    bool download = anchor && anchor->output_format == WWW_DOWNLOAD();
    if (setting::ZBDumpMode) {
        // Checked before a writer exists, so no byte of the body can reach the terminal.
        if (record.rep_out == WWW_PRESENT() && isatty(STDOUT_FILENO))
            withholdFromTerminal(anchor);
        auto writer = writerFor(stdout, record, anchor);
        if (download && anchor)
            writeSourceDecorations(stdout, anchor);
        return writer;
    }
    if (!anchor)
        return nullptr;
    // Set to true at each refusal below. A file that cannot be opened also returns null but leaves
    // it false, so the two can be told apart.
    HTLoad_outcome.errorStreamWritten = false;
    if (!download) {
        // A traversal is never stopped by a question; the document is marked as skipped.
        if (ZBTraversal()) {
            HTLoad_outcome.errorStreamWritten = true;
            HTLoad_outcome.traversal_skipped_file = true;
            return nullptr;
        }
        // Both restrictions must be on, and the override off, to refuse without asking. One alone
        // still leads to the question.
        if (restriction::download && restriction::disk_save && !setting::ZBdownloader_always_enabled) {
            ZBShowAlert(_("This file cannot be displayed on this terminal."));
            HTLoad_outcome.errorStreamWritten = true;
            return nullptr;
        }
        if (!downloadWanted(anchor)) {
            HTLoad_outcome.errorStreamWritten = true;
            return nullptr;
        }
    }
    std::string path;
    std::FILE *file = openTemporary(anchor, path, suffixFor(anchor, false));
    if (!file) {
        ZBShowAlert(_("Can't open output file!  Cancelling!"));
        return nullptr;
    }
    std::string_view type = anchor->content_type;
    if (type.starts_with("text/") || type == "application/postscript" || type == "application/x-RUNOFF-MANUAL")
        ZBShowInfo(HTSprintf(_("Content-type: %s"), type));
    auto writer = writerFor(file, record, anchor);
    // Tells closeFile() to close through the registry that opened the file.
    writer->temporary_ = true;
    HTSACopy(anchor->local_copy_file, path);
    HTSACopy(HTLoad_outcome.download_file, path);
    writer->removeOnAbort_ = path;
    writer->endCommand_ = std::string(saveToFileMarker);
    writer->sink_ = std::move(sink);
    ZBShowStatus(_("Retrieving file.  - PLEASE WAIT -"), ZBStatusKind::Ordinary);
    // Goes straight to the file before the writer gets its first byte, so these lines stand ahead
    // of the body.
    writeSourceDecorations(file, anchor);
    return writer;
}

HTStreamPtr HTDumpToStdout(const HTPresentation &record, HTParentAnchor *anchor, HTStreamPtr &)
{
    // The sink is left with the caller. No end command is set, so free() flushes stdout and, in
    // dump mode, ends the run.
    return writerFor(stdout, record, anchor);
}

HTStreamPtr HTSaveAndExecute(const HTPresentation &record, HTParentAnchor *anchor, HTStreamPtr &sink)
{
    // Tested before dump mode, so a traversal skips the document in either case.
    if (ZBTraversal()) {
        HTLoad_outcome.traversal_skipped_file = true;
        return nullptr;
    }
    // A dump starts no viewer; the body goes to standard output instead.
    if (setting::ZBDumpMode)
        return HTSaveToFile(record, anchor, sink);
    if (!anchor)
        return nullptr;
    std::string path;
    std::FILE *file = openTemporary(anchor, path, suffixFor(anchor, true));
    if (!file) {
        ZBShowAlert(_("Can't open temporary file!"));
        return nullptr;
    }
    auto writer = writerFor(file, record, anchor);
    writer->temporary_ = true;
    std::string templ(record.command.view());
    writer->viewer_ = templ;
    std::string params(anchor->content_type_params.view());
    std::string command = HTInit_expandCommand(templ, path, params);
    // A template that does not use the file name gets the document on standard input. The
    // parentheses make the redirection serve the whole command: in "a | b < file" it would feed b
    // alone, in "( a | b ) < file" it feeds a.
    if (!HTInit_usesFileName(templ))
        command = HTBuildCommand("( %s ) < %s", {Unquoted{command}, path});
    writer->endCommand_ = command;
    writer->removeOnAbort_ = path;
    HTSACopy(anchor->local_copy_file, path);
    return writer;
}

HTStreamPtr HTCompressed(const HTPresentation &record, HTParentAnchor *anchor, HTStreamPtr &sink)
{
    if (!anchor)
        return nullptr;
    const HTPresentation *viewer = nullptr;
    std::optional<std::string> unpack;
    CompressType kind = cftNone;
    if (anchor->content_encoding && anchor->content_type) {
        // Picks the presentation of the real type with the highest quality. The >= lets a later
        // entry win a tie: of 0.5, 1.0 and 1.0 the third is taken.
        for (const auto &candidate : HTFormat_presentationList())
            if (equalsNoCase(candidate->rep->name, anchor->content_type) && candidate->rep_out == WWW_PRESENT() &&
                (!viewer || candidate->quality >= viewer->quality))
                viewer = candidate.get();
        kind = HTEncodingToCompressType(anchor->content_encoding);
        // Each program unpacks its standard input to its standard output.
        static constexpr std::pair<int, const char *> programs[] = {
            {0, nullptr}, {ppUNCOMPRESS, ""}, {ppGZIP, " -d --no-name"}, {ppBZIP2, " -d"}, {ppINFLATE, ""}};
        // The table is indexed by the value of CompressType, so its rows must keep the order of
        // that enum. Without a program, unpack stays empty and the body is passed on still
        // compressed.
        if (kind != cftNone)
            if (const char *program = HTGetProgramPath(programs[kind].first))
                unpack = std::string(program) + programs[kind].second;
    }
    std::string_view type = anchor->content_type;
    bool wanted = viewer && unpack && !contains(type, ';') && anchor->output_format != WWW_DOWNLOAD() &&
                  record.rep_out != WWW_DOWNLOAD() && (!ZBTraversal() || type == "text/html" || type == "text/plain");
    if (!wanted) {
        std::string_view encoding = anchor->content_encoding;
        // The encoding becomes the type of the packed body: "gzip" and "x-gzip" both give
        // application/x-gzip, and an encoding containing a slash is used as it stands.
        std::string derived = encoding.empty() || type.empty() ? "application/octet-stream"
                              : contains(encoding, '/')        ? std::string(encoding)
                              : encoding.starts_with("x-")     ? "application/" + std::string(encoding)
                                                               : "application/x-" + std::string(encoding);
        return StreamStack(HTAtom_for(derived), record.rep_out, sink, anchor);
    }
    // The earlier copy goes before the anchor forgets its name, or nothing here could find it
    // again.
    if (anchor->local_copy_file)
        ZBRemoveTemp(anchor->local_copy_file);
    anchor->local_copy_file.reset();
    std::string suffix = type == "text/html"                ? ".html"
                         : type.starts_with("text/")        ? ".txt"
                         : type.starts_with("application/") ? ".bin"
                                                            : HTFile_suffixOf(HTAtom_for(type), nullptr);
    // The first character of the suffix text is replaced by a dot, so a gzip page ends in
    // .html.gz. finishCompressed() takes that last part off again.
    suffix += std::string(".") + (HTCompressTypeSuffix(kind) + 1);
    std::string path;
    std::FILE *file = ZBOpenTemp(path, suffix, "b");
    if (!file) {
        ZBShowAlert(_("Can't open temporary file!"));
        return nullptr;
    }
    // Built without writerFor() because input_ must be the compressed format, whatever the record
    // says: free() tests for it to choose the unpacking branch.
    auto writer = std::make_unique<FileWriterStream>(file);
    writer->temporary_ = true;
    writer->input_ = WWW_COMPRESSED();
    writer->output_ = record.rep_out;
    writer->anchor_ = anchor;
    writer->endCommand_ = HTBuildCommand("%s < %s", {Unquoted{*unpack}, path});
    if (!setting::ZBDumpMode && !ZBTraversal())
        writer->viewer_ = std::string(viewer->command.view());
    // A presentation without a command is rendered here. An empty string would still count as a
    // viewer, so the optional itself has to be empty.
    if (!viewer->command)
        writer->viewer_.reset();
    writer->removeOnAbort_ = path;
    // Moved only after the last failure return, so a caller that gets null still has its sink.
    writer->sink_ = std::move(sink);
    HTSACopy(anchor->local_copy_file, path);
    return writer;
}
