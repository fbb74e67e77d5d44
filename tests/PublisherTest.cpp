// Publishing to a real FTP server on 127.0.0.1 through the manifests: an
// upload that was killed half-way is taken up where it stopped, and the
// server ends equal to the site.
#include "shop/Publisher.h"
#include "tests/support/FtpServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace {

const char kUser[] = "shop1";
const char kPassword[] = "Zq7-secret-Xw9";

// Each test gets a fresh temporary root with two folders in it, one that the FTP server serves and
// one that plays the site. Tests change files in either folder directly, and run CUploader and
// CPublisher between them, so what the publisher did can be checked on disk.
class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(ServerHome());
        // Write() opens files without creating their folder, so images has to exist before a test
        // writes there.
        QDir().mkpath(Site() + "/images");
        server = std::make_unique<FtpServer>(kUser, kPassword, ServerHome());
        ASSERT_EQ(server->Error().toStdString(), "");
        settings.host = "127.0.0.1";
        // The port is known only once the server object exists, so the settings are filled in
        // after it.
        settings.port = server->Port();
        settings.user = kUser;
        settings.tls = UploadSettings::Tls::Off;
        settings.timeoutSeconds = 10;
    }

    QString ServerHome() const { return root.filePath("server"); }
    QString Site() const { return root.filePath("site"); }
    std::string LocalCopy() const {
        return QDir(Site()).filePath(CPublishManifest::kLocalName).toStdString();
    }
    // Gives empty bytes for a missing file as well as for an empty one, so compare the result with
    // content that is not empty.
    QByteArray ReadFile(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the file if it exists. A failed ASSERT here leaves only this helper: the test is
    // marked as failed but runs on.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(Site() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Lists the site folder anew at each call, so a file written or removed between two calls
    // shows up in the next plan.
    std::vector<PublishFile> Files() const {
        UploadList list = ListUploadFiles(Site().toStdString());
        return DescribeFiles(list);
    }
    // Every file on the server but the manifest, with its bytes.
    std::map<QString, QByteArray> ServerTree() const {
        std::map<QString, QByteArray> tree;
        // Hidden files are included so that a stray file left on the server also counts as a
        // difference from the site.
        QDirIterator entry(ServerHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (entry.hasNext()) {
            QFile file(entry.next());
            const QString name = QDir(ServerHome()).relativeFilePath(file.fileName());
            // The manifest is left out because SiteTree() has no entry to match it.
            if (name != CPublishManifest::kRemoteName && file.open(QIODevice::ReadOnly))
                tree[name] = file.readAll();
        }
        return tree;
    }
    // Keyed by remote name, which compares directly with the paths relative to the server's folder
    // in ServerTree(). It goes through Files(), so it holds just what an upload would consider.
    std::map<QString, QByteArray> SiteTree() const {
        std::map<QString, QByteArray> tree;
        for (const PublishFile& file : Files()) {
            QFile bytes(QString::fromStdString(file.localPath));
            EXPECT_TRUE(bytes.open(QIODevice::ReadOnly));
            tree[QString::fromStdString(file.remoteName)] = bytes.readAll();
        }
        return tree;
    }
    // One whole upload, as Upload Site makes it; its plan.
    PublishPlan PublishOnce() {
        // The order matters: connect, learn what the server has, plan from that, then Begin, the
        // sends, the removals and Finish. The checks are EXPECT because ASSERT can't be used in a
        // function that returns a value.
        CUploader uploader(settings);
        EXPECT_EQ(uploader.Connect(kPassword).status, ConnectResult::Status::Connected);
        CPublisher publisher(uploader, LocalCopy(), CPublisher::DestinationOf(settings));
        publisher.LearnServer(Files(), false);
        const PublishPlan plan = publisher.Plan(Files(), true);
        if (publisher.NeedsUpload(plan)) {
            EXPECT_EQ(publisher.Begin(), "");
            for (const PublishFile& file : plan.toSend)
                EXPECT_EQ(publisher.Send(file).status, PutResult::Status::Sent);
            for (const std::string& name : plan.toRemove)
                EXPECT_EQ(publisher.Remove(name).status, RemoteResult::Status::Done);
            EXPECT_EQ(publisher.Finish(), "");
        }
        return plan;
    }
    static std::optional<CPublishManifest> ReadManifest(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return CPublishManifest::Parse(file.readAll().toStdString());
    }
    // Tells whether a file on the server is still the same one: a file that another was renamed
    // over has a new inode, even with equal bytes. Gives 0 if the file can't be found.
    ino_t Inode(const QString& name) const {
        struct stat status {};
        return stat((ServerHome() + "/" + name).toLocal8Bit().constData(), &status) == 0
                   ? status.st_ino
                   : 0;
    }

    QTemporaryDir root;
    // Declared after root, so it is destroyed first, while the folder it serves still exists.
    std::unique_ptr<FtpServer> server;
    UploadSettings settings;
};

TEST_F(PublisherTest, UploadKilledHalfWayIsTakenUpAndEndsEqualToTheSite) {
    for (int i = 0; i < 6; ++i)
        Write(QString("images/p%1.gif").arg(i), QByteArray("picture ") + QByteArray::number(i));
    Write("home.xml", "<PAGE NAME=\"home\"></PAGE>");

    std::vector<std::string> confirmed;
    {
        // The program is killed after three files, the last of them while
        // it was on its way: its temporary file stays on the server.
        CUploader uploader(settings);
        ASSERT_EQ(uploader.Connect(kPassword).status, ConnectResult::Status::Connected);
        CPublisher publisher(uploader, LocalCopy(), CPublisher::DestinationOf(settings));
        publisher.LearnServer(Files(), false);
        const PublishPlan plan = publisher.Plan(Files(), true);
        // Six pictures and home.xml make seven. This is an ASSERT because the code below indexes
        // the plan up to toSend[3].
        ASSERT_EQ(plan.toSend.size(), 7u);
        ASSERT_EQ(publisher.Begin(), "");
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(publisher.Send(plan.toSend[i]).status, PutResult::Status::Sent);
            confirmed.push_back(plan.toSend[i].remoteName);
        }
        // Entries 0 to 2 were sent in full, so entry 3 is the one caught half-way. Its partial
        // file is written straight into the server's folder under the uploader's temporary name.
        // The block then ends without Finish(), which leaves the upload open.
        QFile half(ServerHome() + "/" +
                   QString::fromStdString(CUploader::TemporaryName(plan.toSend[3].remoteName)));
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write("pict");
    }
    std::map<std::string, ino_t> inodes;
    // Taken before the second run, as the values to compare with after it.
    for (const std::string& name : confirmed)
        inodes[name] = Inode(QString::fromStdString(name));

    CUploader uploader(settings);
    ASSERT_EQ(uploader.Connect(kPassword).status, ConnectResult::Status::Connected);
    CPublisher publisher(uploader, LocalCopy(), CPublisher::DestinationOf(settings));
    // A new publisher knows nothing of the first one in memory, so all it learns comes from the
    // manifests and the server's folder.
    const CPublisher::Learned learned = publisher.LearnServer(Files(), false);
    EXPECT_TRUE(publisher.BrokeOff());
    EXPECT_EQ(learned.temporariesRemoved, 1);
    const PublishPlan plan = publisher.Plan(Files(), true);
    EXPECT_EQ(plan.toSend.size(), 4u); // only what was not confirmed
    ASSERT_EQ(publisher.Begin(), "");
    for (const PublishFile& file : plan.toSend)
        EXPECT_EQ(publisher.Send(file).status, PutResult::Status::Sent);
    EXPECT_EQ(publisher.Finish(), "");

    // Equal trees show that nothing is missing or left over, but a file sent again would look the
    // same. The inodes catch that case.
    EXPECT_EQ(ServerTree(), SiteTree());
    for (const auto& [name, inode] : inodes)
        EXPECT_EQ(Inode(QString::fromStdString(name)), inode) << name << " was sent twice";
}

