// This program is built to load a TLS library file that does not exist, as on a system without one.
#include "library/net/TLSLibrary.h"
#include "application/startup/Version.h"
#include "base/ScopeGuards.h"
#include "library/Settings.h"
#include "library/host/Host.h"
#include "library/net/HTTLS.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/opensslv.h>
#include <openssl/ssl.h>

TEST(TLSLibrary, AMissingLibraryFailsTheConnectionWithAnAlertAndNothingElse)
{
    const char *error = HTTLSLibraryError();
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string_view(error).find("libzorbel-no-such-tls.so.0"), std::string_view::npos) << error;
    EXPECT_EQ(HTTLSLibraryError(), error);

    // The alert of a batch run goes to standard error; the connection is not tried again.
    ScopedValue batch(setting::ZBDumpMode, true);
    ScopedValue toStderr(setting::bad_html_to_stderr, true);
    Connection connection;
    testing::internal::CaptureStderr();
    EXPECT_EQ(HTSSLConnectHTTP(connection, "https://localhost/", true), HTTLSOutcome::NotLoaded);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("Unable to load the TLS library: ") + error), std::string::npos) << said;
    EXPECT_EQ(said.find("Retrying"), std::string::npos) << said;

    EXPECT_FALSE(HTGetSSLHandle());
    HTSSLSeedIfNeeded();
}

TEST(TLSLibrary, ACallWithoutTheLibraryDoesNothing)
{
    EXPECT_EQ(ERR_get_error(), 0u);
    EXPECT_EQ(SSL_CTX_new(TLS_client_method()), nullptr);
    ERR_clear_error();
}

TEST(TLSLibrary, TheVersionLineNamesTheBuiltVersionWhenTheLibraryIsMissing)
{
    std::string text;
    ZBAppendTlsVersion(text, " ", true);
    EXPECT_EQ(text,
              " SSL-RV 1.4.1, " +
                  std::string(OPENSSL_VERSION_TEXT).substr(0, std::string_view(OPENSSL_VERSION_TEXT).find(' ', 8)));
}
