#pragma once

#include "SoftButtonExport.h"

#include <QObject>
#include <QStringList>

// The file names a host keeps on a soft button. The button hands out a pointer
// to its own list and never changes it: only the host fills it.
class QORSOFTBUTTON_EXPORT SoftButtonFileNames : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names WRITE setNames)
    Q_PROPERTY(int count READ count)

public:
    SoftButtonFileNames();

    QStringList names() const { return m_names; }
    void setNames(const QStringList& names) { m_names = names; }
    int count() const { return int(m_names.size()); }

    Q_INVOKABLE void append(const QString& name) { m_names.append(name); }
    Q_INVOKABLE QString at(int index) const { return m_names.value(index); }
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE void clear() { m_names.clear(); }

private:
    QStringList m_names;
};