TEST_F(PublisherTest, ManifestTheServerDoesNotHaveMeansAFirstUpload) {
    Write("images/a.gif", "a");
    {
        CUploader uploader(settings);
        ASSERT_EQ(uploader.Connect(kPassword).status, ConnectResult::Status::Connected);
        CPublisher publisher(uploader, LocalCopy(), CPublisher::DestinationOf(settings));
        publisher.LearnServer(Files(), false);
        const PublishPlan plan = publisher.Plan(Files(), true);
        ASSERT_EQ(publisher.Begin(), "");
        ASSERT_EQ(publisher.Send(plan.toSend.at(0)).status, PutResult::Status::Sent);
        ASSERT_EQ(publisher.Finish(), "");
    }
    // The server's folder was emptied behind Webloom's back, and its copy of
    // the manifest with it: the site folder's copy no longer matches it.
    QDir(ServerHome()).removeRecursively();
    // removeRecursively() deletes the folder itself too, and the running server still serves that
    // path.
    QDir().mkpath(ServerHome());

    CUploader uploader(settings);
    ASSERT_EQ(uploader.Connect(kPassword).status, ConnectResult::Status::Connected);
    CPublisher publisher(uploader, LocalCopy(), CPublisher::DestinationOf(settings));
    publisher.LearnServer(Files(), false);
    // The site's copy still names a.gif, yet nothing counts as sent, so the unchanged file is
    // planned again.
    EXPECT_TRUE(publisher.Sent().Files().empty());
    EXPECT_EQ(publisher.Plan(Files(), true).toSend.size(), 1u);
}

