#pragma once
// A small HTTPS server on 127.0.0.1 for the tests of the HTTPS client: it answers GET requests one
// connection at a time on a thread of its own, with what the test's handler says, and keeps the
// paths it was asked for. Its certificate is made in the test process, self-signed, for the names
// the test gives, so a client that trusts it checks the host name like any other.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct TestCertificate {
    std::string CertificatePem;
    std::string KeyPem;

    // A fresh key and a self-signed certificate for these DNS names and IP addresses.
    static TestCertificate Make(const std::vector<std::string>& dnsNames,
                                const std::vector<std::string>& ips);
};

class TlsTestServer {
public:
    struct Reply {
        int Status = 200;
        std::string Body;
        // Real seconds the server waits before it answers.
        double DelaySeconds = 0;
        // Without it the body runs to the end of the connection.
        bool ContentLength = true;
    };
    using Handler = std::function<Reply(const std::string& path)>;

    TlsTestServer(const TestCertificate& certificate, Handler handler);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    int Port() const { return port; }
    // "https://HOST:PORT".
    std::string Origin(const std::string& host = "127.0.0.1") const;
    // The request targets seen, as sent ("/redeem/A%2FB").
    std::vector<std::string> Paths() const;

private:
    void Serve();
    void Answer(int client);

    Handler handler;
    void* context = nullptr;  // the server's SSL_CTX
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<std::string> paths;
    std::thread thread;
};

}  // namespace testsupport
