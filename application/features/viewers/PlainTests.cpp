// Mailcap tests answered in place. Most system mailcap files guard entries with checks such as
// `test -x /usr/bin/viewer` or `test -n "$DISPLAY"`; starting a shell for each costs more than the rest of start-up.
#include "application/features/viewers/PlainTests.h"

#include "base/Ascii.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Word {
    std::string text;
    /// Quoted or expanded: always an operand, never an operator.
    bool data = false;
};

bool isPlainWordChar(char c)
{
    return isAsciiAlnum(c) || std::string_view("_./,:+=@-!").find(c) != std::string_view::npos;
}
bool isNameStart(char c) { return isAsciiAlpha(c) || c == '_'; }
bool isNameChar(char c) { return isAsciiAlnum(c) || c == '_'; }

/// Variables that the shell sets or changes itself, so that the environment does not tell their value.
bool isShellVariable(std::string_view name)
{
    for (std::string_view own :
         {"PATH", "PWD", "OLDPWD", "PPID", "IFS", "PS1", "PS2", "PS4", "OPTIND", "OPTARG", "LINENO", "HISTSIZE"})
        if (name == own)
            return true;
    return false;
}

/// The text of a double-quoted stretch: plain characters and "$NAME" or "${NAME}".
std::optional<std::string> expandQuoted(std::string_view inside)
{
    std::string out;
    for (size_t i = 0; i < inside.size();) {
        char c = inside[i];
        if (c == '`' || c == '\\')
            return std::nullopt;
        if (c != '$') {
            out += c;
            ++i;
            continue;
        }
        bool braced = i + 1 < inside.size() && inside[i + 1] == '{';
        size_t start = i + 1 + (braced ? 1 : 0), end = start;
        if (end >= inside.size() || !isNameStart(inside[end]))
            return std::nullopt;
        while (end < inside.size() && isNameChar(inside[end]))
            ++end;
        std::string name(inside.substr(start, end - start));
        if (braced) {
            if (end >= inside.size() || inside[end] != '}')
                return std::nullopt;
            ++end;
        }
        if (isShellVariable(name))
            return std::nullopt;
        if (const char *value = std::getenv(name.c_str()))
            out += value;
        i = end;
    }
    return out;
}

