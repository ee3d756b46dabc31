/*
 * Fetches HTTPS replies through libcurl, moved on by the engine's frames. Get refuses what is not
 * https, finds or adds the running engine's Pump and passes it the address; Start sets up one curl
 * handle from the shared settings. At a frame's start the Pump lets curl work, Collect gathers the
 * bytes into the request's body, and Failure turns the outcome into a message or an empty text.
 * The settings are read when a request starts, so a change touches later requests only.
 */
#include "platform/HttpsClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/loop/EngineSystem.h"

namespace platform {

namespace {

struct Settings {
    std::optional<std::string> trustedPem;
    HttpsClient::Limits limits;
};

Settings& Current() {
    static Settings settings;
    return settings;
}

bool IsHttps(const std::string& url) {
    static constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

void InitCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// curl keeps raw pointers to this object and its error buffer, so it stays at one heap address
// until its handle is cleaned up.
struct Request {
    std::shared_ptr<Operation<std::string>> op;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Called by curl with a piece of the body. A reply that fills the cap exactly is kept: with a cap
// of 65536 and 65000 bytes held, 536 more pass and 537 end the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    const size_t bytes = size * count;
    if (request->body.size() + bytes > request->maxBytes) {
        // The write error alone would not tell why; Failure reads this flag to name the size.
        request->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    request->body.append(data, bytes);
    return bytes;
}

// The requests of one engine, driven at the start of its frames.
class Pump : public engine::EngineSystem {
public:
    Pump() : multi(curl_multi_init()) {}
    ~Pump() override {
        // Each handle leaves the multi handle before either is freed, and the requests they point
        // to go last, with the member.
        for (auto& [easy, request] : requests) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }
    Pump(const Pump&) = delete;
    Pump& operator=(const Pump&) = delete;

    int Count() const { return static_cast<int>(requests.size()); }

    void Start(const std::string& url, std::shared_ptr<Operation<std::string>> op) {
        CURL* easy = curl_easy_init();
        if (!multi || !easy) {
            if (easy) curl_easy_cleanup(easy);
            op->Fail("The HTTPS client could not start a request");
            return;
        }
        const Settings& settings = Current();
        auto request = std::make_unique<Request>();
        request->op = std::move(op);
        request->maxBytes = settings.limits.MaxReplyBytes;

        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        // A redirect is thus an ordinary reply: a 301 reaches Failure as a status outside 200-299.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.limits.ConnectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.limits.TotalTimeoutMs);
        // Refuses early a reply that announces a length over the cap; Collect counts the bytes of
        // one that announces none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(settings.limits.MaxReplyBytes));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "quenlow/" QUENLOW_VERSION);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
        if (settings.trustedPem) {
            // This certificate and nothing else: neither the system's bundle nor its folder.
            curl_blob blob{const_cast<char*>(settings.trustedPem->data()), settings.trustedPem->size(),
                           CURL_BLOB_COPY};
            // Copied by curl, so a later SetTrustedCertificate may replace the text while the
            // request runs.
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
            curl_easy_setopt(easy, CURLOPT_CAINFO, static_cast<char*>(nullptr));
            curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
        }
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            request->op->Fail("The HTTPS client could not start a request");
            return;
        }
        requests.emplace_back(easy, std::move(request));
    }

    void OnFrameStart() override {
        if (requests.empty()) return;
        int running = 0;
        // Does what can be done without waiting for the network and returns, so a slow server does
        // not hold up the frame.
        curl_multi_perform(multi, &running);
        // Ended requests leave the multi handle before their operations end, so that an ending that
        // starts another request finds the client in order.
        std::vector<std::pair<std::unique_ptr<Request>, std::string>> ended;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            auto it = std::find_if(requests.begin(), requests.end(),
                                   [easy](const auto& entry) { return entry.first == easy; });
            if (it == requests.end()) continue;
            // Asked while the handle lives, since the status comes from it, and before the request
            // is moved out.
            std::string failure = Failure(easy, *it->second, message->data.result);
            ended.emplace_back(std::move(it->second), std::move(failure));
            requests.erase(it);
            // Removing the handle invalidates message, which is not used after this.
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        for (auto& [request, failure] : ended) {
            if (failure.empty()) {
                request->op->Succeed(std::move(request->body));
            } else {
                request->op->Fail(std::move(failure));
            }
        }
    }

private:
    // The size comes first because Collect's refusal also arrives as a curl error. Then a transfer
    // error, then the status: 204 gives the empty text that means success, 404 gives HTTP status
    // 404.
    std::string Failure(CURL* easy, const Request& request, CURLcode result) const {
        if (request.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            return "The reply is larger than " + std::to_string(request.maxBytes) + " bytes";
        if (result != CURLE_OK) {
            std::string text = curl_easy_strerror(result);
            if (request.error[0]) text += std::string(": ") + request.error;
            return text;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) return "HTTP status " + std::to_string(status);
        return "";
    }

    CURLM* multi;
    std::vector<std::pair<CURL*, std::unique_ptr<Request>>> requests;
};

// create is false for a mere count, so asking does not add a Pump to the engine.
Pump* CurrentPump(bool create) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    if (Pump* pump = engine->GetSystem<Pump>()) return pump;
    return create ? engine->AddSystem(std::make_unique<Pump>()) : nullptr;
}

}  // namespace

std::shared_ptr<Operation<std::string>> HttpsClient::Get(const std::string& url) {
    auto op = Operation<std::string>::Make();
    if (!IsHttps(url)) {
        op->Fail("Only https:// addresses are requested");
        return op;
    }
    InitCurlOnce();
    Pump* pump = CurrentPump(true);
    if (!pump) {
        op->Fail("There is no engine to drive the request");
        return op;
    }
    pump->Start(url, op);
    return op;
}

int HttpsClient::InFlight() {
    Pump* pump = CurrentPump(false);
    return pump ? pump->Count() : 0;
}

void HttpsClient::SetTrustedCertificate(std::optional<std::string> pem) {
    Current().trustedPem = std::move(pem);
}

HttpsClient::Limits& HttpsClient::CurrentLimits() {
    return Current().limits;
}

void HttpsClient::Reset() {
    // Assigns into the same object, so a reference from CurrentLimits stays valid and shows the
    // defaults.
    Current() = Settings{};
}

}  // namespace platform
