/// The format registry: the conversions and presentations from one format to another, the rule by which one is
/// chosen, and `StreamStack`, which builds the chain of streams for a pair of formats. Also the load status that load
/// functions and pumps return, and two small streams of the registry: the error sink and the line-end converter.
#pragma once

#include "base/HTAtom.h"
#include "base/HTList.h"
#include "base/HeapString.h"
#include "library/streams/HTStream.h"
#include "library/streams/LoadState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

struct HTParentAnchor;

/// A format is an atom: a MIME type such as "text/html", or one of the internal names below. Compared by address.
using HTFormat = const HTAtom *;

/// Show to the user.
HTFormat WWW_PRESENT();
/// Raw source.
HTFormat WWW_SOURCE();
/// Batch output to standard output.
HTFormat WWW_DUMP();
HTFormat WWW_DOWNLOAD();
/// A response with header lines.
HTFormat WWW_MIME();
HTFormat WWW_REDIRECTION(); // "message/x-http-redirection"
HTFormat WWW_COMPRESSED();
HTFormat WWW_DEBUG();
/// A directory-editing view.
HTFormat WWW_DIRED();
/// Any format.
HTFormat WWW_WILDCARD(); // "*"

/// The result of a load function or a pump. Besides the named values a load may give an HTTP status, or another
/// negative number for an error of its own; any negative status is a failure.
enum class HTLoadStatus : int {
    Loaded = 200,
    /// Partly loaded: what arrived is kept and shown.
    Partial = 206,
    /// The new address is in `LoadOutcome::redirectionLocation`.
    Redirecting = 399,
    /// Nothing to show; the previous page stays.
    NoData = -204,
    /// Cancelled before a transfer; no message wanted.
    NotLoaded = -29999,
    Interrupted = -29998,
    /// No protocol for the scheme.
    NoProtocol = -401,
    /// Forbidden by a rule.
    Forbidden = -403,
    Failed = -1,
    /// The connection was reset before any data came.
    ResetBeforeData = -2,
    /// The response broke a limit of its parser, which showed why; nothing of it is kept.
    Refused = -3,
};
namespace load {
inline constexpr HTLoadStatus Loaded = HTLoadStatus::Loaded;
inline constexpr HTLoadStatus Partial = HTLoadStatus::Partial;
inline constexpr HTLoadStatus Redirecting = HTLoadStatus::Redirecting;
inline constexpr HTLoadStatus NoData = HTLoadStatus::NoData;
inline constexpr HTLoadStatus NotLoaded = HTLoadStatus::NotLoaded;
inline constexpr HTLoadStatus Interrupted = HTLoadStatus::Interrupted;
inline constexpr HTLoadStatus NoProtocol = HTLoadStatus::NoProtocol;
inline constexpr HTLoadStatus Forbidden = HTLoadStatus::Forbidden;
inline constexpr HTLoadStatus Failed = HTLoadStatus::Failed;
inline constexpr HTLoadStatus ResetBeforeData = HTLoadStatus::ResetBeforeData;
inline constexpr HTLoadStatus Refused = HTLoadStatus::Refused;
} // namespace load

/// The status as the number it stands for, and back: for an HTTP status or an error number carried as a status.
constexpr int HTLoadCode(HTLoadStatus status) { return static_cast<int>(status); }
constexpr HTLoadStatus HTLoadStatusOf(int code) { return static_cast<HTLoadStatus>(code); }
/// Any negative status.
constexpr bool HTLoadFailed(HTLoadStatus status) { return HTLoadCode(status) < 0; }

/// Media classes of presentations, one bit each; `setting::preferred_media_types` is a mask of them.
enum MediaClass : int {
    MEDIA_INTERNAL = 1,       // built-in internal conversions
    MEDIA_BUILTIN_VIEWER = 2, // built-in viewers and save conversions
    MEDIA_CONFIGURED = 4,     // viewers of the configuration and rules files
    MEDIA_PERSONAL_MAILCAP = 8,
    MEDIA_SYSTEM_MAILCAP = 16,
};

/// The mask of a "preferred_media_types" name: "INTERNAL" 1, "CONFIGFILE" 5, "USER" 13, "SYSTEM" 29, "ALL" 31; none
/// for another name.
std::optional<int> HTMediaMaskFor(std::string_view name);

struct HTPresentation;

/// Makes the head of a new chain that writes into `sink`, taking the sink over; or returns null and leaves the sink.
using HTConverter = HTStreamPtr (*)(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                                    HTStreamPtr &sink);

/// One registered conversion (an internal converter) or presentation (an external viewer).
struct HTPresentation {
    HTFormat rep = nullptr;
    /// "www/present" for every external viewer.
    HTFormat rep_out = nullptr;
    HTConverter converter = nullptr;
    /// The viewer command template; unset for internal conversions.
    HeapString command;
    /// A mailcap test still to be run when the record is chosen.
    HeapString test;
    float quality = 1.0f;
    float secs = 0.0f;
    float secs_per_byte = 0.0f;
    /// Kept, never compared with anything.
    int64_t maxbytes = 0;
    /// Offered in the Accept list.
    bool get_accept = false;
    /// The media class.
    int accept_opt = MEDIA_INTERNAL;
};

/// The factors of a registration.
struct HTFactors {
    double quality = 1.0;
    double secs = 0.0;
    double secs_per_byte = 0.0;
    int maxbytes = 0;
    int media = MEDIA_INTERNAL;
};

/// The registry, newest first: wherever the first record in list order decides, later registrations win.
HTList<std::unique_ptr<HTPresentation>> &HTFormat_presentationList();

/// Registers an external viewer for `rep` ("*" only replaces the default presentation, which no choice consults).
void HTSetPresentation(std::string_view rep, std::optional<std::string_view> command,
                       std::optional<std::string_view> test, HTFactors factors);
/// Registers an internal converter.
void HTSetConversion(std::string_view rep_in, std::string_view rep_out, HTConverter converter, HTFactors factors);

/// The record for the pair: an exact match from the list, or, with `fill`, the best wildcard match copied into `fill`
/// with the asked pair; null when none fits. A record's test runs with the anchor's Content-Type parameters.
const HTPresentation *FindPresentation(HTFormat rep_in, HTFormat rep_out, HTPresentation *fill, HTParentAnchor *anchor);

/// The head of a chain that turns `rep_in` into `rep_out` and writes into `sink`, which it takes over; the sink
/// itself when the two are the same. Null when nothing fits or the converter fails: the caller still has the sink.
HTStreamPtr StreamStack(HTFormat rep_in, HTFormat rep_out, HTStreamPtr &sink, HTParentAnchor *anchor,
                        LoadOutcome &outcome);

/// Moves the first exact record for the pair to the head of the list.
void HTFormat_moveToFront(HTFormat rep_in, HTFormat rep_out);
/// Marks the records that go into the Accept list, for the current `setting::preferred_media_types`.
void HTFilterPresentations();
/// The estimated worth of converting a document of `length` bytes; -1e30 when there is no way.
double HTFormat_stackValue(HTFormat rep_in, HTFormat rep_out, double initial_value, int64_t length);

/// A sink for a body that is not to be shown: giving it data sets the `errorStreamWritten` of `outcome`.
HTStreamPtr ErrorStream_new(LoadOutcome &outcome);
/// Turns network line ends into local ones: CR LF becomes LF; a lone CR is passed on when the next byte comes.
HTStreamPtr NetToText(HTStreamPtr sink);
