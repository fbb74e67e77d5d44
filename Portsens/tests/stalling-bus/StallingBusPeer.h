#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>

// One client of the stalling bus. It speaks the bus protocol as far as the bus is meant to
// go, then reads on and answers nothing more.
class StallingBusPeer : public QObject {
    Q_OBJECT

public:
    // Login: answers a first AUTH without a mechanism, never the login itself.
    // Hello: completes the login, never answers the first message.
    // Listing: answers the first message (the Hello) with a name, never the next.
    enum class Stall { Login, Hello, Listing };

    StallingBusPeer(Stall stall, QLocalSocket* socket, QObject* parent);

private:
    void readAvailable();
    bool answerLine(const QByteArray& line);
    bool answerFirstMessage();

    Stall m_stall;
    QLocalSocket* m_socket; // a child of this peer
    QByteArray m_received;
    bool m_nulSeen = false;
    bool m_inMessages = false;
    bool m_stalled = false;
};
