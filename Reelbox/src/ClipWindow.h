#pragma once

#include <QRect>
#include <QWidget>

#include <memory>

class CClipDevice;

// The child window that shows a clip's frames, scaled into its destination
// rectangle. It sizes itself to the clip's frames.
class CClipWindow : public QWidget {
    Q_OBJECT

public:
    // A clip that cannot be opened leaves the window without a device, hidden.
    CClipWindow(const QString& fileName, QWidget* parent);
    ~CClipWindow() override;

    CClipDevice* device() const { return clip_.get(); }
    QRect destination() const { return target_; }
    void setDestination(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CClipDevice> clip_;
    QRect target_;
};
