// The TLS context, the chain callback, the names of a certificate and the TLS connection of an HTTP load.
#include "library/net/HTTLS.h"

#include "base/ExitList.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/address/Authority.h"
#include "library/host/Host.h"
#include "library/host/Requests.h"
#include "library/net/TLSLibrary.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <ctime>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <unistd.h>

namespace {

/// The TLS context of the run, and what the connection in progress has decided about its chain.
struct TLSState {
    // Made by the first `HTGetSSLHandle` and shared by all later handles; `freeContext` releases
    // it at exit.
    SSL_CTX *context = nullptr;
    /// The user accepted a chain error of the connection in progress.
    bool ssl_okay = false;
    /// The chain of the connection in progress was refused.
    bool chainRefused = false;
    // Kept as strings of their own because `takeClientCertificate` may fill in the key file from
    // the certificate file.
    std::string clientCertFile;
    std::string clientKeyFile;
};
TLSState state;

void freeContext()
{
    SSL_CTX_free(state.context);
    state.context = nullptr;
}

// Returns null when the library cannot make a context; nothing is kept then, so the next
// `HTGetSSLHandle` tries again.
SSL_CTX *makeContext()
{
    SSL_CTX *made = SSL_CTX_new(TLS_client_method());
    if (!made)
        return nullptr;
    // With SSL_OP_IGNORE_UNEXPECTED_EOF a server that drops the connection without a TLS close
    // message ends the data like an orderly close instead of causing an error.
    SSL_CTX_set_options(made, SSL_OP_ALL | SSL_OP_NO_COMPRESSION | SSL_OP_IGNORE_UNEXPECTED_EOF);
    // SSL_MODE_AUTO_RETRY makes the library carry on by itself after records that hold no
    // application data, and SSL_MODE_RELEASE_BUFFERS frees the buffers of idle connections.
    SSL_CTX_set_mode(made, SSL_MODE_AUTO_RETRY | SSL_MODE_RELEASE_BUFFERS);
    SSL_CTX_set_default_verify_paths(made);
    // Added to the system's trust store, not put in its place. A file that cannot be loaded is
    // traced, and the default paths stay in use.
    if (!setting::ssl_cert_file.empty() &&
        SSL_CTX_load_verify_locations(made, setting::ssl_cert_file.c_str(), nullptr) != 1)
        ZB_TRACE("HTGetSSLHandle: cannot load the trust file %s\n", setting::ssl_cert_file.view());
    // With SSL_VERIFY_PEER a 0 from the callback ends the handshake. The callback judges the chain
    // only; the host name is checked by `checkHost` after the handshake.
    SSL_CTX_set_verify(made, SSL_VERIFY_PEER, HTSSLVerifyCallback);
    // Registered once per context made, which in a normal run means once.
    ZBatexit(freeContext);
    return made;
}

// Works on the shared context and has to run before `SSL_new`, because a handle takes its
// certificate from the context when it is created.
void takeClientCertificate()
{
    if (!setting::ssl_client_key_file.empty()) {
        state.clientKeyFile = setting::ssl_client_key_file.view();
        ZB_TRACE("HTGetSSLHandle: client key file is set to %s by config SSL_CLIENT_KEY_FILE\n", state.clientKeyFile);
    }
    if (!setting::ssl_client_cert_file.empty()) {
        state.clientCertFile = setting::ssl_client_cert_file.view();
        ZB_TRACE("HTGetSSLHandle: client cert file is set to %s by config SSL_CLIENT_CERT_FILE\n",
                 state.clientCertFile);
    }
    if (state.clientCertFile.empty())
        return;
    // One PEM file may hold both the certificate and its key.
    if (state.clientKeyFile.empty())
        state.clientKeyFile = state.clientCertFile;
    // A certificate that does not load leaves the connection without one.
    SSL_CTX_use_certificate_chain_file(state.context, state.clientCertFile.c_str());
    SSL_CTX_use_PrivateKey_file(state.context, state.clientKeyFile.c_str(), SSL_FILETYPE_PEM);
    // Errors of a failed load would otherwise stay in the library's queue and be taken for errors
    // of the handshake that follows.
    ERR_clear_error();
}

std::string oneLine(X509_NAME *name)
{
    char text[1024] = {};
    if (name)
        X509_NAME_oneline(name, text, sizeof text);
    return text;
}

/// The text of an ASN.1 string, or none when it holds a NUL byte.
std::optional<std::string> fieldText(const ASN1_STRING *value)
{
    if (!value)
        return std::nullopt;
    std::string text(reinterpret_cast<const char *>(ASN1_STRING_get0_data(value)),
                     static_cast<size_t>(ASN1_STRING_length(value)));
    // A C string function would read "a.example\0.b.example" as "a.example". Such a name is
    // dropped whole, so it can neither match nor be shown.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

/// Brackets and a port removed from a name as a certificate may write it.
std::string_view bareName(std::string_view name)
{
    // "[::1]:443" becomes "::1".
    if (name.starts_with('[') && name.find(']') != name.npos)
        return name.substr(1, name.find(']') - 1);
    // A single ':' marks a port, so "host:443" becomes "host". Two or more mean a bare IPv6
    // address, which is left whole.
    if (size_t colon = name.find(':'); colon != name.npos && name.find(':', colon + 1) == name.npos)
        return name.substr(0, colon);
    return name;
}

/// The standard text of an IP address, or none when `text` is not one.
std::optional<std::string> ipText(std::string_view text)
{
    std::string copy(text);
    unsigned char bytes[16];
    char out[INET6_ADDRSTRLEN] = {};
    // Going to bytes and back gives each address one spelling, so that "0:0:0:0:0:0:0:1" and "::1"
    // compare equal as text.
    if (inet_pton(AF_INET, copy.c_str(), bytes) == 1)
        return std::string(inet_ntop(AF_INET, bytes, out, sizeof out));
    if (inet_pton(AF_INET6, copy.c_str(), bytes) == 1)
        return std::string(inet_ntop(AF_INET6, bytes, out, sizeof out));
    return std::nullopt;
}

// A certificate stores an address as raw bytes, 4 for IPv4 and 16 for IPv6. Any other length is no
// address, and the entry is skipped.
std::optional<std::string> ipEntryText(const ASN1_OCTET_STRING *value)
{
    char out[INET6_ADDRSTRLEN] = {};
    int length = ASN1_STRING_length(value);
    const unsigned char *bytes = ASN1_STRING_get0_data(value);
    if (length == 4)
        return std::string(inet_ntop(AF_INET, bytes, out, sizeof out));
    if (length == 16)
        return std::string(inet_ntop(AF_INET6, bytes, out, sizeof out));
    return std::nullopt;
}

/// What the force_ssl_prompt setting answers to questions about certificates.
ZBPresetAnswer sslPreset() { return static_cast<ZBPresetAnswer>(setting::force_ssl_prompt); }

bool confirmSSL(std::string question)
{
    if (question.empty())
        question = "SSL error";
    return ZBConfirmOrForced(sslPreset(), question, false);
}

/// Cuts `argument` so that `message` would come down to `target` characters, with "..." at the cut.
std::string cut(std::string_view argument, size_t messageLength, size_t target)
{
    // `messageLength` must not be below `target`, or this wraps around. Callers cut only messages
    // of at least columns - 6 characters, while the target is columns - 10.
    size_t over = messageLength - target;
    if (argument.size() <= over + 3)
        return "...";
    // The three dots are paid for as well: a message of 90 with target 70 is 20 over, so an
    // argument of 40 keeps 17 characters plus "...", and the message comes to 70.
    return std::string(argument.substr(0, argument.size() - over - 3)) + "...";
}

HTTLSOutcome handshakeFailed(SSL *handle, std::string_view serverName, bool firstAttempt, int result)
{
    // The first failure is not alerted: `TryAgain` asks the caller for another attempt. A refused
    // chain is final, since a retry would put the same question to the user again.
    if (firstAttempt && !state.chainRefused) {
        ERR_clear_error();
        ZBShowProgress(_("Retrying connection without TLS."));
        return HTTLSOutcome::TryAgain;
    }
    if (ZBTracing()) {
        ZB_TRACE("HTTP: Unable to complete SSL handshake for '%s', SSL_connect=%d, SSL error stack dump follows\n",
                 serverName, result);
        char text[256];
        // `ERR_get_error` removes the error it returns, so the loop ends when the queue is empty.
        for (unsigned long error; (error = ERR_get_error()) != 0;) {
            ERR_error_string_n(error, text, sizeof text);
            ZB_TRACE("HTTP: SSL: %s\n", text);
        }
    }
    // Empties the queue when tracing is off and the loop above did not run.
    ERR_clear_error();
    (void)handle;
    ZBShowAlert(_("Unable to make secure connection to remote host."));
    return HTTLSOutcome::NotLoaded;
}

/// Checks the server's name against the certificate; false when the user (or `force_ssl_prompt`) refuses.
bool checkHost(SSL *handle, std::string_view serverName)
{
    // This call adds a reference, which the `X509_free` below gives back. The names and the issuer
    // are copied into strings before that, so they outlive the certificate.
    X509 *peer = SSL_get1_peer_certificate(handle);
    std::vector<HTCertName> names = peer ? HTSSLCertificateNames(peer) : std::vector<HTCertName>();
    ZB_TRACE("Validating CNs in '%s'\n", peer ? oneLine(X509_get_subject_name(peer)) : std::string());
    // Points into `names`, which must stay unchanged while `match` is in use.
    const HTCertName *match = HTSSLMatchName(serverName, names);
    std::string issuer = peer ? oneLine(X509_get_issuer_name(peer)) : std::string();
    X509_free(peer);
    if (match) {
        ZBShowProgress(HTSprintf(match->kind == HTCertName::CommonName ? _("Verified connection to %s (cert=%s)")
                                                                       : _("Verified connection to %s (subj=%s)"),
                                 serverName, match->text));
    } else {
        std::string list = HTSSLNameList(names);
        // The question has to fit on one screen line, so its names may be cut; the alert for batch
        // runs gives them in full.
        int columns = ZBScreenColumns();
        std::string question =
            list.empty() ? HTSSLFitError(_("Can't find common name in certificate"), columns)
                         : HTSSLFitMessage(_("SSL error:host(%s)!=cert(%s)-Continue?"), serverName, list, columns);
        // A batch run cannot ask, and refuses: the messages that it leaves on standard error say why.
        if (setting::ZBDumpMode && sslPreset() == ZBPresetAnswer::Ask)
            ZBShowAlert(list.empty() ? std::string(_("Can't find common name in certificate"))
                                     : HTSprintf(_("SSL error:host(%s)!=cert(%s)"), serverName, list));
        // The handshake is already complete here. A refusal makes `HTSSLConnectHTTP` report the
        // load as failed, so no request should follow on this connection.
        if (!confirmSSL(question))
            return false;
        ZBShowProgress(HTSprintf(_("UNVERIFIED connection to %s (cert=%s)"), serverName, list.empty() ? "NONE" : list));
    }
    ZBShowProgress(HTSprintf(_("Certificate issued by: %s"), issuer));
    int bits = SSL_get_cipher_bits(handle, nullptr);
    ZBShowProgress(HTSprintf(_("Secure %d-bit %s (%s) HTTP connection"), bits, SSL_get_version(handle),
                             SSL_get_cipher_name(handle)));
    return true;
}

} // namespace

HTSSLHandle HTGetSSLHandle()
{
    if (HTTLSLibraryError() || (!state.context && !(state.context = makeContext())))
        return nullptr;
    // Done for each handle, so a changed setting reaches the next connection.
    takeClientCertificate();
    // Decisions belong to one connection: an accepted chain error does not carry over to the next
    // handle, and an old refusal does not block a retry in `handshakeFailed`. Two handshakes must
    // therefore not overlap.
    state.ssl_okay = false;
    state.chainRefused = false;
    return HTSSLHandle(SSL_new(state.context));
}

// The library calls this during the handshake, possibly several times for one chain. Returning 1
// for an error lets verification go on; returning 0 stops the handshake.
int HTSSLVerifyCallback(int preverify_ok, X509_STORE_CTX *store)
{
    int error = X509_STORE_CTX_get_error(store);
    const char *text = X509_verify_cert_error_string(error);
    ZBShowProgress(HTSprintf("SSL callback:%s, preverify_ok=%d, ssl_okay=%d", text, preverify_ok, state.ssl_okay),
                   ZBStatusKind::Always);
    // Once the user has accepted an error, further errors of the same chain pass without another
    // question.
    if (preverify_ok == 1 || state.ssl_okay || sslPreset() == ZBPresetAnswer::Yes)
        return 1;
    // A preset No refuses without asking; otherwise the question goes through `confirmSSL`.
    if (sslPreset() != ZBPresetAnswer::No && confirmSSL(HTSSLFitError(text, ZBScreenColumns()))) {
        state.ssl_okay = true;
        return 1;
    }
    // Lets `handshakeFailed` tell a refusal from a protocol failure, which may be tried again.
    state.chainRefused = true;
    return 0;
}

bool HTSSLChainRefused() { return state.chainRefused; }

void HTSSLSeedPRNG()
{
    char file[256] = {};
    ZB_TRACE("HTTP: Seeding PRNG\n");
    // The seed file of an earlier run is optional; at most 1024 bytes of it are read. `file` stays
    // empty when the library finds no name for it.
    if (RAND_file_name(file, sizeof file))
        RAND_load_file(file, 1024);
    struct {
        uint32_t time;
        uint32_t pid;
    } seed{static_cast<uint32_t>(std::time(nullptr)), static_cast<uint32_t>(getpid())};
    RAND_seed(&seed, sizeof seed);
    unsigned int value = 0;
    RAND_bytes(reinterpret_cast<unsigned char *>(&value), sizeof value);
    srandom(value);
    while (RAND_status() == 0) {
        long more = random();
        RAND_seed(&more, 4);
    }
    // Written last, from the generator's present state, for the next run to load.
    if (file[0])
        RAND_write_file(file);
}

void HTSSLSeedIfNeeded()
{
    if (!HTTLSLibraryError() && RAND_status() == 0)
        HTSSLSeedPRNG();
}

std::vector<HTCertName> HTSSLCertificateNames(X509 *certificate)
{
    std::vector<HTCertName> names;
    X509_NAME *subject = X509_get_subject_name(certificate);
    // Passing the last index back finds the next common name, and -1 starts the search. A subject
    // may hold several.
    for (int index = -1; subject && (index = X509_NAME_get_index_by_NID(subject, NID_commonName, index)) >= 0;) {
        if (std::optional<std::string> text = fieldText(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index))))
            names.push_back({HTCertName::CommonName, std::move(*text)});
    }
    // Null when the certificate has no such extension; the loop then does not run. The list
    // belongs to this function and is freed below.
    auto *entries = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    for (int i = 0; entries && i < sk_GENERAL_NAME_num(entries); ++i) {
        const GENERAL_NAME *entry = sk_GENERAL_NAME_value(entries, i);
        std::optional<std::string> text;
        if (entry->type == GEN_DNS && (text = fieldText(entry->d.dNSName)))
            names.push_back({HTCertName::DNS, std::move(*text)});
        else if (entry->type == GEN_IPADD && (text = ipEntryText(entry->d.iPAddress)))
            names.push_back({HTCertName::IP, std::move(*text)});
    }
    GENERAL_NAMES_free(entries);
    return names;
}

