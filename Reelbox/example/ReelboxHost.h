#pragma once

#include <QWidget>

#include <functional>

class CReelboxCtrl;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// A host window for trying the video player control: a button for every
// method, and the control's events listed as they arrive (and printed).
class CReelboxHost : public QWidget {
    Q_OBJECT

public:
    explicit CReelboxHost(QWidget* parent = nullptr);

    CReelboxCtrl& control() const { return *player_; }
    // Opens the clip and plays it.
    void play(const QString& clip);

private:
    QWidget* makeButtons();
    void addButton(QWidget* parent, const QString& text, const std::function<void()>& action);
    void report(const QString& line);

    CReelboxCtrl* player_;
    QLineEdit* clipName_;
    QCheckBox* loop_;
    QSpinBox* frames_;
    QCheckBox* absolute_;
    QSpinBox* speed_;
    QPlainTextEdit* events_;
};
