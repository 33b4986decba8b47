// Each interface is a thin class over the module that does the work; none keeps anything of its own.
#include "application/startup/ProgramHost.h"

#include "application/document/GridText.h"
#include "application/features/cookies/Cookies.h"
#include "application/html/HTMLHandler.h"
#include "application/system/Interrupts.h"
#include "application/terminal/Messages.h"
#include "library/host/Host.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/HTPlain.h"

#include <memory>

namespace {

class ScreenMessages final : public ZBMessages {
public:
    void alert(std::string_view message) const override { ZBScreenAlert(message); }
    void info(std::string_view message) const override { ZBScreenInfo(message); }
    void status(std::string_view message, ZBStatusKind kind) const override { ZBScreenStatus(message, kind); }
    void progress(std::string_view message, ZBStatusKind kind) const override { ZBScreenProgress(message, kind); }
};

class ScreenQuestions final : public ZBQuestions {
public:
    ZBAnswer confirm(std::string_view question, ZBDefaultAnswer default_answer) const override
    {
        return ZBScreenConfirm(question, default_answer);
    }
    std::string promptString(std::string_view prompt, std::optional<std::string_view> default_text) const override
    {
        return ZBScreenPromptString(prompt, default_text);
    }
    std::string promptPassword(const char *prompt, std::optional<std::string_view> default_text) const override
    {
        return ZBScreenPromptPassword(prompt, default_text);
    }
    void promptUserPassword(std::string_view prompt, HeapString &user, HeapString &password, bool proxy) const override
    {
        ZBScreenPromptUserPassword(prompt, user, password, proxy);
    }
};

class Jar final : public ZBCookieAccess {
public:
    void set(std::string_view setCookie, std::string_view setCookie2, std::string_view address) const override
    {
        ZBJarSetCookie(setCookie, setCookie2, address);
    }
    std::optional<std::string> requestHeader(std::string_view host, std::string_view path, int port,
                                             bool secure) const override
    {
        return ZBJarRequestHeader(host, path, port, secure);
    }
};

class Keyboard final : public ZBInterruptCheck {
public:
    bool interrupted() const override { return ZBPollKeysForInterrupt(); }
};

/// A new document of the text model, in the preformatted style of XMP.
class TextModelOutput final : public HTPlainOutput {
public:
    explicit TextModelOutput(HTParentAnchor *anchor) : text_(HText_New(anchor))
    {
        HText_setStyle(text_, HTML_element_style(HTML_XMP));
        HText_beginAppend(text_);
    }
    void addChar(char c) override { HText_addChar(text_, c); }
    void addString(std::string_view text) override { HText_addString(text_, text); }

private:
    HText *text_;
};

class TextModel final : public ZBTextSink {
public:
    std::unique_ptr<HTPlainOutput> plainText(HTParentAnchor *anchor) const override
    {
        return std::make_unique<TextModelOutput>(anchor);
    }
    void styleChange(HText *text, int style, bool start) const override { HText_addStyleChange(text, style, start); }
};

const ScreenMessages screenMessages;
const ScreenQuestions screenQuestions;
const Jar jar;
const Keyboard keyboard;
const TextModel textModel;

} // namespace

void ZBInstallProgramHost()
{
    ZBInstallHost({.messages = &screenMessages,
                   .questions = &screenQuestions,
                   .cookies = &jar,
                   .interrupts = &keyboard,
                   .text = &textModel});
}
