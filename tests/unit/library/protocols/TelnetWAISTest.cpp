/*
 * Turns telnet-style addresses into client command lines and reads a WAIS source description into
 * named fields. A host part parses either into a target or into a refusal that names the culprit,
 * and a target then becomes a command with quoted words. The load test follows that path to a real
 * process: a shell script set as the telnet program writes its arguments to a file, which the test
 * reads back. The program path outlives a test, so it is emptied at the end.
 */
#include "library/protocols/file/HTFile.h"
#include "library/protocols/telnet/HTTelnet.h"
#include "library/protocols/wais/HTWSRC.h"
#include "tests/unit/PrivateDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

TEST(TelnetTarget, ChecksEveryPart)
{
    HTTelnetParse parsed = HTTelnet_parseHost("guest:pw@host.example:2323");
    ASSERT_TRUE(parsed.target);
    EXPECT_EQ(parsed.target->user, "guest");
    EXPECT_EQ(parsed.target->password, "pw");
    EXPECT_EQ(parsed.target->host, "host.example");
    EXPECT_EQ(parsed.target->port, "2323");

    // Cut at the first character a host cannot hold.
    parsed = HTTelnet_parseHost("bad!host");
    ASSERT_TRUE(parsed.target);
    EXPECT_EQ(parsed.target->host, "bad");

    // A leading "-" would make the client take the word for an option, so it is refused in the
    // user, the host and the port alike. An empty port after the colon is refused too, with an
    // empty culprit.
    struct Refused {
        const char *hostPart;
        const char *culprit;
    };
    for (const Refused &c : {Refused{"h:-nFILE", "-nFILE"}, Refused{"h:", ""}, Refused{"-oProxy@h", "-oProxy"},
                             Refused{"a\tb@h", "a\tb"}, Refused{"-h", "-h"}}) {
        parsed = HTTelnet_parseHost(c.hostPart);
        EXPECT_FALSE(parsed.target) << c.hostPart;
        EXPECT_EQ(parsed.culprit, c.culprit) << c.hostPart;
    }
    // An empty host part produces no refusal text, unlike a malformed one.
    EXPECT_TRUE(HTTelnet_parseHost("").refusal.empty());
}

TEST(TelnetCommand, QuotesTheWords)
{
    HTTelnetTarget target{"ann", std::nullopt, "host", "23"};
    // Each client gets only the parts it is given here: telnet the host and port, rlogin the host
    // and user, and tn3270 the host alone once the port is empty.
    EXPECT_EQ(HTTelnet_command(HTTelnetKind::Telnet, "telnet -E", target), "telnet -E host 23");
    EXPECT_EQ(HTTelnet_command(HTTelnetKind::Rlogin, "rlogin", target), "rlogin host -l ann");
    target.port.clear();
    target.user = "it's";
    EXPECT_EQ(HTTelnet_command(HTTelnetKind::TN3270, "tn3270", target), "tn3270 host");
    // A single quote cannot stand inside single quotes in a shell, so the word is built from three
    // joined pieces: 'it', a double-quoted quote and 's'.
    EXPECT_EQ(HTTelnet_command(HTTelnetKind::Rlogin, "rlogin", target), "rlogin host -l 'it'\"'\"'s'");
}

TEST(TelnetLoad, RunsTheConfiguredClient)
{
    std::filesystem::path stub = privateDir() / "stub-client";
    std::filesystem::path seen = privateDir() / "arguments";
    {
        // The inner block closes the file, so the whole script is written before anything runs it.
        std::ofstream script(stub);
        script << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" << seen.string() << "'\n";
    }
    chmod(stub.c_str(), 0700);
    HTSetProgramPath(ppTELNET, stub.string());
    LoadRequest request;
    LoadOutcome outcome;
    EXPECT_EQ(HTTelnet_load("telnet://host.example:2323/", nullptr, nullptr, nullptr, request, outcome), load::NoData);
    std::ifstream in(seen);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[host.example]\n[2323]\n");

    // Both loads return the same code, so the file of arguments is the evidence: it is removed
    // first and must not come back when the port is refused.
    std::filesystem::remove(seen);
    EXPECT_EQ(HTTelnet_load("telnet://h:-nFILE/", nullptr, nullptr, nullptr, request, outcome), load::NoData);
    EXPECT_FALSE(std::filesystem::exists(seen));
    HTSetProgramPath(ppTELNET, "");
}

TEST(WAISSource, FieldsQuotesAndUnknownNames)
{
    // A repeated name keeps its last value, hence "h2". The list after the unknown name is stored
    // with its opening parenthesis but not its closing one, and a field after the end of the
    // source is ignored.
    HTWSRCReader reader;
    for (char c : std::string_view("(:source :version 3 :ip-name \"h\" :tcp-port 210 :database-name x.src "
                                   ":odd (a b) :description \"say \\\"hi\\\"\" :ip-name \"h2\") :font f"))
        reader.put(c);
    EXPECT_EQ(reader.value(WSRC_ip_name), "h2");
    EXPECT_EQ(reader.value(WSRC_tcp_port), "210");
    EXPECT_EQ(reader.value(WSRC_database_name), "x.src");
    EXPECT_EQ(reader.value(WSRC_unknown), "(a b");
    EXPECT_EQ(reader.value(WSRC_description), "say \"hi\"");
    EXPECT_EQ(reader.value(WSRC_font), std::nullopt);
}

} // namespace
