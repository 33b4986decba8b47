#include "base/Trace.h"

#include "base/Ascii.h"

#include <cerrno>
#include <utility>

namespace {

struct TraceState {
    bool switched = false;
    std::FILE *log = nullptr;
};
TraceState state;

} // namespace

const bool &ZBTraceSwitched = state.switched;
void ZBSetTracing(bool on) { state.switched = on != setting::trace; }

std::FILE *ZBTraceLog() { return state.log; }
std::FILE *ZBSetTraceLog(std::FILE *log) { return std::exchange(state.log, log); }
std::FILE *ZBTraceStream() { return state.log ? state.log : stderr; }

void writeTrace(std::string_view format, PrintfArguments arguments)
{
    int error = errno;
    writeFormatted(ZBTraceStream(), format, arguments);
    std::fflush(ZBTraceStream());
    errno = error;
}

std::string HTTraceEscapedBytes(std::string_view bytes)
{
    std::string escaped;
    for (char c : bytes) {
        switch (c) {
        case '\t': escaped += "\\t"; break;
        case '\f': escaped += "\\f"; break;
        case '\r': escaped += "\\r"; break;
        case '\\': escaped += "\\\\"; break;
        default:
            if (isAsciiPrint(c) || isAsciiSpace(c))
                escaped += c;
            else
                HTSAPrintfCat(escaped, "\\%03o", byteOf(c));
        }
    }
    return escaped;
}