// Gives a pointer into `names`, or null when nothing fits. A server named by an address is
// compared with addresses only, any other with names only.
const HTCertName *HTSSLMatchName(std::string_view serverName, const std::vector<HTCertName> &names)
{
    std::optional<std::string> serverIP = ipText(serverName);
    // The common name is a name of the host only in a certificate that lists no names of its own: otherwise a CA's
    // check of the listed names would not cover it.
    bool listsNames = std::any_of(names.begin(), names.end(),
                                  [](const HTCertName &name) { return name.kind != HTCertName::CommonName; });
    for (const HTCertName &name : names) {
        if (listsNames && name.kind == HTCertName::CommonName)
            continue;
        std::string_view certified = bareName(name.text);
        ZB_TRACE("Matching\n\tssl_host  '%s'\n\tcert_host '%s'\n", serverName, certified);
        if (serverIP) {
            // An address is matched exactly, never by a wildcard.
            std::optional<std::string> certifiedIP = ipText(certified);
            // A DNS entry that spells an address does not count. An IP entry does, and so does a
            // common name when the certificate lists no names.
            if (name.kind != HTCertName::DNS && certifiedIP && *certifiedIP == *serverIP)
                return &name;
        } else if (name.kind != HTCertName::IP && HTHostWildcardCmp(serverName, certified) == 0) {
            return &name;
        }
    }
    return nullptr;
}

