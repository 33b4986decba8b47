/// printf formats with typed arguments.
///
/// `%s` takes any kind of string and `%d`, `%u`, `%x`, `%o` and `%c` any integer or enum; size modifiers are accepted
/// and not needed. A format that does not match its arguments, as a faulty translation may not, is harmless.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

/// One argument of a format.
struct PrintfArgument {
    enum class Kind { Text, Signed, Unsigned, Real, Pointer };

    PrintfArgument(const char *value) : kind(Kind::Text), text(value ? value : "(null)") {}
    PrintfArgument(char *value) : PrintfArgument(static_cast<const char *>(value)) {}
    PrintfArgument(double value) : kind(Kind::Real), real(value) {}

    template <class T>
        requires std::is_class_v<T> && std::is_convertible_v<const T &, std::string_view> PrintfArgument(const T &value)
            : kind(Kind::Text), text(value)
        {
        }

        template <class T>
            requires std::is_integral_v<T> || std::is_enum_v<T> PrintfArgument(T value)
                : kind(std::is_unsigned_v<T> ? Kind::Unsigned : Kind::Signed), integer(static_cast<long long>(value))
            {
            }

            template <class T> PrintfArgument(const T *value) : kind(Kind::Pointer), pointer(value) {}

            Kind kind;
            std::string_view text;
            long long integer = 0;
            double real = 0;
            const void *pointer = nullptr;
};

using PrintfArguments = std::initializer_list<PrintfArgument>;

void appendFormatted(std::string &out, std::string_view format, PrintfArguments arguments);
void writeFormatted(std::FILE *stream, std::string_view format, PrintfArguments arguments);

/// The formatted text.
template <class... Args> [[nodiscard]] std::string HTSprintf(std::string_view format, const Args &...args)
{
    std::string out;
    appendFormatted(out, format, {args...});
    return out;
}

/// Appends the formatted text to `out`.
template <class... Args> void HTSAPrintfCat(std::string &out, std::string_view format, const Args &...args)
{
    appendFormatted(out, format, {args...});
}

/// Writes the formatted text to `stream`. A failure shows in the stream's error flag.
template <class... Args> void HTFprintf(std::FILE *stream, std::string_view format, const Args &...args)
{
    writeFormatted(stream, format, {args...});
}
