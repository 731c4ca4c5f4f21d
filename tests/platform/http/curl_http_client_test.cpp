#include "platform/http/curl_http_client.hpp"

#include <chrono>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/loopback_server.hpp"

namespace kestrune {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackAnswer;
using testing::LoopbackServer;

// Polls as a frame loop would, for at most `limit` of real time (a guard against a hang, not a
// measure of speed).
bool Eventually(const std::function<bool()>& condition, std::chrono::seconds limit = 20s) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

HttpResult Await(HttpRequest& request) {
    EXPECT_TRUE(Eventually([&] { return request.IsDone(); })) << "the request never ended";
    return request.TakeResult();
}

class CurlHttpClientTest : public ::testing::Test {
  protected:
    CurlHttpSettings Trusting(std::chrono::milliseconds total = 5000ms) const {
        return {.connect_timeout = 5000ms, .total_timeout = total, .ca_file = server.CaFile()};
    }
    std::string At(const std::string& path) const { return server.Origin() + path; }

    LoopbackServer server;
};

TEST_F(CurlHttpClientTest, TextAndPictureBodiesComeBackWhole) {
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    server.Answer("/cross/",
                  {.body = "https://promo.example.org/a.png|https://example.org/kestrune/"});
    server.Answer("/cross/a.png", {.body = picture});
    CurlHttpClient client(Trusting());

    HttpRequest text = client.Get(At("/cross/?title=kestrune&lang=en"), 1024);
    HttpRequest bytes = client.Get(At("/cross/a.png"), 1024);
    const HttpResult answer = Await(text);
    const HttpResult image = Await(bytes);

    EXPECT_TRUE(answer.is_ok) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Text(), "https://promo.example.org/a.png|https://example.org/kestrune/");
    EXPECT_TRUE(image.is_ok) << image.error;
    EXPECT_EQ(image.Text(), picture);
    // Both ran at once, in either order; the query went as it was written.
    EXPECT_THAT(server.Requests(),
                ::testing::UnorderedElementsAre("/cross/?title=kestrune&lang=en", "/cross/a.png"));
}

TEST_F(CurlHttpClientTest, AnswersThatAreNotAWholeSuccessFail) {
    server.Answer("/elsewhere", {.body = "followed"});
    const struct {
        const char* name;
        LoopbackAnswer answer;
        long status;
        const char* why;
    } cases[] = {
        {"missing page", {.status = 404, .body = "not here"}, 404, "status 404"},
        {"redirect, not followed",
         {.status = 301, .headers = {"Location: " + At("/elsewhere")}},
         301,
         "status 301"},
        {"two gigabytes announced",
         {.body = "xx", .claimed_length = 2147483648ull},
         0,
         "larger than 1024 bytes"},
        {"more than the limit, length unannounced",
         {.streamed_bytes = 4u << 20},
         0,
         "larger than 1024 bytes"},
        {"body over the limit", {.body = std::string(2048, 'x')}, 0, "larger than 1024 bytes"},
    };
    CurlHttpClient client(Trusting());
    for (const auto& c : cases) {
        server.Answer("/page", c.answer);
        HttpRequest request = client.Get(At("/page"), 1024);
        const HttpResult result = Await(request);
        EXPECT_FALSE(result.is_ok) << c.name;
        EXPECT_TRUE(result.body.empty()) << c.name;
        EXPECT_NE(result.error.find(c.why), std::string::npos) << c.name << ": " << result.error;
        if (c.status != 0) {
            EXPECT_EQ(result.status, c.status) << c.name;
        }
    }
    EXPECT_EQ(server.RequestCount("/elsewhere"), 0);
}

TEST_F(CurlHttpClientTest, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    server.Answer("/cross/", {.is_silent = true});
    CurlHttpClient client(Trusting(300ms));
    HttpRequest request = client.Get(At("/cross/"), 1024);
    const HttpResult result = Await(request);
    EXPECT_FALSE(result.is_ok);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error.find("imeout"), std::string::npos) << result.error;
}

TEST_F(CurlHttpClientTest, CertificatesAreVerified) {
    server.Answer("/cross/", {.body = "answer"});
    {
        // The system's authorities do not know the loopback server's certificate.
        CurlHttpClient client(CurlHttpSettings{});
        HttpRequest request = client.Get(At("/cross/"), 1024);
        EXPECT_FALSE(Await(request).is_ok);
    }
    {
        // Trusted, but made for 127.0.0.1 and not for the name asked.
        CurlHttpClient client(Trusting());
        HttpRequest request =
            client.Get("https://localhost:" + std::to_string(server.Port()) + "/cross/", 1024);
        EXPECT_FALSE(Await(request).is_ok);
    }
    EXPECT_EQ(server.RequestCount("/cross/"), 0);
}

TEST(CurlHttpClient, PlainHttpIsSpokenOnlyToThisComputer) {
    LoopbackServer plain(LoopbackServer::Security::Plain);
    plain.Answer("/cross/", {.body = "answer"});
    CurlHttpClient client;

    HttpRequest local = client.Get(plain.Origin() + "/cross/", 1024);
    const HttpResult result = Await(local);
    EXPECT_TRUE(result.is_ok) << result.error;
    EXPECT_EQ(result.Text(), "answer");

    // Refused before anything is sent: the handle is done at once.
    for (const char* url : {"http://promo.example.org/cross/", "file:///etc/passwd", "not a url"}) {
        HttpRequest refused = client.Get(url, 1024);
        EXPECT_TRUE(refused.IsDone()) << url;
        EXPECT_FALSE(refused.Result().is_ok) << url;
    }
}

TEST_F(CurlHttpClientTest, DroppingARequestClosesItsConnection) {
    server.Answer("/cross/", {.is_silent = true});
    CurlHttpClient client(Trusting(60'000ms));
    {
        HttpRequest request = client.Get(At("/cross/"), 1024);
        ASSERT_TRUE(Eventually([&] { return server.RequestCount("/cross/") == 1; }));
    }
    EXPECT_TRUE(Eventually([&] { return server.AbandonedCount() == 1; }));
}

TEST_F(CurlHttpClientTest, TheClientsEndCancelsWhatStillRuns) {
    server.Answer("/cross/", {.is_silent = true});
    HttpRequest outliving;
    {
        CurlHttpClient client(Trusting(60'000ms));
        outliving = client.Get(At("/cross/"), 1024);
        ASSERT_TRUE(Eventually([&] { return server.RequestCount("/cross/") == 1; }));
    }
    // The request ended failed with the client, long before its time limit.
    EXPECT_TRUE(outliving.IsDone());
    EXPECT_FALSE(outliving.Result().is_ok);
    EXPECT_TRUE(Eventually([&] { return server.AbandonedCount() == 1; }));
    outliving.Cancel();  // nothing left to cancel; harmless
}

}  // namespace
}  // namespace kestrune
