#pragma once

#include <QByteArray>
#include <QString>

// Writes the whole file at path, making its folder when missing; a file
// that cannot be written throws CPublishError "cannot write <path>".
void WriteOutputFile(const QString& path, const QByteArray& bytes);