/// The words of the command as the shell would pass them, or nothing when it holds anything beyond plain words,
/// single-quoted text and double-quoted text with variables.
std::optional<std::vector<Word>> splitCommand(std::string_view command)
{
    std::vector<Word> words;
    size_t i = 0;
    while (true) {
        while (i < command.size() && (command[i] == ' ' || command[i] == '\t'))
            ++i;
        if (i == command.size())
            return words;
        Word word;
        // The brackets of "[ ... ]" stand alone.
        bool alone = i + 1 == command.size() || command[i + 1] == ' ' || command[i + 1] == '\t';
        if ((command[i] == '[' || command[i] == ']') && alone) {
            words.push_back({std::string(1, command[i++])});
            continue;
        }
        while (i < command.size() && command[i] != ' ' && command[i] != '\t') {
            char c = command[i];
            if (c == '\'' || c == '"') {
                size_t close = command.find(c, i + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                std::string_view inside = command.substr(i + 1, close - i - 1);
                if (c == '\'') {
                    word.text += inside;
                } else if (std::optional<std::string> expanded = expandQuoted(inside)) {
                    word.text += *expanded;
                } else {
                    return std::nullopt;
                }
                word.data = true;
                i = close + 1;
            } else if (isPlainWordChar(c)) {
                word.text += c;
                ++i;
            } else {
                return std::nullopt;
            }
        }
        words.push_back(std::move(word));
    }
}

bool isOperatorText(std::string_view text)
{
    return text.starts_with('-') || text == "!" || text == "(" || text == ")" || text == "=" || text == "!=";
}

std::optional<bool> fileCheck(char check, const std::string &path)
{
    struct stat status {};
    auto found = [&] { return stat(path.c_str(), &status) == 0; };
    auto access = [&](int mode) { return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0; };
    switch (check) {
    case 'e': return found();
    case 'f': return found() && S_ISREG(status.st_mode);
    case 'd': return found() && S_ISDIR(status.st_mode);
    case 's': return found() && status.st_size > 0;
    case 'h':
    case 'L': return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    case 'r': return access(R_OK);
    case 'w': return access(W_OK);
    case 'x': return access(X_OK);
    default: return std::nullopt;
    }
}

/// Reads the arguments of `test` from `at`: expressions joined by -o, of terms joined by -a, of checks that a '!'
/// may turn round.
class Expression {
public:
    explicit Expression(const std::vector<Word> &words) : words_(words) {}

    std::optional<bool> evaluate()
    {
        std::optional<bool> result = either();
        if (!result || at_ != words_.size())
            return std::nullopt;
        return result;
    }

private:
    bool isOperator(std::string_view text) const
    {
        return at_ < words_.size() && !words_[at_].data && words_[at_].text == text;
    }

    std::optional<bool> either()
    {
        std::optional<bool> result = both();
        while (result && isOperator("-o")) {
            ++at_;
            std::optional<bool> next = both();
            if (!next)
                return std::nullopt;
            result = *result || *next;
        }
        return result;
    }

    std::optional<bool> both()
    {
        std::optional<bool> result = term();
        while (result && isOperator("-a")) {
            ++at_;
            std::optional<bool> next = term();
            if (!next)
                return std::nullopt;
            result = *result && *next;
        }
        return result;
    }

    std::optional<bool> term()
    {
        if (isOperator("!")) {
            ++at_;
            std::optional<bool> inner = term();
            return inner ? std::optional<bool>(!*inner) : std::nullopt;
        }
        return check();
    }

    /// An operand: any word that cannot be read as an operator.
    const std::string *operand()
    {
        if (at_ >= words_.size() || isOperatorText(words_[at_].text))
            return nullptr;
        return &words_[at_++].text;
    }

    std::optional<bool> check()
    {
        if (at_ >= words_.size())
            return std::nullopt;
        const Word &first = words_[at_];
        if (!first.data && first.text.size() == 2 && first.text[0] == '-') {
            ++at_;
            const std::string *subject = operand();
            if (!subject)
                return std::nullopt;
            if (first.text[1] == 'n')
                return !subject->empty();
            if (first.text[1] == 'z')
                return subject->empty();
            return fileCheck(first.text[1], *subject);
        }
        const std::string *left = operand();
        if (!left)
            return std::nullopt;
        for (std::string_view comparison : {"=", "!="})
            if (isOperator(comparison)) {
                ++at_;
                const std::string *right = operand();
                if (!right)
                    return std::nullopt;
                return (*left == *right) == (comparison == "=");
            }
        return !left->empty();
    }

    const std::vector<Word> &words_;
    size_t at_ = 0;
};

} // namespace

std::optional<bool> HTInit_plainTestAnswer(std::string_view test)
{
    if (test.find('%') != std::string_view::npos)
        return std::nullopt;
    std::optional<std::vector<Word>> words = splitCommand(test);
    if (!words || words->empty() || (*words)[0].data)
        return std::nullopt;
    std::vector<Word> arguments(words->begin() + 1, words->end());
    if ((*words)[0].text == "[") {
        if (arguments.empty() || arguments.back().data || arguments.back().text != "]")
            return std::nullopt;
        arguments.pop_back();
    } else if ((*words)[0].text != "test") {
        return std::nullopt;
    }
    // With no arguments the shell's answer is false; with one, whether it is not empty, whatever it looks like.
    if (arguments.empty())
        return false;
    if (arguments.size() == 1)
        return !arguments[0].text.empty();
    return Expression(arguments).evaluate();
}
