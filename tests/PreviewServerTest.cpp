// The local preview's web server, asked as a browser asks it, as a browser
// is made to ask it by a page that wants files it must not have, and by
// programs that are no browser: slow ones, and ones sending what nobody asked.
#include "shell/PreviewServer.h"
#include "tests/support/HttpGet.h"
#include "tests/support/RawConnection.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs a CPreviewServer on a fresh temporary folder for each test and checks what comes back over
// real connections to 127.0.0.1. SetUp builds the site in a subfolder, puts a secret file next to
// it, and learns the port from the server's own address. HttpGet then makes complete requests,
// while RawConnection sends chosen bytes so that a request can be left unfinished. The slow-client
// tests hold such connections open while they use or stop the server.
void Write(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(testpictures::WriteBytes(path, bytes)) << path.toStdString();
}

class PreviewServer : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT inside Write leaves Write alone, so SetUp carries on with the failure
        // recorded.
        Write(outside.filePath("secret.txt"), "not for the browser");
        Write(Site("index.html"), "<!DOCTYPE html><title>home</title>");
        Write(Site("assets/site.css"), "body{}");
        Write(Site("assets/img/tea pot.jpg"), QByteArray("\xff\xd8\xff", 3));
        // The link's name lies inside the served folder but its target does not, so a check of the
        // requested path's text alone would let it through.
        ASSERT_TRUE(QFile::link(outside.filePath("secret.txt"), Site("link.txt")));
        ASSERT_TRUE(server.Serve(Site("").toStdString()));
        const std::string address = server.Address();
        ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
        port = std::stoi(address.substr(17));
    }
    QString Site(const QString& name) const { return outside.filePath("site/" + name); }
    std::string Self() const { return "127.0.0.1:" + std::to_string(port); }
    // Clients that have sent the start of a request and send the rest only
    // a byte at a time, when the test says so.
    std::vector<std::unique_ptr<RawConnection>> SlowClients(int count) const {
        std::vector<std::unique_ptr<RawConnection>> clients;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<RawConnection>(port));
            // The text stops inside a header line, so the head is still open and each later "a"
            // only lengthens X-Slow. EXPECT is used because ASSERT cannot return from a function
            // that gives a value.
            EXPECT_TRUE(clients.back()->Send("GET / HTTP/1.1\r\nHost: " + Self() + "\r\nX-Slow: "));
        }
        return clients;
    }

    QTemporaryDir outside;
    // Declared after the folder, so it is destroyed first and never outlives the files it serves.
    CPreviewServer server;
    int port = 0;
};

TEST_F(PreviewServer, ServesTheFolderWithItsTypes) {
    const HttpReply home = HttpGet(port, "/");
    EXPECT_EQ(home.status, 200);
    EXPECT_EQ(home.body, "<!DOCTYPE html><title>home</title>");
    EXPECT_NE(home.headers.find("text/html; charset=utf-8"), std::string::npos);
    EXPECT_NE(home.headers.find("Cache-Control: no-store"), std::string::npos);
    EXPECT_NE(HttpGet(port, "/assets/site.css").headers.find("text/css"), std::string::npos);
    const HttpReply picture = HttpGet(port, "/assets/img/tea%20pot.jpg");
    EXPECT_EQ(picture.status, 200);
    EXPECT_NE(picture.headers.find("image/jpeg"), std::string::npos);
    EXPECT_EQ(HttpGet(port, "/missing.html").status, 404);
}

TEST_F(PreviewServer, NoPathLeavesTheFolder) {
    // The escapes %2e, %2f and %5c stand for a dot, a slash and a backslash. The last path names a
    // file that does exist in the folder, yet its dot segment must be refused too.
    for (const char* path :
         {"/../secret.txt", "/assets/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
          "/assets/..%5c..%5csecret.txt", "//etc/passwd", "/link.txt", "/./index.html"}) {
        const HttpReply reply = HttpGet(port, path);
        EXPECT_EQ(reply.status == 404 || reply.status == 400, true)
            << path << " gave " << reply.status;
        EXPECT_EQ(reply.body.find("not for the browser"), std::string::npos) << path;
    }
}

TEST_F(PreviewServer, OnlyThisComputerByNameIsAnswered) {
    EXPECT_EQ(HttpGet(port, "/", "localhost:" + std::to_string(port)).status, 200);
    EXPECT_EQ(HttpGet(port, "/", "attacker.example").status, 403);
}

