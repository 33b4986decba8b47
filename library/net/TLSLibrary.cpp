// Each TLS function the program calls, defined here under its own name: the first call loads the libraries, and each
// forwards through the address that the loaded library gives for that name. The program is not linked with the
// libraries, and it exports none of these names, so the libraries' own calls among themselves never come here.
#include "library/net/TLSLibrary.h"

#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <string>
#include <type_traits>

// X(result, name, parameters, arguments) for each function.
#define ZB_TLS_FUNCTIONS(X)                                                                                            \
    X(const unsigned char *, ASN1_STRING_get0_data, (const ASN1_STRING *x), (x))                                       \
    X(int, ASN1_STRING_length, (const ASN1_STRING *x), (x))                                                            \
    X(void, ERR_clear_error, (void), ())                                                                               \
    X(void, ERR_error_string_n, (unsigned long e, char *buf, size_t len), (e, buf, len))                               \
    X(unsigned long, ERR_get_error, (void), ())                                                                        \
    X(unsigned long, ERR_peek_error, (void), ())                                                                       \
    X(const char *, ERR_reason_error_string, (unsigned long e), (e))                                                   \
    X(void, GENERAL_NAMES_free, (GENERAL_NAMES * a), (a))                                                              \
    X(int, OPENSSL_sk_num, (const OPENSSL_STACK *stack), (stack))                                                      \
    X(void *, OPENSSL_sk_value, (const OPENSSL_STACK *stack, int i), (stack, i))                                       \
    X(const char *, OpenSSL_version, (int type), (type))                                                               \
    X(int, RAND_bytes, (unsigned char *buf, int num), (buf, num))                                                      \
    X(const char *, RAND_file_name, (char *file, size_t num), (file, num))                                             \
    X(int, RAND_load_file, (const char *file, long max_bytes), (file, max_bytes))                                      \
    X(void, RAND_seed, (const void *buf, int num), (buf, num))                                                         \
    X(int, RAND_status, (void), ())                                                                                    \
    X(int, RAND_write_file, (const char *file), (file))                                                                \
    X(int, SSL_CIPHER_get_bits, (const SSL_CIPHER *c, int *alg_bits), (c, alg_bits))                                   \
    X(const char *, SSL_CIPHER_get_name, (const SSL_CIPHER *c), (c))                                                   \
    X(const char *, SSL_CIPHER_get_version, (const SSL_CIPHER *c), (c))                                                \
    X(long, SSL_CTX_ctrl, (SSL_CTX * ctx, int cmd, long larg, void *parg), (ctx, cmd, larg, parg))                     \
    X(void, SSL_CTX_free, (SSL_CTX * ctx), (ctx))                                                                      \
    X(int, SSL_CTX_load_verify_locations, (SSL_CTX * ctx, const char *file, const char *path), (ctx, file, path))      \
    X(SSL_CTX *, SSL_CTX_new, (const SSL_METHOD *method), (method))                                                    \
    X(int, SSL_CTX_set_default_verify_paths, (SSL_CTX * ctx), (ctx))                                                   \
    X(uint64_t, SSL_CTX_set_options, (SSL_CTX * ctx, uint64_t op), (ctx, op))                                          \
    X(void, SSL_CTX_set_verify, (SSL_CTX * ctx, int mode, SSL_verify_cb callback), (ctx, mode, callback))              \
    X(int, SSL_CTX_use_PrivateKey_file, (SSL_CTX * ctx, const char *file, int type), (ctx, file, type))                \
    X(int, SSL_CTX_use_certificate_chain_file, (SSL_CTX * ctx, const char *file), (ctx, file))                         \
    X(int, SSL_connect, (SSL * ssl), (ssl))                                                                            \
    X(long, SSL_ctrl, (SSL * ssl, int cmd, long larg, void *parg), (ssl, cmd, larg, parg))                             \
    X(void, SSL_free, (SSL * ssl), (ssl))                                                                              \
    X(X509 *, SSL_get1_peer_certificate, (const SSL *ssl), (ssl))                                                      \
    X(const SSL_CIPHER *, SSL_get_current_cipher, (const SSL *ssl), (ssl))                                             \
    X(int, SSL_get_error, (const SSL *ssl, int ret_code), (ssl, ret_code))                                             \
    X(const char *, SSL_get_version, (const SSL *ssl), (ssl))                                                          \
    X(SSL *, SSL_new, (SSL_CTX * ctx), (ctx))                                                                          \
    X(int, SSL_read_ex, (SSL * ssl, void *buf, size_t num, size_t *done), (ssl, buf, num, done))                       \
    X(int, SSL_set_fd, (SSL * ssl, int fd), (ssl, fd))                                                                 \
    X(int, SSL_shutdown, (SSL * ssl), (ssl))                                                                           \
    X(int, SSL_write_ex, (SSL * ssl, const void *buf, size_t num, size_t *done), (ssl, buf, num, done))                \
    X(const SSL_METHOD *, TLS_client_method, (void), ())                                                               \
    X(ASN1_STRING *, X509_NAME_ENTRY_get_data, (const X509_NAME_ENTRY *entry), (entry))                                \
    X(X509_NAME_ENTRY *, X509_NAME_get_entry, (const X509_NAME *name, int loc), (name, loc))                           \
    X(int, X509_NAME_get_index_by_NID, (const X509_NAME *name, int nid, int lastpos), (name, nid, lastpos))            \
    X(char *, X509_NAME_oneline, (const X509_NAME *name, char *buf, int size), (name, buf, size))                      \
    X(int, X509_STORE_CTX_get_error, (const X509_STORE_CTX *ctx), (ctx))                                               \
    X(void, X509_free, (X509 * x), (x))                                                                                \
    X(void *, X509_get_ext_d2i, (const X509 *x, int nid, int *crit, int *idx), (x, nid, crit, idx))                    \
    X(X509_NAME *, X509_get_issuer_name, (const X509 *x), (x))                                                         \
    X(X509_NAME *, X509_get_subject_name, (const X509 *x), (x))                                                        \
    X(const char *, X509_verify_cert_error_string, (long n), (n))

