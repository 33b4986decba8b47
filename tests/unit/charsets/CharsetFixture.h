// Registers the charsets once and puts the character-handling state back to its defaults for each test.
#pragma once

#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"

#include <gtest/gtest.h>

class CharsetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool registered = false;
        if (!registered)
            ZBStartCharsets();
        registered = true;
    }

    void SetUp() override
    {
        setting::assume_charset.clear();
        ZBSetAssumedCharsetName({});
        ZBSetDefaultRawMode(true);
        ZBSelectDisplayCharset(UCHandleLatin1());
        ZBSetRawMode(false);
        UCResetCharacterHandling();
    }

    static UCHandle h(const char *mime) { return UCGetZBhndl_byMIME(mime); }
};
