#pragma once

#include <QString>

class QWidget;

// Where sites live on disk: the application folder in the user's documents,
// and the folder of the open site.
class CSiteFolder {
public:
    // The application folder, created when missing and made current.
    static QString SetAppDirectory();
    // Asks for a site name and makes the new site's folder and images folder,
    // taking the folder for this program first.
    static void NewSite(QWidget* owner);
    // Save As: takes newFolder for this program, makes it the site folder and
    // copies the images into it. False when the site cannot be saved there:
    // another Webloom has it open, or it cannot be made.
    static bool CopySiteFolder(const QString& newFolder);
    // The folder site files are written to: the site folder, or the
    // application folder when there is none.
    static QString SaveFolder();
    // The index file a save writes: the site's name + ".qor" in SaveFolder().
    static QString IndexFile();
    static QString GetSiteFolder();
    // Whether path is the site folder or lies inside it, however it is
    // spelt (links followed as far as the path exists).
    static bool IsWithinSiteFolder(const QString& path);
};
