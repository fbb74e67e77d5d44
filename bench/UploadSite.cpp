// upload_site HOST PORT USER SITEFOLDER PAGESFOLDER: publishes a site by FTP
// as Upload Site does with passive transfers (the site's files and its web
// pages, over two logins of the program's uploader, plain FTP): only what is
// new or changed since the
// last upload is sent, and what the site no longer has is removed. The
// password is read from the first line of the input. Prints how many files
// were sent and removed; answers 0 when everything was done.
//
// upload_site --active HOST ...: the same with active transfers over one
// login, as Upload Site does by default.
//
// upload_site --list SITEFOLDER PAGESFOLDER prints what a first upload sends,
// one "local path<TAB>remote name" a line, so that another client can send
// the same files.
#include "model/IndexFileReader.h"
#include "shop/ParallelSender.h"
#include "shop/Publisher.h"
#include "shop/UploadList.h"
#include "shop/Uploader.h"

#include <QDir>
#include <cstdlib>
#include <future>
#include <iostream>
#include <string>

namespace {

UploadList Files(const char* siteFolder, const char* pagesFolder) {
    UploadList list = ListUploadFiles(siteFolder);
    const QDir folder(siteFolder);
    const QStringList indexes = folder.entryList({"*.qor"}, QDir::Files);
    if (!indexes.isEmpty())
        DropUnlistedPages(CIndexFileReader::Read(folder.filePath(indexes.front())).lines, list);
    AddWebPages(pagesFolder, list);
    return list;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--list") {
        for (const UploadItem& item : Files(argv[2], argv[3]).items)
            std::cout << item.localPath << '\t' << item.remoteName << '\n';
        return 0;
    }
    const bool active = argc == 7 && std::string(argv[1]) == "--active";
    if (active) {
        --argc;
        ++argv;
    }
    if (argc != 6) {
        std::cerr << "usage: upload_site [--active] HOST PORT USER SITEFOLDER PAGESFOLDER\n"
                     "       upload_site --list SITEFOLDER PAGESFOLDER"
                  << std::endl;
        return 64;
    }
    std::string password;
    std::getline(std::cin, password);

    UploadSettings settings;
    settings.host = argv[1];
    settings.port = std::atoi(argv[2]);
    settings.user = argv[3];
    settings.tls = UploadSettings::Tls::Off;
    settings.passive = !active;
    const UploadList list = Files(argv[4], argv[5]);
    // Read while the server is being reached, as Upload Site does.
    std::future<std::vector<PublishFile>> described =
        std::async(std::launch::async, [&list] { return DescribeFiles(list); });

    CUploader uploader(settings);
    CUploader second(settings);
    const ConnectResult connected = uploader.Connect(password);
    std::vector<PublishFile> files = described.get();
    if (connected.status != ConnectResult::Status::Connected) {
        WipeSecret(password);
        std::cerr << "cannot log in: " << connected.errorText << std::endl;
        return 2;
    }
    CPublisher publisher(uploader,
                         QDir(argv[4]).filePath(CPublishManifest::kLocalName).toStdString(),
                         CPublisher::DestinationOf(settings));
    publisher.LearnServer(files, false);
    const PublishPlan plan = publisher.Plan(std::move(files), true);
    int failed = 0;
    if (publisher.NeedsUpload(plan)) {
        // The second login only when there are files to send, as Upload Site.
        std::vector<CUploader*> logins{&uploader};
        if (!active && plan.toSend.size() >= CParallelSender::kFilesWorthMoreLogins &&
            second.Connect(password).status == ConnectResult::Status::Connected)
            logins.push_back(&second);
        publisher.Begin();
        const std::vector<PutResult> results =
            CParallelSender(publisher, logins).Send(plan.toSend, {});
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results[i].status != PutResult::Status::Sent) {
                std::cerr << "not sent: " << plan.toSend[i].remoteName << ": "
                          << results[i].errorText << std::endl;
                ++failed;
            }
        }
        for (const std::string& name : plan.toRemove) {
            if (publisher.Remove(name).status == RemoteResult::Status::Failed) {
                std::cerr << "not removed: " << name << std::endl;
                ++failed;
            }
        }
        const std::string error = publisher.Finish();
        if (!error.empty()) {
            std::cerr << error << std::endl;
            ++failed;
        }
    }
    WipeSecret(password);
    uploader.Close();
    second.Close();
    std::cout << "sent " << plan.toSend.size() << " removed " << plan.toRemove.size() << std::endl;
    return failed == 0 ? 0 : 1;
}
