// The local preview's web server, asked as a browser asks it, and as a
// browser is made to ask it by a page that wants files it must not have.
#include "shell/PreviewServer.h"
#include "tests/support/HttpGet.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(testpictures::WriteBytes(path, bytes)) << path.toStdString();
}

class PreviewServer : public ::testing::Test {
protected:
    void SetUp() override {
        Write(outside.filePath("secret.txt"), "not for the browser");
        Write(Site("index.html"), "<!DOCTYPE html><title>home</title>");
        Write(Site("assets/site.css"), "body{}");
        Write(Site("assets/img/tea pot.jpg"), QByteArray("\xff\xd8\xff", 3));
        ASSERT_TRUE(QFile::link(outside.filePath("secret.txt"), Site("link.txt")));
        ASSERT_TRUE(server.Serve(Site("").toStdString()));
        const std::string address = server.Address();
        ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
        port = std::stoi(address.substr(17));
    }
    QString Site(const QString& name) const { return outside.filePath("site/" + name); }

    QTemporaryDir outside;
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
    ASSERT_TRUE(server.Serve(outside.filePath("next").toStdString()));
    EXPECT_EQ(HttpGet(port, "/index.html").body, "next");
    server.Stop();
    EXPECT_EQ(server.Address(), "");
    EXPECT_EQ(HttpGet(port, "/").status, 0); // nothing listens any more
}

} // namespace