// Lists the names in the order of the certificate, joined by ':', for example
// "CN<a.example>:SAN<DNS=b.example>". An empty result tells `checkHost` that there was no usable
// name.
std::string HTSSLNameList(const std::vector<HTCertName> &names)
{
    std::string list;
    for (const HTCertName &name : names) {
        if (!list.empty())
            list += ':';
        switch (name.kind) {
        case HTCertName::CommonName: list += "CN<" + name.text + ">"; break;
        case HTCertName::DNS: list += "SAN<DNS=" + name.text + ">"; break;
        case HTCertName::IP: list += "SAN<IP=" + name.text + ">"; break;
        }
    }
    return list;
}

std::string HTSSLServerName(std::string_view address)
{
    std::optional<Authority> authority = authorityOf(address);
    // An IPv6 host loses its brackets, as `ipText` could not read it with them. An address without
    // an authority gives an empty name.
    return authority ? std::string(authority->bareHost()) : std::string();
}

// Shortens `second`, the list of certificate names, before it touches `first`, the host: the host
// is what the user has to recognise.
std::string HTSSLFitMessage(std::string_view format, std::string_view first, std::string_view second, int columns)
{
    // At 80 columns a message of up to 73 characters is left as it is; a longer one is cut towards
    // 70. Very narrow screens give 0 instead of wrapping below zero.
    size_t limit = columns > 6 ? static_cast<size_t>(columns - 6) : 0;
    size_t target = columns > 10 ? static_cast<size_t>(columns - 10) : 0;
    std::string message = HTSprintf(format, first, second);
    if (message.size() < limit)
        return message;
    std::string cutSecond = cut(second, message.size(), target);
    message = HTSprintf(format, first, cutSecond);
    if (message.size() < limit)
        return message;
    // `message` already holds the shortened second argument, so `first` gives up only what is
    // still too much.
    return HTSprintf(format, cut(first, message.size(), target), cutSecond);
}

