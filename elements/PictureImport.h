#pragma once

#include <QString>

// Brings a picture the user chose into the site's images folder, so that the
// site holds its own copy. Nothing already in the folder is removed or
// written over: a file of the same name with the same bytes is used where it
// is, one with other bytes (another camera's IMG_0001.jpg, another page's
// picture) leaves the name to it and the copy gets a free one
// ("IMG_0001-2.jpg").
struct CPictureImport {
    QString fileName; // inside the images folder; empty when error says why
    QString error;

    static CPictureImport Import(const QString& chosen, const QString& imagesFolder);
};
