// The interfaces that the program installs, and the free functions through which the library and the program reach
// them.
#include "library/host/Host.h"

#include <utility>

namespace {

// Forwards calls to whatever interfaces the program has installed. One record of pointers serves
// all the forwarding functions, which read it through `host()` at each call, so a new installation
// takes effect with the next call. The pointers start as null and the forwarding functions use
// them without a test, so `ZBInstallHost` has to run first.
struct HostState {
    ZBHost installed;
};
HostState state;

} // namespace

const ZBHost &host() { return state.installed; }

// The whole record is replaced, not merged: to swap one interface, copy `host()`, change that
// member and install the copy. Only pointers are kept, so the objects must live while they are
// installed.
ZBHost ZBInstallHost(const ZBHost &interfaces) { return std::exchange(state.installed, interfaces); }

void ZBShowAlert(std::string_view message) { host().messages->alert(message); }
void ZBShowInfo(std::string_view message) { host().messages->info(message); }
void ZBShowStatus(std::string_view message, ZBStatusKind kind) { host().messages->status(message, kind); }
void ZBShowProgress(std::string_view message, ZBStatusKind kind) { host().messages->progress(message, kind); }

ZBAnswer ZBConfirmWithDefault(std::string_view question, ZBDefaultAnswer default_answer)
{
    return host().questions->confirm(question, default_answer);
}
std::string ZBPromptString(std::string_view prompt, std::optional<std::string_view> default_text)
{
    return host().questions->promptString(prompt, default_text);
}
std::string ZBPromptPassword(const char *prompt, std::optional<std::string_view> default_text)
{
    return host().questions->promptPassword(prompt, default_text);
}
void ZBPromptUserPassword(std::string_view prompt, HeapString &user, HeapString &password, bool proxy)
{
    host().questions->promptUserPassword(prompt, user, password, proxy);
}

void ZBSetCookie(std::string_view setCookie, std::string_view setCookie2, std::string_view address)
{
    host().cookies->set(setCookie, setCookie2, address);
}
std::optional<std::string> ZBCookieRequestHeader(std::string_view host_name, std::string_view path, int port,
                                                 bool secure)
{
    return host().cookies->requestHeader(host_name, path, port, secure);
}

bool ZBPollInterrupt() { return host().interrupts->interrupted(); }
