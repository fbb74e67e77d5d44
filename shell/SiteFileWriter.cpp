/*
 * Converts the line ends, writes the file in one call and takes an empty error string as success;
 * a failure is logged by path and shown with its reason.
 */
#include "shell/SiteFileWriter.h"

#include "model/FileText.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/WholeFile.h"

bool CSiteFileWriter::Write(const QString& path, const std::string& text) {
    const QString error =
        platform::WriteWholeFile(path, QByteArray::fromStdString(WithCrLfLineEnds(text)));
    if (error.isEmpty())
        return true;
    platform::WriteLog("could not write " + path);
    platform::MessageBox("Could not save " + path + ":\n" + error);
    return false;
}
