/// TLS: the one context of the process (made with the first secure connection), a handle for each connection, the
/// check of the certificate chain with the user's say on errors, and the check of the server's name against the
/// names the certificate holds in its fields.
#pragma once

#include "library/net/Connection.h"

#include <string>
#include <string_view>
#include <vector>

struct x509_st;
using X509 = x509_st;
struct x509_store_ctx_st;
using X509_STORE_CTX = x509_store_ctx_st;

/// A new handle bound to the process's context, which the first call makes; null when the context cannot be made or
/// the TLS libraries cannot be loaded.
/// Loads the client certificate and key when they are set, and clears the acceptance of chain errors.
HTSSLHandle HTGetSSLHandle();
/// The chain callback: 1 accepts, 0 refuses.
int HTSSLVerifyCallback(int preverify_ok, X509_STORE_CTX *store);
/// Whether the chain of the connection in progress was refused (by `force_ssl_prompt` or the user).
bool HTSSLChainRefused();
/// Seeds the random-number generator from its file, the time and the process.
void HTSSLSeedPRNG();
/// `HTSSLSeedPRNG` when the TLS libraries are loaded and the generator is not yet seeded.
void HTSSLSeedIfNeeded();

/// One name a certificate stands for, as its fields hold it.
struct HTCertName {
    enum Kind { CommonName, DNS, IP } kind;
    std::string text;
};
/// The common names of the subject, then the DNS and IP entries of subjectAltName, in order. A name holding a NUL
/// byte is left out: no host can match it.
std::vector<HTCertName> HTSSLCertificateNames(X509 *certificate);
/// The first name that `serverName` matches, or none. An IP address matches only an IP entry or a common name
/// equal to it; a wildcard never matches an IP address. Common names count only when there is no DNS or IP entry.
const HTCertName *HTSSLMatchName(std::string_view serverName, const std::vector<HTCertName> &names);
/// The names as the question about a mismatch lists them: "CN<a>:SAN<DNS=b>:SAN<IP=c>".
std::string HTSSLNameList(const std::vector<HTCertName> &names);
/// The server name of an address: its `Authority` host without brackets, user part or port.
std::string HTSSLServerName(std::string_view address);

/// The question `format` (two "%s") with its arguments cut so that it fits a screen of `columns`.
std::string HTSSLFitMessage(std::string_view format, std::string_view first, std::string_view second, int columns);
/// "SSL error:%s-Continue?" with the error text cut to fit.
std::string HTSSLFitError(std::string_view error, int columns);

/// What the TLS connection of an HTTP load came to.
enum class HTTLSOutcome {
    Connected,
    /// The first handshake failed for a reason other than the certificate: connect again for a second attempt.
    TryAgain,
    NotLoaded,
};
/// Makes the TLS connection of an HTTP load over `connection` for the server of `address`: the first attempt sends
/// the server name, the second goes without it with TLS 1.1 as the lowest version. Then checks the server's name.
HTTLSOutcome HTSSLConnectHTTP(Connection &connection, std::string_view address, bool firstAttempt);
