#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/HttpsClient.h"
#include "platform/StandInSettings.h"
#include "support/EngineFixture.h"
#include "support/TlsTestServer.h"

namespace {

using platform::HttpsClient;
using testsupport::TestCertificate;
using testsupport::TlsTestServer;

class HttpsClientTest : public testsupport::EngineTest {
protected:
    // The certificate is declared further down, but members are initialised before the constructor
    // body runs, so it exists here.
    HttpsClientTest() { HttpsClient::SetTrustedCertificate(local.CertificatePem); }
    ~HttpsClientTest() override { HttpsClient::Reset(); }

    // Frames, with a little real time between them, until the request has ended.
    bool RunUntilDone(const std::shared_ptr<platform::Operation<std::string>>& op, double seconds = 10) {
        // The deadline uses a steady clock, so a change of system time cannot cut the wait short
        // or stretch it. A request that never ends gives false instead of hanging the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!op->IsDone() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return op->IsDone();
    }

    // It covers both the name and the address, because tests reach the server by either.
    TestCertificate local = TestCertificate::Make({"localhost"}, {"127.0.0.1"});
};

TEST_F(HttpsClientTest, AGoodReplyIsTheBodyAndThePathGoesAsSent) {
    TlsTestServer server(local, [](const std::string&) {
        return TlsTestServer::Reply{200, "{\"save_me\":3}"};
    });
    // %2F and %3F are an encoded slash and question mark. Decoded on the way, they would split the
    // path or start a query, so the server must see them unchanged.
    auto op = HttpsClient::Get(server.Origin() + "/redeem/A%2FB%3FC");
    EXPECT_FALSE(op->IsDone()) << "the request runs in the frames";
    EXPECT_EQ(HttpsClient::InFlight(), 1);
    ASSERT_TRUE(RunUntilDone(op));
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ(*op->Result(), "{\"save_me\":3}");
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/redeem/A%2FB%3FC"});
    EXPECT_EQ(HttpsClient::InFlight(), 0);

    // The name in the certificate serves as well as the address.
    auto byName = HttpsClient::Get(server.Origin("localhost") + "/redeem/X");
    ASSERT_TRUE(RunUntilDone(byName));
    EXPECT_TRUE(byName->Succeeded()) << byName->Error();
}

TEST_F(HttpsClientTest, EveryOtherEndIsAFailureWithItsReason) {
    // The reason is searched for as part of the error text. Rows are filled by position, so the
    // field order matters; the last field has a default and only one row sets it.
    struct Case {
        const char* what;
        TlsTestServer::Reply reply;
        // The server's certificate names another host; the client trusts another certificate.
        bool otherHost = false;
        bool otherTrust = false;
        const char* reason;
        // The trusted text holds no certificate at all.
        bool trustNothing = false;
    };
    // 204800 bytes, well over the limit of 65536.
    const std::string big(200 * 1024, 'x');
    // The oversized body comes twice: without a stated length the client has to notice the excess
    // while receiving. The slow server waits 3 s against a limit of 500 ms. "imeout" leaves off
    // the first letter so that either case matches.
    const Case cases[] = {
        {"not found", {404, "{}"}, false, false, "HTTP status 404"},
        {"server error", {500, "{}"}, false, false, "HTTP status 500"},
        {"a redirect is not followed", {302, ""}, false, false, "HTTP status 302"},
        {"an oversized reply", {200, big}, false, false, "larger than 65536 bytes"},
        {"an oversized reply of no stated length",
         {200, big, 0, false},
         false,
         false,
         "larger than 65536 bytes"},
        {"a slow server", {200, "{}", 3.0}, false, false, "imeout"},
        {"a certificate for another host", {200, "{}"}, true, false, "SSL"},
        {"a certificate the client does not trust", {200, "{}"}, false, true, "SSL"},
        {"a trust that holds no certificate", {200, "{}"}, false, false, "SSL", true},
    };
    HttpsClient::CurrentLimits().TotalTimeoutMs = 500;
    // Client and server both use this certificate in its case, so the chain is accepted and just
    // the host name is wrong.
    const TestCertificate otherHost = TestCertificate::Make({"promo.example"}, {});
    // The same names as the local certificate but made separately, so the names match and trust is
    // the only thing that fails.
    const TestCertificate stranger = TestCertificate::Make({"localhost"}, {"127.0.0.1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpsClient::SetTrustedCertificate(c.trustNothing ? ""
                                           : c.otherHost  ? otherHost.CertificatePem
                                                          : local.CertificatePem);
        TlsTestServer server(c.otherHost ? otherHost : (c.otherTrust ? stranger : local),
                             [&](const std::string&) { return c.reply; });
        auto op = HttpsClient::Get(server.Origin() + "/redeem/CODE");
        ASSERT_TRUE(RunUntilDone(op));
        EXPECT_EQ(op->Status(), platform::OperationStatus::Failed);
        EXPECT_NE(op->Error().find(c.reason), std::string::npos) << op->Error();
        EXPECT_FALSE(op->Result().has_value());
    }
}

TEST_F(HttpsClientTest, OnlyHttpsAddressesAreAskedFor) {
    for (const char* url :
         {"http://127.0.0.1:1/redeem/X", "file:///etc/passwd", "ftp://host/x", "https://", ""}) {
        SCOPED_TRACE(url);
        auto op = HttpsClient::Get(url);
        // No frame has run, so the refusal must come from Get itself and not from a failed
        // connection.
        EXPECT_EQ(op->Status(), platform::OperationStatus::Failed) << "at once, nothing sent";
    }
    EXPECT_EQ(HttpsClient::InFlight(), 0);
}

TEST_F(HttpsClientTest, TheRedeemSettingsTakeAnHttpsAddressAndTheCertificateToTrust) {
    platform::StandInSettings settings;
    std::string why;
    // In order: wrong scheme, no closing slash, no host, another path, a space in the host,
    // nothing at all, and a trailing line break.
    for (const char* bad : {"http://127.0.0.1/redeem/", "https://127.0.0.1/redeem", "https:///redeem/",
                            "https://host/other/", "https://ho st/redeem/", "", "https://host/redeem/\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(settings.Set("redeem-url", bad, &why));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the text.
        EXPECT_EQ(why.rfind("redeem-url takes an https:// address ending in /redeem/", 0), 0u) << why;
    }
    EXPECT_TRUE(settings.Set("redeem-url", "https://127.0.0.1:8443/redeem/", &why));
    EXPECT_EQ(settings.RedeemUrl, "https://127.0.0.1:8443/redeem/");

    // The certificate file of the settings is the one the client trusts; one that does not read
    // trusts nothing, not the system's store.
    testsupport::TempDir dir;
    std::ofstream(dir.Path() / "test.pem") << local.CertificatePem;
    TlsTestServer server(local, [](const std::string&) { return TlsTestServer::Reply{200, "{}"}; });
    // Drops the certificate installed by the fixture, so any trust from here on comes from the
    // settings.
    HttpsClient::Reset();
    // The readable file goes first on purpose: the missing one must then replace its trust, not
    // leave the earlier certificate in force.
    for (const char* file : {"test.pem", "missing.pem"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(settings.Set("redeem-ca", (dir.Path() / file).string(), &why));
        settings.Apply();
        auto op = HttpsClient::Get(server.Origin() + "/redeem/X");
        ASSERT_TRUE(RunUntilDone(op));
        EXPECT_EQ(op->Succeeded(), std::string(file) == "test.pem") << op->Error();
    }
    platform::StandInSettings::Reset();
}

}  // namespace
