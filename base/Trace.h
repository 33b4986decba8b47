/// Trace output. A trace costs one flag test while tracing is off: its arguments are not even computed.
/// Mask secrets before they get here.
#pragma once

#include "base/Printf.h"
#include "base/Settings.h"

#include <cstdio>
#include <string>
#include <string_view>

/// The wordy traces that `trace_mask` switches on besides.
enum class TraceGroup {
    Tokenizer = 1,
    Style = 2,
    Table = 4,
    Configuration = 8,
    ByteStrings = 16,
    Timing = 256,
};

/// The trace toggle or the trace log has turned tracing the other way from the setting trace (which only start-up
/// writes); the trace module's own, read here so that the check at every trace costs no call.
extern const bool &ZBTraceSwitched;
/// Tracing is on: the setting trace until the trace toggle or the trace log turns it off or on.
inline bool ZBTracing() { return setting::trace != ZBTraceSwitched; }
/// Turns tracing on or off for the rest of the run.
void ZBSetTracing(bool on);

inline bool isTracing(TraceGroup group) { return ZBTracing() && (setting::trace_mask & static_cast<int>(group)); }

/// The trace log while one is open, or null.
std::FILE *ZBTraceLog();
/// Makes `log` (null: none) the trace log and returns the one before; the trace log's module opens and closes it.
std::FILE *ZBSetTraceLog(std::FILE *log);

/// The open trace log, or standard error.
std::FILE *ZBTraceStream();

/// Writes a trace line and leaves `errno` as it was.
[[gnu::cold]] void writeTrace(std::string_view format, PrintfArguments arguments);

// The arguments are gathered in a cold lambda of their own, so that the function that traces keeps no room for
// them in its frame and no code for them in its hot path.
#define ZB_TRACE_WHEN(condition, format, ...)                                                                          \
    do {                                                                                                               \
        if (condition) [[unlikely]]                                                                                    \
            [](std::string_view trace_format, const auto &...trace_arguments) __attribute__((cold, noinline))          \
            {                                                                                                          \
                writeTrace(trace_format, {trace_arguments...});                                                        \
            }                                                                                                          \
        (format __VA_OPT__(, ) __VA_ARGS__);                                                                           \
    } while (false)

/// `ZB_TRACE("Module: got %s\n", text)`, formatted as by `HTSprintf`.
#define ZB_TRACE(...) ZB_TRACE_WHEN(ZBTracing(), __VA_ARGS__)
/// A trace that belongs to a `TraceGroup`.
#define ZB_TRACE_IF(group, ...) ZB_TRACE_WHEN(isTracing(group), __VA_ARGS__)

/// Arbitrary bytes as an argument for a trace: what is not printable or white space becomes a backslash escape.
[[nodiscard]] std::string HTTraceEscapedBytes(std::string_view bytes);
