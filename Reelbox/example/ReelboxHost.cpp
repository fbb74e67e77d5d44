/*
 * Wires one player control to a panel of inputs and buttons and to an event log. The method
 * buttons take their arguments from the input widgets, and the control's signals and frame count
 * come back through report, which writes to the log and to standard output. The loop box instead
 * drives the control through its own signal and is read back after each open.
 */
#include "ReelboxHost.h"

#include "Reelbox/ReelboxCtrl.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>
#include <limits>

CReelboxHost::CReelboxHost(QWidget* parent)
    : QWidget(parent), player_(new CReelboxCtrl(this)), clipName_(new QLineEdit(this)),
      loop_(new QCheckBox(QStringLiteral("loop"), this)), frames_(new QSpinBox(this)),
      absolute_(new QCheckBox(QStringLiteral("AbsOrRel (absolute)"), this)),
      speed_(new QSpinBox(this)), events_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Reelbox host"));
    player_->setMinimumSize(320, 240);
    // The control takes frames as short, so this range keeps the casts in makeButtons from losing
    // anything. Negative values allow stepping back: with absolute_ unchecked, -5 asks newPos for
    // five frames back.
    frames_->setRange(std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
    absolute_->setChecked(true);
    speed_->setRange(1, std::numeric_limits<short>::max());
    speed_->setValue(1000);
    events_->setReadOnly(true);
    // Beyond 1000 lines the oldest are dropped, so a looping clip that reports every frame cannot
    // grow the log without end.
    events_->setMaximumBlockCount(1000);

    connect(player_, &CReelboxCtrl::framePosEvent, this,
            [this](short frameNum) { report(QStringLiteral("framePosEvent(%1)").arg(frameNum)); });
    connect(player_, &CReelboxCtrl::StateChange, this,
            [this] { report(QStringLiteral("StateChange")); });
    connect(player_, &CReelboxCtrl::finished, this, [this] { report(QStringLiteral("finished")); });
    // The control clears loop when it opens a clip; the box follows it.
    connect(loop_, &QCheckBox::toggled, player_, &CReelboxCtrl::setLoop);

    auto* top = new QHBoxLayout;
    top->addWidget(player_, 1);
    top->addWidget(makeButtons());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(events_);
}

// The name goes through the edit box too, so the initialiseVid button reopens the same clip.
void CReelboxHost::play(const QString& clip) {
    clipName_->setText(clip);
    player_->initialiseVid(clip);
    // The control has no signal for a changed loop, so it must be read back after opening. If this
    // unchecks the box, toggled merely writes the same value to the control again.
    loop_->setChecked(player_->loop());
    player_->PlayVid();
}

QWidget* CReelboxHost::makeButtons() {
    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);

    auto* clipRow = new QHBoxLayout;
    clipRow->addWidget(clipName_);
    auto* browse = new QPushButton(QStringLiteral("..."), panel);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Clip"));
        // A cancelled dialog returns an empty string; the name already entered then stays.
        if (!chosen.isEmpty())
            clipName_->setText(chosen);
    });
    clipRow->addWidget(browse);
    form->addRow(QStringLiteral("aviName"), clipRow);
    form->addRow(QStringLiteral("frames"), frames_);
    form->addRow(QString(), absolute_);
    form->addRow(QStringLiteral("speed"), speed_);
    form->addRow(QString(), loop_);

    addButton(panel, QStringLiteral("initialiseVid"), [this] {
        player_->initialiseVid(clipName_->text());
        loop_->setChecked(player_->loop());
    });
    addButton(panel, QStringLiteral("PlayVid"), [this] { player_->PlayVid(); });
    addButton(panel, QStringLiteral("PauseVid"), [this] { player_->PauseVid(); });
    addButton(panel, QStringLiteral("RewindVid"), [this] { player_->RewindVid(); });
    addButton(panel, QStringLiteral("stretchEffect"), [this] { player_->stretchEffect(); });
    addButton(panel, QStringLiteral("frameCount"),
              [this] { report(QStringLiteral("frameCount() = %1").arg(player_->frameCount())); });
    // The frames box serves two methods: 10 here means frame 10 or ten frames on, depending on
    // absolute_, while playClip takes it as the number of frames to play.
    addButton(panel, QStringLiteral("newPos"), [this] {
        player_->newPos(absolute_->isChecked(), static_cast<short>(frames_->value()));
    });
    addButton(panel, QStringLiteral("JogWheel"),
              [this] { player_->JogWheel(static_cast<short>(speed_->value())); });
    addButton(panel, QStringLiteral("playClip"),
              [this] { player_->playClip(static_cast<short>(frames_->value())); });
    addButton(panel, QStringLiteral("AboutBox"), [this] { player_->AboutBox(); });
    return panel;
}

void CReelboxHost::addButton(QWidget* parent, const QString& text,
                             const std::function<void()>& action) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(text);
    connect(button, &QPushButton::clicked, this, action);
    // The cast is unchecked: the parent must already have a QFormLayout, which makeButtons
    // installs before its first call.
    static_cast<QFormLayout*>(parent->layout())->addRow(button);
}

void CReelboxHost::report(const QString& line) {
    events_->appendPlainText(line);
    std::printf("%s\n", qPrintable(line));
    // Standard output is usually block-buffered when piped, so without the flush a reading program
    // would get events late.
    std::fflush(stdout);
}