namespace {

/// A pointer to a function of type `F`.
template <class F> using Pointer = F *;

struct Functions {
#define ZB_POINTER(result, name, parameters, arguments) Pointer<result parameters> name = nullptr;
    ZB_TLS_FUNCTIONS(ZB_POINTER)
#undef ZB_POINTER
};

/// The libraries, opened on the first call that needs them.
struct LibraryState {
    Functions functions;
    bool tried = false;
    /// What kept the libraries from loading; empty when they loaded.
    std::string failure;
};
LibraryState state;

/// `T` under a name that `Value<T>()` makes 0, null or nothing of, whatever words `T` is written with.
template <class T> using Value = std::type_identity_t<T>;

/// Opens the libraries by the names that the files found at build time give themselves, as the loader would have at
/// start, and takes the address of every function at once, so that a library without one of them fails here rather
/// than in the middle of a connection.
std::string load()
{
    // The crypto library first: the other needs it. Neither adds its names to those the program sees.
    void *crypto = dlopen(ZORBEL_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    void *ssl = crypto ? dlopen(ZORBEL_SSL_LIBRARY, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!ssl)
        return dlerror();
    void *address = nullptr;
    // Looked up in the TLS library, whose search goes on into the crypto library that it depends on.
#define ZB_LOOKUP(result, name, parameters, arguments)                                                                 \
    if (!(address = dlsym(ssl, #name)))                                                                                \
        return dlerror();                                                                                              \
    state.functions.name = reinterpret_cast<Pointer<result parameters>>(address);
    ZB_TLS_FUNCTIONS(ZB_LOOKUP)
#undef ZB_LOOKUP
    return std::string();
}

} // namespace

const char *HTTLSLibraryError()
{
    if (!state.tried) {
        state.tried = true;
        state.failure = load();
    }
    return state.failure.empty() ? nullptr : state.failure.c_str();
}

// Without the libraries a call does nothing and returns 0 or null, as the libraries' own functions do for a failure or
// for nothing to report: a connection checks `HTTLSLibraryError` first, and code that asks after it (for the errors
// left on the queue) finds none.
extern "C" {
#define ZB_FORWARD(result, name, parameters, arguments)                                                                \
    result name parameters { return HTTLSLibraryError() ? Value<result>() : state.functions.name arguments; }
ZB_TLS_FUNCTIONS(ZB_FORWARD)
#undef ZB_FORWARD
}
