#include "SoftButton.h"

#include <QBuffer>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int kHoverDelayMs = 1000;
constexpr int kHighlightTickMs = 100;
constexpr int kHighlightCount = 5;

// The names under which the pictures are kept, which are also their property names.
const std::array<const char*, 8> kPictureNames = {
    "MouseOnPicture", "MouseOffPicture", "MouseDownPicture", "Highlight1",
    "Highlight2",     "Highlight3",      "Highlight4",       "Highlight5",
};

QByteArray toPng(const QPixmap& picture) {
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A missing or empty entry is an empty picture; anything else must be PNG bytes.
bool fromPng(const QVariant& entry, QPixmap& picture) {
    picture = QPixmap();
    if (!entry.isValid())
        return true;
    if (entry.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray bytes = entry.toByteArray();
    return bytes.isEmpty() || picture.loadFromData(bytes, "PNG");
}

QSize pictureSize(const QPixmap& picture) {
    return picture.deviceIndependentSize().toSize();
}

} // namespace

SoftButton::SoftButton(QWidget* parent)
    : QWidget(parent), m_mainFileNames(std::make_unique<SoftButtonFileNames>()), m_hoverTimer(this),
      m_highlightTimer(this) {
    // Moves without a button pressed are how the pointer is seen to arrive.
    setMouseTracking(true);

    m_hoverTimer.setObjectName(QStringLiteral("hoverTimer"));
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverDelayMs);
    m_hoverTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_hoverTimer, &QTimer::timeout, this, &SoftButton::hoverTimerFired);

    m_highlightTimer.setObjectName(QStringLiteral("highlightTimer"));
    m_highlightTimer.setInterval(kHighlightTickMs);
    m_highlightTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_highlightTimer, &QTimer::timeout, this, &SoftButton::highlightTimerFired);
}

SoftButton::~SoftButton() = default;

void SoftButton::setMouseOnPicture(const QPixmap& picture) {
    m_onPicture = picture;
    if (m_hovering)
        showPicture(m_onPicture);
    emit MouseOnPictureChanged();
}

void SoftButton::setMouseOffPicture(const QPixmap& picture) {
    m_offPicture = picture;
    if (!m_hovering)
        showPicture(m_offPicture);
    if (m_offPicture.isNull()) {
        // Without an off picture nothing decides the size: the host may set it.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(pictureSize(m_offPicture));
    }
    updateGeometry();
    emit MouseOffPictureChanged();
}

void SoftButton::setMouseDownPicture(const QPixmap& picture) {
    m_downPicture = picture;
    emit MouseDownPictureChanged();
}

QPixmap SoftButton::highlight(int number) const {
    if (number < 1 || number > kHighlightCount)
        return QPixmap();
    return m_highlights[number - 1];
}

void SoftButton::setHighlight(int number, const QPixmap& picture) {
    if (number >= 1 && number <= kHighlightCount)
        m_highlights[number - 1] = picture;
}

void SoftButton::setDesignMode(bool on) {
    m_designMode = on;
    if (!followMouse(!on))
        return;
    if (on)
        showPicture(m_offPicture);
}

bool SoftButton::readProperties(const QVariantMap& bag) {
    bool allRead = true;
    // The picture setters raise change signals, whose receivers may delete the button.
    const QPointer<SoftButton> alive(this);
    for (const char* name : kPictureNames) {
        QPixmap picture;
        if (!fromPng(bag.value(QLatin1String(name)), picture))
            allRead = false;
        setProperty(name, picture);
        if (!alive)
            return false;
    }
    showPicture(m_offPicture);
    if (!m_designMode)
        followMouse(true);
    return allRead;
}

void SoftButton::writeProperties(QVariantMap& bag) {
    for (const char* name : kPictureNames)
        bag.insert(QLatin1String(name), toPng(property(name).value<QPixmap>()));
    if (!m_designMode)
        followMouse(false);
}

QSize SoftButton::sizeHint() const {
    if (m_offPicture.isNull())
        return QWidget::sizeHint();
    return pictureSize(m_offPicture);
}

void SoftButton::StartHighlighting() {
    m_highlightStep = 1;
    m_highlightDirection = 1;
    showPicture(highlight(m_highlightStep));
    m_highlightTimer.start();
}

void SoftButton::paintEvent(QPaintEvent*) {
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_shown);
}

void SoftButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_followsMouse) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Both the right and the bottom edge count as inside.
    const QPoint at = event->position().toPoint();
    if (at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height())
        pointerEntered();
    else
        pointerLeft();
}

void SoftButton::mousePressEvent(QMouseEvent* event) {
    if (!m_followsMouse || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    showPicture(m_downPicture);
}

void SoftButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_followsMouse || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (!m_hovering)
        return;
    showPicture(m_onPicture);
    emit Click();
}

// While the button holds the grab it sees every move; a leave still comes when it
// is hidden under the pointer, and must end the hover.
void SoftButton::leaveEvent(QEvent* event) {
    if (m_followsMouse && !pointerLeft())
        return;
    QWidget::leaveEvent(event);
}

// A disabled widget drops the mouse events its grab still brings: let go first.
void SoftButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled() && !endHover())
        return;
    QWidget::changeEvent(event);
}

void SoftButton::pointerEntered() {
    if (m_highlightStep > 0 || m_hovering)
        return;
    m_hovering = true;
    showPicture(m_onPicture);
    // Holding the grab is what lets the button see the pointer go.
    grabMouse();
    m_hoverTimer.start();
}

bool SoftButton::pointerLeft() {
    return m_highlightStep > 0 || endHover();
}

bool SoftButton::endHover() {
    if (!m_hovering)
        return true;
    m_hovering = false;
    showPicture(m_offPicture);
    if (mouseGrabber() == this)
        releaseMouse();
    const QPointer<SoftButton> alive(this);
    emit Hover(false);
    return !alive.isNull();
}

void SoftButton::hoverTimerFired() {
    if (m_hovering)
        emit Hover(true);
}

void SoftButton::highlightTimerFired() {
    if (m_highlightStep == kHighlightCount && m_highlightDirection > 0) {
        // The top picture stays on for a second tick.
        m_highlightDirection = -1;
    } else if (m_highlightStep == 1 && m_highlightDirection < 0) {
        m_highlightStep = 0;
        showPicture(m_offPicture);
        m_highlightTimer.stop();
    } else {
        m_highlightStep += m_highlightDirection;
        showPicture(highlight(m_highlightStep));
    }
}

void SoftButton::showPicture(const QPixmap& picture) {
    m_shown = picture;
    update();
}

// A button that stops following the mouse must not keep the grab: it would hold
// every other widget's mouse input.
bool SoftButton::followMouse(bool on) {
    // Set first, so that a receiver of the hover's end finds the button already stopped.
    m_followsMouse = on;
    return on || endHover();
}
