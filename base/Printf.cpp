#include "base/Printf.h"

#include "base/Ascii.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

using Kind = PrintfArgument::Kind;

constexpr int noPrecision = -1;
constexpr int widestField = 100'000;

/// What stands between a '%' and the end of its conversion.
struct Conversion {
    std::string flags;
    int width = 0;
    int precision = noPrecision;
    char letter = 0;
};

class Formatter {
public:
    Formatter(std::string &out, std::string_view format, PrintfArguments arguments)
        : out_(out), rest_(format), arguments_(arguments)
    {
    }

    void run()
    {
        for (size_t percent; (percent = rest_.find('%')) != std::string_view::npos;) {
            out_ += rest_.substr(0, percent);
            rest_.remove_prefix(percent + 1);
            if (rest_.empty() || take('%'))
                out_ += '%';
            else
                convert();
        }
        out_ += rest_;
    }

private:
    bool take(char c)
    {
        if (!rest_.starts_with(c))
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    std::string_view takeAny(std::string_view set)
    {
        std::string_view run = rest_.substr(0, rest_.find_first_not_of(set));
        rest_.remove_prefix(run.size());
        return run;
    }

    const PrintfArgument *nextArgument() { return next_ < arguments_.size() ? arguments_.begin() + next_++ : nullptr; }

    int takeNumber()
    {
        if (take('*')) {
            const PrintfArgument *argument = nextArgument();
            return argument ? static_cast<int>(std::clamp<long long>(argument->integer, -widestField, widestField)) : 0;
        }
        int number = 0;
        for (char digit : takeAny("0123456789"))
            number = std::min(number * 10 + (digit - '0'), widestField);
        return number;
    }

    /// Translations reorder their arguments with "%2$s".
    void takePosition()
    {
        if (!isAsciiDigit(rest_.front()))
            return;
        std::string_view start = rest_;
        int position = takeNumber();
        if (position > 0 && take('$'))
            next_ = position - 1;
        else
            rest_ = start;
    }

    Conversion takeConversion()
    {
        Conversion conversion;
        takePosition();
        conversion.flags = takeAny("-+ #0");
        conversion.width = takeNumber();
        if (conversion.width < 0) {
            conversion.flags += '-';
            conversion.width = -conversion.width;
        }
        if (take('.'))
            conversion.precision = std::max(takeNumber(), noPrecision);
        takeAny("hlzjtL");
        if (!rest_.empty()) {
            conversion.letter = rest_.front();
            rest_.remove_prefix(1);
        }
        return conversion;
    }

    void convert()
    {
        Conversion conversion = takeConversion();
        const PrintfArgument *argument = nextArgument();
        if (!argument)
            return;
        switch (argument->kind) {
        case Kind::Text: return putText(conversion, argument->text);
        case Kind::Signed:
        case Kind::Unsigned: return putInteger(conversion, *argument);
        case Kind::Real: return putThroughLibrary(conversion, "", oneOf(conversion.letter, "fegEG"), argument->real);
        case Kind::Pointer: return putThroughLibrary(conversion, "", 'p', argument->pointer);
        }
    }

    /// `letter` when it is one of `allowed`, else the first of these.
    static char oneOf(char letter, std::string_view allowed)
    {
        return allowed.find(letter) != std::string_view::npos ? letter : allowed.front();
    }

    void putText(const Conversion &conversion, std::string_view text)
    {
        if (conversion.precision != noPrecision)
            text = text.substr(0, conversion.precision);
        size_t padding = std::max<size_t>(conversion.width, text.size()) - text.size();
        bool left = conversion.flags.find('-') != std::string::npos;
        if (!left)
            out_.append(padding, ' ');
        out_ += text;
        if (left)
            out_.append(padding, ' ');
    }

    void putInteger(const Conversion &conversion, const PrintfArgument &argument)
    {
        if (conversion.letter == 'c') {
            char c = static_cast<char>(argument.integer);
            return putText(conversion, {&c, 1});
        }
        char letter = oneOf(conversion.letter, argument.kind == Kind::Signed ? "dxXo" : "uxXo");
        bool decimal = letter == 'd' || (letter == 'u' && argument.integer >= 0);
        if (decimal && conversion.flags.empty() && conversion.precision == noPrecision) {
            char digits[24];
            return putText(conversion, {digits, std::to_chars(digits, std::end(digits), argument.integer).ptr});
        }
        putThroughLibrary(conversion, "ll", letter, argument.integer);
    }

    template <class T> void putThroughLibrary(const Conversion &conversion, const char *size, char letter, T value)
    {
        std::string format = '%' + conversion.flags + "*.*" + size + letter;
        int length = std::snprintf(nullptr, 0, format.c_str(), conversion.width, conversion.precision, value);
        if (length <= 0)
            return;
        size_t start = out_.size();
        out_.resize(start + length);
        std::snprintf(&out_[start], length + 1, format.c_str(), conversion.width, conversion.precision, value);
    }

    std::string &out_;
    std::string_view rest_;
    PrintfArguments arguments_;
    size_t next_ = 0;
};

} // namespace

void appendFormatted(std::string &out, std::string_view format, PrintfArguments arguments)
{
    // An argument may be a view of `out`, which must then not move while it is read.
    std::string text;
    Formatter(text, format, arguments).run();
    if (out.empty() && out.capacity() < text.size())
        out = std::move(text);
    else
        out += text;
}

void writeFormatted(std::FILE *stream, std::string_view format, PrintfArguments arguments)
{
    std::string text;
    Formatter(text, format, arguments).run();
    std::fwrite(text.data(), 1, text.size(), stream);
}
