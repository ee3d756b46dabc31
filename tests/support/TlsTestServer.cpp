/*
 * Runs a small HTTPS server on the loopback address, with certificates made on the spot, so that
 * client code can be tested without a network. TestCertificate::Make yields a self-signed
 * certificate and its key as PEM text, which the server's constructor loads before it starts
 * listening. One background thread then takes clients in turn, records each requested path and
 * sends what the handler returns. The test thread reads those paths under a mutex, and the
 * destructor stops the thread before freeing what it uses.
 */
#include "support/TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

std::string Drain(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text is copied out before the BIO is
    // freed.
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(size));
}

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate stands as both issuer and subject, as it signs itself. The "hash" key
    // identifier is computed from the subject's public key, so the key must be set before this is
    // called.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Require(ext != nullptr, "extension");
    // The certificate takes a copy, appended at the end because of -1, so ext is still freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// The server keeps its context as a void pointer, and this turns it back for the OpenSSL calls.
SSL_CTX* Context(void* p) {
    return static_cast<SSL_CTX*>(p);
}

}  // namespace

TestCertificate TestCertificate::Make(const std::vector<std::string>& dnsNames,
                                      const std::vector<std::string>& ips) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Require(key != nullptr, "key");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    // Versions count from zero here, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    static long serial = 1;
    // The low 24 bits of the clock vary the serial between runs, and the counter separates
    // certificates made at the same tick.
    ASN1_INTEGER_set(
        X509_get_serialNumber(cert.get()),
        static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0xffffff) + serial++);
    // Starting an hour in the past tolerates small clock differences; the end is a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    // The first DNS name wins, then the first address, then "test", so the subject is never empty.
    const std::string common = dnsNames.empty() ? (ips.empty() ? "test" : ips[0]) : dnsNames[0];
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common.c_str()), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate its own root.
    X509_set_issuer_name(cert.get(), name);
    std::string alt;
    for (const std::string& d : dnsNames)
        alt += (alt.empty() ? "" : ",") + std::string("DNS:") + d;
    for (const std::string& ip : ips)
        alt += (alt.empty() ? "" : ",") + std::string("IP:") + ip;
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    // With no names at all the extension is left out, since there would be nothing to put in it.
    if (!alt.empty()) AddExtension(cert.get(), NID_subject_alt_name, alt);
    // Signing comes last because the signature covers all the fields above; a later change would
    // make it invalid.
    Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    TestCertificate made;
    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(certBio.get(), cert.get());
    made.CertificatePem = Drain(certBio.get());
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    made.KeyPem = Drain(keyBio.get());
    return made;
}

TlsTestServer::TlsTestServer(const TestCertificate& certificate, Handler h) : handler(std::move(h)) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    Require(ctx != nullptr, "context");
    context = ctx;
    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(
        BIO_new_mem_buf(certificate.CertificatePem.data(),
                        static_cast<int>(certificate.CertificatePem.size())),
        BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr), X509_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(
        BIO_new_mem_buf(certificate.KeyPem.data(), static_cast<int>(certificate.KeyPem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    // The context holds its own references to certificate and key, so the local owners may release
    // theirs when the constructor ends.
    Require(cert && key && SSL_CTX_use_certificate(ctx, cert.get()) == 1 &&
                SSL_CTX_use_PrivateKey(ctx, key.get()) == 1,
            "server certificate");

    // A client that hangs up mid-reply (one over its size cap) must not end the test process.
    signal(SIGPIPE, SIG_IGN);
    listener = socket(AF_INET, SOCK_STREAM, 0);
    Require(listener >= 0, "socket");
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so servers can run side by side. The getsockname
    // call below reads back which it was.
    address.sin_port = 0;
    Require(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
    Require(listen(listener, 8) == 0, "listen");
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started last, when listener, context and port are all in place for Serve.
    thread = std::thread([this] { Serve(); });
}

TlsTestServer::~TlsTestServer() {
    // The thread uses the listener and the context, so it is told to stop and joined before either
    // is released.
    stopping = true;
    if (thread.joinable()) thread.join();
    if (listener >= 0) close(listener);
    SSL_CTX_free(Context(context));
}

std::string TlsTestServer::Origin(const std::string& host) const {
    return "https://" + host + ":" + std::to_string(port);
}

std::vector<std::string> TlsTestServer::Paths() const {
    // The server thread may be appending at this moment, so a copy is made under the lock.
    const std::lock_guard<std::mutex> lock(mutex);
    return paths;
}

void TlsTestServer::Serve() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        // Waits at most 20 ms at a time, so the stopping flag is noticed soon even when no client
        // comes.
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        Answer(client);
        close(client);
    }
}

void TlsTestServer::Answer(int client) {
    // A client that gives up (a rejected certificate, a time-out) must not hold the server.
    timeval limit{2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(Context(context));
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        // OpenSSL keeps its errors in a queue per thread; emptying it lets the next client start
        // without leftovers.
        ERR_clear_error();
        return;
    }
    std::string request;
    char buffer[2048];
    // Reads up to the blank line that ends the headers. The size limit ends the loop for a client
    // that never sends one.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
    }
    const size_t firstSpace = request.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives "/a". With no space at all,
    // npos + 1 wraps to 0, and the check below rejects the request.
    const size_t secondSpace = request.find(' ', firstSpace + 1);
    if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
        const std::string path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        {
            // The lock ends with this block, so the handler runs without it and may take its time
            // while a test calls Paths.
            const std::lock_guard<std::mutex> lock(mutex);
            paths.push_back(path);
        }
        const Reply reply = handler ? handler(path) : Reply{};
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.DelaySeconds);
        // The delay is slept in slices of 5 ms, so destroying the server need not wait for a slow
        // reply to finish.
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string text = "HTTP/1.1 " + std::to_string(reply.Status) + " Test\r\nConnection: close\r\n" +
                           "Content-Type: application/json\r\n";
        // Without this header the client learns the body's end only from the connection closing.
        if (reply.ContentLength) text += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\n";
        text += "\r\n" + reply.Body;
        size_t sent = 0;
        // A client that has hung up makes the write fail, which ends the loop and leads on to the
        // cleanup.
        while (sent < text.size() && !stopping) {
            const int wrote = SSL_write(ssl, text.data() + sent, static_cast<int>(text.size() - sent));
            if (wrote <= 0) break;
            sent += static_cast<size_t>(wrote);
        }
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ERR_clear_error();
}

}  // namespace testsupport