TEST_F(PublisherTest, FileGoesOnlyWhenBothCopiesNameItAsSent) {
    Write("images/a.gif", "a");
    Write("images/b.gif", "b");
    Write("images/c.gif", "c");
    // Puts all three pictures into both copies of the manifest, the starting point for the steps
    // below.
    PublishOnce();
    // Both copies name it: it goes.
    QFile::remove(Site() + "/images/c.gif");
    EXPECT_EQ(PublishOnce().toRemove, std::vector<std::string>{"images/c.gif"});
    EXPECT_FALSE(QFile::exists(ServerHome() + "/images/c.gif"));

    // From another computer, whose site folder has no copy: the server's
    // copy alone does not make Webloom remove a file.
    QFile::remove(Site() + "/images/b.gif");
    // The copy is set aside rather than deleted, because the last step puts it back.
    const QString firstComputers = QString::fromStdString(LocalCopy()) + ".first";
    ASSERT_TRUE(QFile::rename(QString::fromStdString(LocalCopy()), firstComputers));
    // The server's copy names b.gif but the site folder has neither the file nor a manifest, so
    // the plan lists it under leftAlone instead of toRemove.
    const PublishPlan elsewhere = PublishOnce();
    EXPECT_TRUE(elsewhere.toRemove.empty());
    EXPECT_EQ(elsewhere.leftAlone, std::vector<std::string>{"images/b.gif"});
    EXPECT_EQ(ReadFile(ServerHome() + "/images/b.gif"), "b");
    // Neither copy claims it any longer, so no later upload removes it.
    for (const QString& copy : {ServerHome() + "/" + CPublishManifest::kRemoteName,
                                QString::fromStdString(LocalCopy())}) {
        const std::optional<CPublishManifest> manifest = ReadManifest(copy);
        ASSERT_TRUE(manifest) << copy.toStdString();
        EXPECT_EQ(manifest->Find("images/b.gif"), nullptr) << copy.toStdString();
        // Finding a.gif shows that b.gif was dropped by itself and the manifest isn't just empty.
        EXPECT_NE(manifest->Find("images/a.gif"), nullptr) << copy.toStdString();
    }
    // Back on the first computer, whose copy still names it.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(LocalCopy())));
    // QFile::rename() does not overwrite, so the copy written by the second computer had to be
    // removed first.
    ASSERT_TRUE(QFile::rename(firstComputers, QString::fromStdString(LocalCopy())));
    // Now the case is reversed: the site's copy names b.gif and the server's does not. One copy is
    // again not enough, and the file stays.
    const PublishPlan back = PublishOnce();
    EXPECT_TRUE(back.toRemove.empty());
    EXPECT_EQ(ReadFile(ServerHome() + "/images/b.gif"), "b");
}

TEST_F(PublisherTest, CopyForAnotherServerIsNotTrusted) {
    Write("images/a.gif", "a");
    CPublishManifest elsewhere;
    elsewhere.SetDestination("ftp://shop1@other.example:21/");
    elsewhere.Record("images/a.gif", {1, std::string(64, '0')});
    QFile copy(QString::fromStdString(LocalCopy()));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(QByteArray::fromStdString(elsewhere.Text()));
    // Closing flushes the buffered bytes, so the publisher reads a complete manifest.
    copy.close();

    CUploader uploader(settings);
    ASSERT_EQ(uploader.Connect(kPassword).status, ConnectResult::Status::Connected);
    CPublisher publisher(uploader, LocalCopy(), CPublisher::DestinationOf(settings));
    publisher.LearnServer(Files(), false);
    EXPECT_FALSE(publisher.BrokeOff());
    // Had the copy been taken over, its entry for a.gif would show up here.
    EXPECT_TRUE(publisher.Sent().Files().empty());
}

} // namespace
