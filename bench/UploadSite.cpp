// upload_site HOST PORT USER SITEFOLDER PAGESFOLDER: sends a site by FTP as
// Upload Site does (the site's files, then its web pages, over one login of
// the program's uploader, plain FTP), the password read from the first line
// of the input. Answers 0 when every file was sent.
//
// upload_site --list SITEFOLDER PAGESFOLDER prints what it would send, one
// "local path<TAB>remote name" a line, so that another client can send the
// same files in the same order.
#include "shop/UploadList.h"
#include "shop/Uploader.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

UploadList Files(const char* siteFolder, const char* pagesFolder) {
    UploadList list = ListUploadFiles(siteFolder);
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
    if (argc != 6) {
        std::cerr << "usage: upload_site HOST PORT USER SITEFOLDER PAGESFOLDER\n"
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
    const UploadList list = Files(argv[4], argv[5]);

    CUploader uploader(settings);
    const ConnectResult connected = uploader.Connect(password);
    WipeSecret(password);
    if (connected.status != ConnectResult::Status::Connected) {
        std::cerr << "cannot log in: " << connected.errorText << std::endl;
        return 2;
    }
    int failed = 0;
    for (const UploadItem& item : list.items) {
        const PutResult result = uploader.PutFile(item.localPath, item.remoteName);
        if (result.status != PutResult::Status::Sent) {
            std::cerr << "not sent: " << item.remoteName << ": " << result.errorText << std::endl;
            ++failed;
        }
    }
    uploader.Close();
    return failed == 0 ? 0 : 1;
}