std::string HTSSLFitError(std::string_view error, int columns)
{
    static constexpr std::string_view format = "SSL error:%s-Continue?";
    size_t limit = columns > 6 ? static_cast<size_t>(columns - 6) : 0;
    size_t target = columns > 10 ? static_cast<size_t>(columns - 10) : 0;
    std::string message = HTSprintf(format, error);
    if (message.size() < limit)
        return message;
    // The fixed text takes 20 characters. At 80 columns an error of 60 makes a message of 80,
    // which is 10 over the target: 47 characters and "..." remain, 70 in all.
    return HTSprintf(format, cut(error, message.size(), target));
}

// Runs the handshake on a connected socket and then checks the host name. It closes nothing
// itself: after `NotLoaded` or `TryAgain` the connection is still the caller's to deal with.
HTTLSOutcome HTSSLConnectHTTP(Connection &connection, std::string_view address, bool firstAttempt)
{
    if (const char *error = HTTLSLibraryError()) {
        ZBShowAlert(HTSprintf(_("Unable to load the TLS library: %s"), error));
        return HTTLSOutcome::NotLoaded;
    }
    HTSSLHandle handle = HTGetSSLHandle();
    std::string serverName = HTSSLServerName(address);
    if (!handle)
        return handshakeFailed(nullptr, serverName, firstAttempt, 0);
    // The two attempts differ: the first sends the server name, by which a server with several
    // hosts picks its certificate. The second sends none and sets TLS 1.1 as the lowest version,
    // on this handle and not on the shared context.
    if (firstAttempt) {
        int status = SSL_set_tlsext_host_name(handle.get(), serverName.c_str());
        ZB_TRACE("...called SSL_set_tlsext_host_name(%s) ->%d\n", serverName, status);
    } else {
        SSL_set_min_proto_version(handle.get(), TLS1_1_VERSION);
        ZB_TRACE("...adding SSL_OP_NO_TLSv1\n");
    }
    // The generator has to be seeded before the handshake draws random numbers from it.
    HTSSLSeedIfNeeded();
    // The connection owns the handle from here on, so later steps reach it through
    // `connection.tls()`. An interrupt or a timeout is not retried, even on the first attempt.
    switch (connection.handshake(std::move(handle))) {
    case HTHandshake::Done: break;
    case HTHandshake::Interrupted: ZBShowProgress(_("Connection interrupted.")); return HTTLSOutcome::NotLoaded;
    case HTHandshake::TimedOut: return HTTLSOutcome::NotLoaded;
    case HTHandshake::Failed: return handshakeFailed(connection.tls(), serverName, firstAttempt, -1);
    }
    return checkHost(connection.tls(), serverName) ? HTTLSOutcome::Connected : HTTLSOutcome::NotLoaded;
}