TEST_F(PreviewServer, KeepsItsPortWhenTheFolderChangesAndStops) {
    Write(outside.filePath("next/index.html"), "next");
    // Serve is called while the server is already running; the next request still goes to the old
    // port and must find the new folder.
    ASSERT_TRUE(server.Serve(outside.filePath("next").toStdString()));
    EXPECT_EQ(HttpGet(port, "/index.html").body, "next");
    server.Stop();
    EXPECT_EQ(server.Address(), "");
    EXPECT_EQ(HttpGet(port, "/").status, 0); // nothing listens any more
}

TEST_F(PreviewServer, AnswersOnlyBodilessGetAndHeadWithoutWaitingForABody) {
    // The first case breaks two rules and expects 403, so the host is judged before the method. A
    // Content-Length of 0 announces no body, so that GET is answered normally.
    const struct {
        std::string head;
        int status;
    } cases[] = {
        {"POST / HTTP/1.1\r\nHost: attacker.example\r\nContent-Length: 1073741824\r\n", 403},
        {"POST / HTTP/1.1\r\nHost: " + Self() + "\r\nContent-Length: 1073741824\r\n", 405},
        {"PUT /index.html HTTP/1.1\r\nHost: " + Self() + "\r\nContent-Length: 4\r\n", 405},
        {"DELETE /index.html HTTP/1.1\r\nHost: " + Self() + "\r\n", 405},
        {"GET / HTTP/1.1\r\nHost: " + Self() + "\r\nContent-Length: 1073741824\r\n", 413},
        {"GET / HTTP/1.1\r\nHost: " + Self() + "\r\nTransfer-Encoding: chunked\r\n", 413},
        {"GET / HTTP/1.1\r\nHost: " + Self() + "\r\nContent-Length: 0\r\n", 200},
        {"HEAD / HTTP/1.1\r\nHost: " + Self() + "\r\n", 200},
    };
    for (const auto& [head, status] : cases) {
        RawConnection client(port);
        // The added blank line completes the head, but no body follows: a server waiting for the
        // announced gigabyte would never reply.
        ASSERT_TRUE(client.Send(head + "\r\n")) << head;
        EXPECT_EQ(RawConnection::Status(client.Receive()), status) << head;
    }
}

TEST_F(PreviewServer, StopsReadingAHeadThatNeverEnds) {
    RawConnection client(port);
    ASSERT_TRUE(client.Send("GET / HTTP/1.1\r\nHost: " + Self() + "\r\nX-Pad: "));
    const std::string megabyte(1 << 20, 'a');
    int sent = 0;
    // Send fails once the server has closed; the limit of 64 MiB ends the loop if it keeps
    // reading.
    while (sent < 64 && client.Send(megabyte))
        ++sent;
    EXPECT_LT(sent, 64) << "the server took in the whole head";
}

TEST_F(PreviewServer, ServesTheBrowserWhileSlowClientsHangOn) {
    const auto slow = SlowClients(80);
    for (const auto& client : slow)
        EXPECT_TRUE(client->Send("a"));
    const HttpReply home = HttpGet(port, "/");
    EXPECT_EQ(home.status, 200);
    EXPECT_EQ(home.body, "<!DOCTYPE html><title>home</title>");
}

TEST_F(PreviewServer, DropsAClientThatIsSlowToSendItsHead) {
    const auto slow = SlowClients(1);
    // Each byte comes well within any wait for the next one; only a deadline
    // for the whole head ends this.
    int trickled = 0;
    // Each round waits up to a second for the connection to close, then sends one more byte, so
    // the server has about 30 seconds to give up.
    for (; trickled < 30 && !slow[0]->Wait(1s); ++trickled)
        slow[0]->Send("a");
    EXPECT_LT(trickled, 30) << "the server still waits for the head";
}

TEST_F(PreviewServer, StopsWithoutWaitingForSlowClients) {
    const auto slow = SlowClients(20);
    ASSERT_EQ(HttpGet(port, "/").status, 200); // accepted after them: the server has them all
    std::promise<void> stopped;
    // The thread sends a byte to each client about once a second until the promise is set. The
    // main thread leaves the clients alone until it has joined.
    std::thread trickle([&slow, done = stopped.get_future()] {
        while (done.wait_for(1s) == std::future_status::timeout)
            for (const auto& client : slow)
                client->Send("a");
    });
    server.Stop();
    // Must come before the join, since the thread's loop ends only when the promise is set.
    stopped.set_value();
    trickle.join();
    EXPECT_EQ(server.Address(), "");
    for (const auto& client : slow)
        EXPECT_TRUE(client->Wait(10s)); // closed
}

TEST_F(PreviewServer, StopsHoweverSoonAfterServing) {
    server.Stop();
    // Many short runs give Stop a chance to arrive while the server is still starting.
    for (int run = 0; run < 200; ++run) {
        ASSERT_TRUE(server.Serve(Site("").toStdString()));
        server.Stop();
    }
}

} // namespace
