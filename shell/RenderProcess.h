#pragma once

#include <QString>
#include <QStringList>

// Makes the web pages of a saved site by running "webloom --render" as a
// process of its own, so that rendering shares no state with the open site.
// The window goes on handling events meanwhile.
class CRenderProcess {
public:
    // indexFile: the site's index file; outDir: where the pages go. False
    // when the pages could not be made; Error() then says why.
    bool Run(const QString& indexFile, const QString& outDir);
    const QString& Error() const { return error_; }
    // The site's files that the pages leave out for being symbolic links,
    // by their place in the site folder.
    const QStringList& LinksLeftOut() const { return links_; }
    // The pages whose text or links are hard to read on their background,
    // with what is: "home, about_us: links 1.8:1".
    const QStringList& HardToRead() const { return hardToRead_; }

    // The page of made pages that a visitor comes to first: the home page,
    // else the first page made; "" when there is none.
    static QString FirstPage(const QString& outDir);

private:
    QString error_;
    QStringList links_;
    QStringList hardToRead_;
};
