#pragma once

#include <QString>
#include <ostream>

// "webloom --preview SITE.qor": makes the site's web pages in a private
// temporary folder and serves them on 127.0.0.1, without a window. Prints the
// address of the first page on one line, then serves until its standard input
// ends or it is asked to stop (SIGTERM, SIGINT), and removes the pages.
// Answers 0, or 2 after "error: " and the reason when there is nothing to show.
int RunPreviewCommand(const QString& indexFile, std::ostream& out, std::ostream& err);
