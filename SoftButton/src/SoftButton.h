#pragma once

#include "SoftButtonExport.h"
#include "SoftButtonFileNames.h"

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <memory>

// A button made of pictures, for menus: the off picture at rest, the on picture
// while the pointer is over it, the down picture while it is pressed, and a short
// highlight animation through five more pictures. Its size follows the off picture.
class QORSOFTBUTTON_EXPORT SoftButton : public QWidget {
    Q_OBJECT
    // Identities of the button's automation counterpart, for a bridge that registers it.
    Q_CLASSINFO("ClassID", "{5564D9EC-45A1-11D3-A3AD-0020188ABA1E}")
    Q_CLASSINFO("InterfaceID", "{99F8F3D4-91D4-11D3-A3AE-0020188ABA1E}")
    Q_CLASSINFO("EventsID", "{99F8F3D5-91D4-11D3-A3AE-0020188ABA1E}")
    Q_CLASSINFO("TypeLibraryID", "{5564D9EA-45A1-11D3-A3AD-0020188ABA1E}")
    Q_CLASSINFO("TypeLibraryName", "QORSoftButton")
    Q_CLASSINFO("Version", "1.5")

    Q_PROPERTY(QPixmap MouseOnPicture READ MouseOnPicture WRITE setMouseOnPicture NOTIFY
                   MouseOnPictureChanged)
    Q_PROPERTY(QPixmap MouseOffPicture READ MouseOffPicture WRITE setMouseOffPicture NOTIFY
                   MouseOffPictureChanged)
    Q_PROPERTY(QPixmap MouseDownPicture READ MouseDownPicture WRITE setMouseDownPicture NOTIFY
                   MouseDownPictureChanged)
    Q_PROPERTY(QPixmap Highlight1 READ Highlight1 WRITE setHighlight1)
    Q_PROPERTY(QPixmap Highlight2 READ Highlight2 WRITE setHighlight2)
    Q_PROPERTY(QPixmap Highlight3 READ Highlight3 WRITE setHighlight3)
    Q_PROPERTY(QPixmap Highlight4 READ Highlight4 WRITE setHighlight4)
    Q_PROPERTY(QPixmap Highlight5 READ Highlight5 WRITE setHighlight5)

    // Values the host reads back; the button neither keeps them in forms nor uses them.
    Q_PROPERTY(SoftButtonFileNames* MainFileNames READ MainFileNames CONSTANT
                   DESIGNABLE false STORED false)
    Q_PROPERTY(QString BeforeProc READ BeforeProc WRITE setBeforeProc DESIGNABLE false STORED false)
    Q_PROPERTY(QString DuringProc READ DuringProc WRITE setDuringProc DESIGNABLE false STORED false)
    Q_PROPERTY(bool DuringProcEndsVideo READ DuringProcEndsVideo WRITE setDuringProcEndsVideo
                   DESIGNABLE false STORED false)
    Q_PROPERTY(QString AfterProc READ AfterProc WRITE setAfterProc DESIGNABLE false STORED false)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled DESIGNABLE false STORED false)

    // Set by the form editor: the button then shows its off picture and ignores the mouse.
    Q_PROPERTY(bool designMode READ designMode WRITE setDesignMode DESIGNABLE false STORED false)

public:
    explicit SoftButton(QWidget* parent = nullptr);
    ~SoftButton() override;

    QPixmap MouseOnPicture() const { return m_onPicture; }
    void setMouseOnPicture(const QPixmap& picture);
    QPixmap MouseOffPicture() const { return m_offPicture; }
    void setMouseOffPicture(const QPixmap& picture);
    QPixmap MouseDownPicture() const { return m_downPicture; }
    void setMouseDownPicture(const QPixmap& picture);

    // Highlight pictures are numbered 1 to 5, the order the animation climbs them.
    QPixmap highlight(int number) const;
    void setHighlight(int number, const QPixmap& picture);
    QPixmap Highlight1() const { return highlight(1); }
    void setHighlight1(const QPixmap& picture) { setHighlight(1, picture); }
    QPixmap Highlight2() const { return highlight(2); }
    void setHighlight2(const QPixmap& picture) { setHighlight(2, picture); }
    QPixmap Highlight3() const { return highlight(3); }
    void setHighlight3(const QPixmap& picture) { setHighlight(3, picture); }
    QPixmap Highlight4() const { return highlight(4); }
    void setHighlight4(const QPixmap& picture) { setHighlight(4, picture); }
    QPixmap Highlight5() const { return highlight(5); }
    void setHighlight5(const QPixmap& picture) { setHighlight(5, picture); }

    // The list stays the button's; the host fills it through this pointer.
    SoftButtonFileNames* MainFileNames() const { return m_mainFileNames.get(); }
    QString BeforeProc() const { return m_beforeProc; }
    void setBeforeProc(const QString& name) { m_beforeProc = name; }
    QString DuringProc() const { return m_duringProc; }
    void setDuringProc(const QString& name) { m_duringProc = name; }
    bool DuringProcEndsVideo() const { return m_duringProcEndsVideo; }
    void setDuringProcEndsVideo(bool ends) { m_duringProcEndsVideo = ends; }
    QString AfterProc() const { return m_afterProc; }
    void setAfterProc(const QString& name) { m_afterProc = name; }

    bool designMode() const { return m_designMode; }
    void setDesignMode(bool on);

    // The host's saved state: the eight pictures as PNG bytes under their property
    // names. Reading shows the off picture and, outside design mode, starts following
    // the mouse; writing, outside design mode, stops it. Reading returns false when an
    // entry holds no picture (that picture is then empty), or when a receiver of a
    // picture's change signal deleted the button (the rest is then not read).
    bool readProperties(const QVariantMap& bag);
    void writeProperties(QVariantMap& bag);

    QSize sizeHint() const override;

public slots:
    void StartHighlighting();

signals:
    // A receiver may delete the button (plain delete): the button raises each signal
    // as its last step, or checks that it still exists before going on.
    void Click();
    void Hover(bool bStart);
    void MouseOnPictureChanged();
    void MouseOffPictureChanged();
    void MouseDownPictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void pointerEntered();
    void hoverTimerFired();
    void highlightTimerFired();
    void showPicture(const QPixmap& picture);
    // These may raise Hover(false), whose receiver may delete the button: each
    // returns false when it did, and the button must then not be touched.
    bool pointerLeft();
    bool endHover();
    bool followMouse(bool on);

    QPixmap m_onPicture;
    QPixmap m_offPicture;
    QPixmap m_downPicture;
    std::array<QPixmap, 5> m_highlights;
    QPixmap m_shown;

    bool m_hovering = false;
    int m_highlightStep = 0; // 0 while no animation runs
    int m_highlightDirection = 1;

    bool m_designMode = false;
    bool m_followsMouse = true;

    std::unique_ptr<SoftButtonFileNames> m_mainFileNames;
    QString m_beforeProc;
    QString m_duringProc;
    QString m_afterProc;
    bool m_duringProcEndsVideo = false;

    QTimer m_hoverTimer;
    QTimer m_highlightTimer;
};
