// make_hugo_site SITE.qor PROJECT usual|best-case: writes the Hugo project
// that makes the same web site as webloom --render SITE.qor, for the
// benchmarks that set Hugo beside it. usual builds the navigation on every
// page, marking the current one; best-case builds it once.
#include "bench/HugoSiteWriter.h"
#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "platform/Hosting.h"
#include "publish/SiteReader.h"
#include "shop/StandardCreators.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

// As webloom --render takes it: a web address, ending in "/".
QString SiteAddress(const QString& indexFile) {
    const QString address = platform::SiteAddressOf(indexFile).trimmed();
    if (!address.startsWith("https://") && !address.startsWith("http://"))
        return QString();
    return address.endsWith('/') ? address : address + '/';
}

publish::Site ReadSite(const QString& indexFile) {
    RegisterStandardCreators(CreatorTable());
    try {
        publish::Site site = CSiteReader(indexFile).Read();
        App().DestroyStaticObjects();
        return site;
    } catch (...) {
        App().DestroyStaticObjects();
        throw;
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool usual = argc == 4 && std::strcmp(argv[3], "usual") == 0;
    if (argc != 4 || (!usual && std::strcmp(argv[3], "best-case") != 0)) {
        std::cerr << "usage: make_hugo_site SITE.qor PROJECT usual|best-case" << std::endl;
        return 64;
    }
    QCoreApplication app(argc, argv);
    const QString index = QString::fromLocal8Bit(argv[1]);
    try {
        CHugoSiteWriter writer(ReadSite(index), QFileInfo(index).absolutePath(),
                               SiteAddress(index));
        writer.Write(QString::fromLocal8Bit(argv[2]), usual
                                                          ? CHugoSiteWriter::Navigation::Usual
                                                          : CHugoSiteWriter::Navigation::BuiltOnce);
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << std::endl;
        return 2;
    }
    return 0;
}
