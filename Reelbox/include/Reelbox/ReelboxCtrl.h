#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <memory>

class CClipDevice;
class CClipWindow;

// The video player control: a host opens a clip by file name with
// initialiseVid and drives it with the methods below; the control reports
// the frame position on every frame played, state changes and the end of the
// clip as signals. Methods other than initialiseVid do nothing while no clip
// is open.
class CReelboxCtrl : public QWidget {
    Q_OBJECT
    // Identities a bridge to other component systems registers the control under.
    Q_CLASSINFO("TypeLibrary", "REELBOXLib")
    Q_CLASSINFO("TypeLibraryID", "{CFB3E31D-1CAF-11D3-B0A0-0020188AD431}")
    Q_CLASSINFO("TypeLibraryHelpString", "Reelbox ActiveX Control module")
    Q_CLASSINFO("TypeLibraryHelpFile", "Reelbox.hlp")
    Q_CLASSINFO("Version", "1.0")
    Q_CLASSINFO("Locale", "1033")
    Q_CLASSINFO("InterfaceName", "_DReelbox")
    Q_CLASSINFO("InterfaceID", "{CFB3E31E-1CAF-11D3-B0A0-0020188AD431}")
    Q_CLASSINFO("InterfaceHelpString", "Dispatch interface for Reelbox Control")
    Q_CLASSINFO("EventsName", "_DReelboxEvents")
    Q_CLASSINFO("EventsID", "{CFB3E31F-1CAF-11D3-B0A0-0020188AD431}")
    Q_CLASSINFO("EventsHelpString", "Event interface for Reelbox Control")
    Q_CLASSINFO("ClassName", "Reelbox")
    Q_CLASSINFO("ClassID", "{CFB3E320-1CAF-11D3-B0A0-0020188AD431}")
    Q_CLASSINFO("ClassHelpString", "Reelbox Control")
    Q_CLASSINFO("ProgID", "REELBOX.ReelboxCtrl.1")
    Q_CLASSINFO("PropertyPageID", "{CFB3E321-1CAF-11D3-B0A0-0020188AD431}")
    Q_CLASSINFO("PropertyPageHelpString", "Reelbox Property Page")
    Q_CLASSINFO("PropertyPageProgID", "REELBOX.ReelboxPropPage.1")

    // Plays repeat while true. Not kept in forms: opening a clip clears it.
    Q_PROPERTY(bool loop READ loop WRITE setLoop STORED false)

public:
    explicit CReelboxCtrl(QWidget* parent = nullptr);
    ~CReelboxCtrl() override;

    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    QString clipName() const { return clipName_; }

public slots:
    void PlayVid();
    void PauseVid();
    void RewindVid();
    void stretchEffect();
    void initialiseVid(const QString& aviName);
    qint32 frameCount();
    // AbsOrRel true: go to frame `frames`; false: step `frames` frames on.
    void newPos(bool AbsOrRel, short frames);
    // Thousandths of normal speed.
    void JogWheel(short speed);
    // Plays `frames` frames from the position, returning when they are played,
    // and goes back to where it started.
    void playClip(short frames);
    void AboutBox();

signals:
    // Positions above 32767 arrive as their low 16 bits.
    void framePosEvent(short frameNum);
    void StateChange();
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The control's modal boxes; a host (or a test) that must not block can
    // override them.
    virtual void showMessageBox(const QString& text, const QString& caption);
    virtual void showAboutBox();

private:
    void onFrameSignal(long position);
    void onPlayNotify();
    void growDestination(int pixels);

    bool loop_ = false;
    QString clipName_;
    int zoomCount_ = 0;
    std::unique_ptr<CClipWindow> clipWindow_;
    CClipDevice* device_ = nullptr; // the clip window's; null when its clip did not open
};

// The name hosts know the control by.
using Reelbox = CReelboxCtrl;
