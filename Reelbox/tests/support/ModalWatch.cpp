/*
 * Catches message boxes as they are shown and closes them from a queued call. eventFilter() sees
 * the show event and queues handle(), which runs the answer stored by expect() or records a test
 * failure, then ends the box.
 */
#include "ModalWatch.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {
CModalWatch* running = nullptr;
}

CModalWatch::CModalWatch() {
    running = this;
    qApp->installEventFilter(this);
}

CModalWatch::~CModalWatch() {
    qApp->removeEventFilter(this);
    running = nullptr;
}

CModalWatch& CModalWatch::current() {
    return *running;
}

void CModalWatch::expect(std::function<void(QMessageBox&)> answer) {
    answer_ = std::move(answer);
}

bool CModalWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // Answered once the box's own event loop runs.
            QMetaObject::invokeMethod(
                this, [this, guarded = QPointer<QMessageBox>(box)] { handle(guarded); },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void CModalWatch::handle(QPointer<QMessageBox> box) {
    // The box may have been deleted between the queueing and this call.
    if (!box)
        return;
    if (answer_) {
        // Cleared before the call, so the answer may itself call expect() for a following box.
        const auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(*box);
    } else {
        ADD_FAILURE() << "unexpected message box \"" << box->windowTitle().toStdString()
                      << "\": " << box->text().toStdString();
    }
    box->done(QMessageBox::Ok);
}
