#pragma once

#include <Portsens/portsens_export.h>

#include <QObject>
#include <QStringList>

// Tells a host program which modems the system has. It holds no state: every call asks
// the system's modem service afresh. The ids let a bridge register the class as the
// automation object it stands for.
class PORTSENS_EXPORT Portsensor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("TypeLibID", "{D9F58346-9750-11D3-A3AE-0020188ABA1E}")
    Q_CLASSINFO("TypeLibVersion", "1.0")
    Q_CLASSINFO("TypeLibLocale", "0x409")
    Q_CLASSINFO("ClassID", "{D9F58348-9750-11D3-A3AE-0020188ABA1E}")
    Q_CLASSINFO("InterfaceID", "{D9F58347-9750-11D3-A3AE-0020188ABA1E}")
    Q_CLASSINFO("DispID GetAvailableModemNames", "60030004")

public:
    explicit Portsensor(QObject* parent = nullptr);
    ~Portsensor() override;

    // True and one name per modem, in the order the service lists them. False and an
    // empty list when there is no modem, and when anything fails; it never waits on the
    // bus for more than a few seconds.
    Q_INVOKABLE bool GetAvailableModemNames(QStringList& strModemNames) const;
};
