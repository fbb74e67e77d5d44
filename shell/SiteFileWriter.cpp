#include "shell/SiteFileWriter.h"

#include "model/FileText.h"
#include "platform/Log.h"
#include "platform/Modal.h"

#include <QSaveFile>

bool CSiteFileWriter::Write(const QString& path, const std::string& text) {
    const std::string bytes = WithCrLfLineEnds(text);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
            static_cast<qint64>(bytes.size()) &&
        file.commit())
        return true;
    platform::WriteLog("could not write " + path);
    platform::MessageBox("Could not save " + path + ":\n" + file.errorString());
    return false;
}
