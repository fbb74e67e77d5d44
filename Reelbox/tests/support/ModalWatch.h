#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;

// Watches for message boxes. One the test expects is handed to its answer;
// any other fails the test with its text and is closed, so no test hangs.
class CModalWatch : public QObject {
    Q_OBJECT

public:
    CModalWatch();
    ~CModalWatch() override;

    // The watch of the running tests (made by their main).
    static CModalWatch& current();

    // Called once, with the box on screen; the box is closed afterwards.
    void expect(std::function<void(QMessageBox&)> answer);
    bool stillExpecting() const { return static_cast<bool>(answer_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(QPointer<QMessageBox> box);

    std::function<void(QMessageBox&)> answer_;
};
