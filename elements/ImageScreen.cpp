/*
 * Shows a picture or a placeholder on a page, loads it from the site folder and lets the user
 * choose another. Initialise settles the attributes and then loads SRC, shares the first page's
 * static picture or falls back to a sample. SetImage gets the decoded picture into image_,
 * FitToSlot derives from it the size and the rounded copy in drawn_, and Display draws that or,
 * when image_ is null, the placeholder. Decoded and scaled pictures belong to the main frame's
 * map, and the pointers here only borrow them. The map's keys are built from SRC, so SRC must be
 * set before FitToSlot runs.
 */
#include "elements/ImageScreen.h"

#include "elements/PictureCommand.h"
#include "elements/PictureImport.h"
#include "model/AppServices.h"
#include "model/FileText.h"
#include "model/LifeLog.h"
#include "model/MainFrameServices.h"
#include "model/PageDocument.h"
#include "model/PageView.h"
#include "model/PageWidths.h"
#include "model/SiteHistory.h"
#include "platform/CDC.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/PictureFile.h"
#include "platform/ResourcePicture.h"
#include "platform/StatusText.h"
#include "platform/WaitCursor.h"
#include "publish/look/PageLook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeastHeight = 65;
const char kCorrupted[] = "The Image is corrupted or is a type that is not currently "
                          "supported.\nPlease try another image.";

// The picture as the published page shows it, its corners rounded; the
// corners are cut at the picture's own pixels, so they stay smooth at any
// device pixel ratio.
QImage WithRoundCorners(const QImage& picture) {
    // The format needs an alpha channel, or the corners of a picture without one could not become
    // transparent. Painting changes this copy and leaves the caller's picture alone.
    QImage rounded = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Measured in device-independent units, as the painter works in them: a picture of 1200 pixels
    // at ratio 2 is 600 wide here, and its corner radius looks the same as at ratio 1. The ratio
    // must therefore be set before this function is called.
    const QRectF whole(QPointF(), rounded.deviceIndependentSize());
    QPainterPath corners;
    corners.addRect(whole);
    corners.addRoundedRect(whole, page_look::kPictureRadius, page_look::kPictureRadius);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(corners, Qt::black); // odd-even: what lies outside the rounded rect
    return rounded;
}

// One folder shared by all pictures while the program runs, empty until a file has been chosen.
QString& LastImageFolder() {
    static QString folder;
    return folder;
}

QString PicturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The platform may name a folder that does not exist, or none; the home folder serves then.
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// The images folder of an inserted CD or DVD, for pictures that came on one.
QString DiscImagesFolder() {
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // Sorted so that with two discs inserted the choice does not depend on the order in which the
    // system lists them.
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo& volume : volumes) {
        const QByteArray type = volume.fileSystemType();
        const QString images = QDir(volume.rootPath()).filePath("images");
        if ((type == "iso9660" || type == "udf") && QFileInfo(images).isDir())
            return images;
    }
    return {};
}

QString ResourceOf(int placeholder) {
    switch (placeholder) {
    case CImageScreen::kSamplePicture:
        return QStringLiteral(":/bitmaps/sample-picture.png");
    case CImageScreen::kSampleBanner:
        return QStringLiteral(":/bitmaps/sample-banner.png");
    case CImageScreen::kSampleProduct:
        return QStringLiteral(":/bitmaps/sample-product.png");
    case CImageScreen::kEmptyBasket:
        return QStringLiteral(":/bitmaps/basket-empty.png");
    default:
        return {};
    }
}

// Picture paths are kept with forward slashes, whichever way they were written.
std::string Normalised(std::string path) {
    // Also makes "images\a.jpg" and "images/a.jpg" one key in the main frame's map, so the file is
    // decoded once.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A page file may name only a picture inside the site folder.
bool StaysInSiteFolder(const std::string& src) {
    const QString path = QString::fromStdString(Normalised(src));
    if (QDir::isAbsolutePath(path) || path.startsWith('~'))
        return false;
    // Whole path parts are compared: "images/a..b.jpg" passes, while "images/../../b.jpg" is
    // refused. Even "images/../b.jpg" is refused, though it would end up inside the folder.
    // Backslashes were turned round first, so "..\b.jpg" is caught as well.
    return !path.split('/').contains(QStringLiteral(".."));
}

} // namespace

CImageScreen::CImageScreen() {
    LogConstructed("Image", this);
}

CImageScreen::~CImageScreen() {
    LogDestructed("Image", this);
}

// Makes the next file chooser start from a disc's images folder or the pictures folder again.
void CImageScreen::ResetLastImageFolder() {
    LastImageFolder().clear();
}

void CImageScreen::SetPictureSize(int width, int height) {
    width_ = width;
    height_ = std::max(height, kLeastHeight);
}

QSize CImageScreen::GetSize() const {
    // The least height is applied here again because Show writes height_ directly, without
    // SetPictureSize.
    return QSize(width_, std::max(height_, kLeastHeight));
}

CScreen::Margins CImageScreen::GetMargins() const {
    if (ReadAttribute("NAME") == kBannerName)
        return {page_look::kBannerAbove, 0};
    return {page_look::kFigureSpacing, page_look::kFigureSpacing};
}

int CImageScreen::ShownSlot() const {
    // The banner may take the whole page width; other pictures have only the slot they stand in.
    return ReadAttribute("NAME") == kBannerName ? App().GetPageWidth() : SlotWidth();
}

QPixmap CImageScreen::PlaceholderBitmap(qreal ratio) const {
    QPixmap bitmap = platform::ResourcePicture(ResourceOf(placeholder_), ratio);
    const int slot = ShownSlot();
    // A sample that fits, or a slot of unknown width (below 1), leaves the bitmap as it is;
    // samples are never enlarged.
    if (bitmap.isNull() || slot < 1 || bitmap.deviceIndependentSize().width() <= slot)
        return bitmap;
    // Scaling counts device pixels, while the slot is in page units: a slot of 300 at ratio 2
    // needs 600 pixels. Setting the ratio on the result makes it 300 units wide again.
    QPixmap fitted =
        bitmap.scaledToWidth(static_cast<int>(std::lround(slot * ratio)), Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(ratio);
    return fitted;
}

void CImageScreen::ResizeTree() {
    // The page is shown at another width (a phone's): the picture fits anew.
    if (image_ && fittedSlot_ != ShownSlot())
        FitToSlot();
    // A sample banner has no fitted size to go by, so its bitmap is measured at the new page
    // width. An empty size means the bitmap could not be loaded, and the old size stays.
    if (!image_ && placeholder_ == kSampleBanner) {
        const QSize size = PlaceholderBitmap(1).deviceIndependentSize().toSize();
        if (!size.isEmpty())
            SetPictureSize(size.width(), size.height());
    }
    // Centres the banner after its size is settled: one of 640 on a page of 800 starts at 80, and
    // one wider than the page starts at 0.
    if (ReadAttribute("NAME") == kBannerName)
        x_ = std::max(0, (App().GetPageWidth() - GetSize().width()) / 2);
}

void CImageScreen::FitToSlot() {
    // Until a rounded copy is found or made, the decoded picture itself is what gets drawn;
    // without a main frame it stays so.
    drawn_ = image_;
    if (!image_)
        return;
    const int slot = ShownSlot();
    // Remembered so that ResizeTree fits the picture again only when the slot's width has changed.
    fittedSlot_ = slot;
    const QSize natural = image_->size();
    // Pictures are only ever shrunk: one 400 wide in a slot of 600 keeps its natural size, one
    // 1200 wide becomes 600. A slot below 1 counts as no limit.
    const QSize size =
        natural.width() <= slot || slot < 1
            ? natural
            : QSize(slot, page_widths::HeightAt(natural.width(), natural.height(), slot));
    SetPictureSize(size.width(), size.height());
    CMainFrameServices* frame = App().GetMainFrame();
    if (!frame)
        return;
    // For example "images/cat.jpg@600". The width is part of the key so that copies for different
    // slots stand side by side, apart from the decoded picture under the plain path.
    const std::string key = Normalised(ReadAttribute("SRC")) + "@" + std::to_string(size.width());
    drawn_ = frame->GetMappedImage(key);
    if (!drawn_)
        drawn_ = frame->SetMappedImage(
            key, WithRoundCorners(size == natural ? *image_
                                                  : image_->scaled(size, Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation)));
}

// Needs a non-null image_. Returns a reference, so a sharper copy must be stored in the main
// frame's map; without a frame the fitted picture is used at any ratio.
const QImage& CImageScreen::DrawnAt(qreal ratio) {
    const QImage& fitted = drawn_ ? *drawn_ : *image_;
    CMainFrameServices* frame = App().GetMainFrame();
    // A picture shown at its own size has no more pixels to give.
    if (ratio <= 1 || fitted.size() == image_->size() || !frame)
        return fitted;
    // At ratio 2 the key becomes "images/cat.jpg@600@2x", apart from the copy made for ratio 1.
    const std::string key = Normalised(ReadAttribute("SRC")) + "@" +
                            std::to_string(fitted.width()) + "@" +
                            QString::number(ratio).toStdString() + "x";
    if (const QImage* found = frame->GetMappedImage(key))
        return *found;
    // Scaled from the decoded picture, not from the fitted one, whose detail is already lost: a
    // picture fitted to 600 gets 1200 pixels at ratio 2.
    QImage sharp =
        image_->scaled(fitted.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sharp.setDevicePixelRatio(ratio);
    return *frame->SetMappedImage(key, WithRoundCorners(sharp));
}

// Clearing image_ is what makes Display draw the placeholder. The size given holds the room until
// Display measures the bitmap.
void CImageScreen::ShowPlaceholder(int placeholder, int width, int height) {
    placeholder_ = placeholder;
    image_ = nullptr;
    SetPictureSize(width, height);
}

// Leaves the size alone. Called before Initialise, it sets the placeholder that an element without
// SRC keeps.
void CImageScreen::SetPlaceholder(int placeholder) {
    placeholder_ = placeholder;
    image_ = nullptr;
}

void CImageScreen::Initialise(IPageDocument* document) {
    platform::WriteLog("IMAGE initialise");
    x_ = 0;
    y_ = 0;
    SetPictureSize(300, kLeastHeight);
    minWidth_ = 10;
    minHeight_ = 10;
    selected_ = false;

    // The status bar keeps the word of the command that made or opened the
    // page: a picture's name there would be an internal one.
    const std::string source = GetAttribute("DATASOURCE");
    // Without a DATASOURCE only the defaults above are set: such an element carries data for
    // another one, which merges its attributes and deletes it.
    if (source.empty()) {
        platform::WriteLog("if its a data sheet object, it's going to get thrown away");
        return;
    }
    platform::WriteLog("IMAGE must be loaded from layout sheet");
    auto* partner = dynamic_cast<CImageScreen*>(FindDataPartner(document));
    if (partner == this) {
        platform::WriteLog("IMAGE datasource and name in this one");
    } else if (partner) {
        // Merged before the partner is deleted, and before SRC is read below, since SRC may come
        // from the partner.
        MergeAttributes(partner->GetAttributes());
        partner->Delete(nullptr);
        platform::WriteLog("IMAGE found data partner, merged and deleted it");
    } else {
        platform::WriteLog(
            "IMAGE - Initialise - couldn't find data partner - must be created not loaded");
        SetAttribute("NAME", source);
    }

    const CMainFrameServices* frame = App().GetMainFrame();
    const int pageCount = frame ? frame->GetDocCount() : 0;
    const std::string src = GetAttribute("SRC");
    if (src.empty()) {
        // With no SRC, a static picture is shared or chosen, and another one gets the general
        // sample unless a placeholder was set beforehand, which then stays.
        if (IsStatic())
            InitialiseStatic(document, pageCount);
        else if (placeholder_ == kNoPlaceholder)
            ShowPlaceholder(kSamplePicture, 300, 150);
        else
            image_ = nullptr;
    } else {
        if (StaysInSiteFolder(src)) {
            SetImage(src);
        } else {
            // Nothing outside the site is read; the name stays for the next save.
            platform::WriteLog("IMAGE - SRC leaves the site folder, not read: " + src);
            ShowPlaceholder(IsBanner() ? kSampleBanner : kSamplePicture, IsBanner() ? 640 : 300,
                            IsBanner() ? kLeastHeight : 160);
        }
        // The first page's static picture is registered under its name, so that InitialiseStatic
        // can find it for later pages.
        if (pageCount == 1 && IsStatic())
            App().SetStaticObject(GetAttribute("NAME"), this);
        if (pageCount < 1)
            platform::MessageBox("Oops, expected at least 1 document");
    }
}

// Handles a static picture without SRC. On later pages it copies the registered one; on the first
// page the user may choose a banner now. If there is nothing to copy or choose, a sample takes its
// place.
void CImageScreen::InitialiseStatic(IPageDocument* document, int pageCount) {
    if (pageCount > 1) {
        auto* shared = dynamic_cast<CImageScreen*>(App().GetStaticObject(GetAttribute("NAME")));
        if (shared && shared != this) {
            SetImage(*shared);
        } else {
            platform::WriteLog("IMAGE initialise - static image not there!");
            ShowPlaceholder(kSampleBanner, 640, kLeastHeight);
        }
    } else if (pageCount == 1) {
        if (!IsBanner()) {
            ShowPlaceholder(kSamplePicture, 300, 150);
            return;
        }
        const bool chooseNow = document && document->PickBanner() == 1;
        // The chooser opens only if the user asked to pick a banner; declining, cancelling and a
        // failed load all end with the sample.
        if (!chooseNow || UploadImageFile() == kNotLoaded)
            ShowPlaceholder(kSampleBanner, 640, kLeastHeight);
    } else {
        platform::MessageBox("Oops, expected at least 1 document");
    }
}

// Returns the decoded picture, or null if it cannot be read or there is no main frame to keep it.
// SRC is set first and stays set after a failure, so the name is not lost at the next save. A file
// that cannot be read is reported to the user and replaced by a placeholder.
const QImage* CImageScreen::SetImage(const std::string& path) {
    platform::WriteLog("IMAGE SetImage(char*)");
    SetAttribute("SRC", path);
    const std::string key = Normalised(path);
    CMainFrameServices* frame = App().GetMainFrame();
    platform::WriteLog("NEW CVisRGBAByteImage");
    const QImage* image = frame ? frame->GetMappedImage(key) : nullptr;
    if (!image) {
        // A relative path is taken from the site's files folder. An absolute one, as
        // UploadImageFile passes, is used unchanged by filePath.
        const QString file = QDir(QString::fromStdString(App().GetSiteFilesFolder()))
                                 .filePath(QString::fromStdString(key));
        QString error;
        std::optional<QImage> decoded = platform::ReadPicture(file, &error);
        if (!decoded) {
            platform::MessageBox(kCorrupted);
            platform::WriteLog("IMAGE - " + error.toStdString());
            image_ = nullptr;
            placeholder_ = IsBanner() ? kSampleBanner : kSamplePicture;
            return nullptr;
        }
        // Without a main frame nothing keeps decoded pictures alive.
        if (!frame)
            return nullptr;
        // The decoded picture moves into the main frame's map, and from here on only a pointer to
        // it is held.
        image = frame->SetMappedImage(key, std::move(*decoded));
        if (IsStatic())
            App().SetStaticObject(GetAttribute("NAME"), this);
    }
    image_ = image;
    FitToSlot();
    // The picture's size may have changed, so the view is asked to lay out the page again.
    if (IPageView* view = GetView())
        view->PostReshuffle(*this);
    return image_;
}

// Shares the other element's decoded picture instead of reading the file again. SRC is copied
// before fitting, as the scaled copy is looked up by it. If the other has no picture, this one
// shows the sample banner.
void CImageScreen::SetImage(CImageScreen& other) {
    platform::WriteLog("IMAGE SetImage(CImageScreen*");
    image_ = other.GetImage();
    if (image_) {
        SetAttribute("SRC", other.GetAttribute("SRC"));
        FitToSlot();
    } else {
        SetPlaceholder(kSampleBanner);
        SetPictureSize(640, kLeastHeight);
    }
    platform::WriteLog("NEW CNotification");
    Notify(std::make_unique<CNotification>(platform::Rect{}, true));
}

// Prefers the folder last used, then a disc's images folder, then the user's pictures. The volumes
// are searched only while no folder is remembered.
QString CImageScreen::StartFolder() const {
    QString& last = LastImageFolder();
    if (!last.isEmpty())
        return last;
    const QString disc = DiscImagesFolder();
    return disc.isEmpty() ? PicturesFolder() : disc;
}

// Returns 1 once the chosen picture is shown and recorded in the attributes, else kNotLoaded. It
// checks the file, copies it into the site's images folder, loads the copy, and only then marks
// the document as modified.
int CImageScreen::UploadImageFile() {
    platform::WriteLog("IMAGE UploadImageFile");
    // Asked before the chooser opens: the chosen file would be copied into
    // the site's folder.
    if (const CMainFrameServices* frame = App().GetMainFrame();
        frame && frame->RefusedWhileReadOnly("no picture can be chosen from this window, as a "
                                             "chosen picture is copied into the site's folder."))
        return kNotLoaded;
    platform::SetStatusText(
        "Browse and select an image file (gif or jpg format), or click Cancel to cancel.");
    IPageView* view = GetView();
    const QString chosen =
        platform::GetOpenFileName({view ? view->GetWindow() : nullptr, "Open Image File",
                                   StartFolder(), "Image Files (*.gif *.jpg *.jpeg *.png)"});
    platform::SetStatusText(QString());
    if (chosen.isEmpty())
        return kNotLoaded;
    // Remembered before the file is checked, so after a bad file the next chooser opens in the
    // same folder.
    LastImageFolder() = QFileInfo(chosen).absolutePath();

    platform::WaitCursor busy;
    // Checked before anything is copied: a file that is no picture must not
    // reach the site, and the slot keeps what it showed.
    QString error;
    // The decoded result is dropped here: only whether the file can be read matters, and SetImage
    // reads the copy later.
    if (!platform::ReadPicture(chosen, &error)) {
        platform::MessageBox(kCorrupted);
        platform::WriteLog("IMAGE - " + error.toStdString());
        return kNotLoaded;
    }
    const QString images =
        QDir(QString::fromStdString(App().GetSiteFilesFolder())).filePath("images");
    QDir().mkpath(images);
    const CPictureImport imported = CPictureImport::Import(chosen, images);
    if (imported.fileName.isEmpty()) {
        platform::WriteLog("Couldn't copy " + chosen.toStdString());
        platform::MessageBox("The picture could not be copied into your site's images folder:\n" +
                             imported.error);
        return kNotLoaded;
    }
    const QString dest = QDir(images).filePath(imported.fileName);
    // The owner must be able to write the copy and others to read it, whatever permissions it came
    // with. A failure is only logged, as the picture can still be shown.
    if (!QFile::setPermissions(dest, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther))
        platform::WriteLog("Couldn't set attributes on " + dest.toStdString());

    if (!SetImage(dest.toStdString()))
        return kNotLoaded;
    const std::string src = "images/" + imported.fileName.toStdString();
    // Must follow SetImage, which put the copy's full path into SRC. The relative name is the one
    // to save, as Initialise refuses absolute paths when the page is opened again.
    SetAttribute("SRC", src);
    // A picture with an empty NAME cannot be reached with Tab, as CFocusChain tests for one.
    SetAttribute("NAME", GetAttribute("DATASOURCE"));
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
    // Comes after NAME and SRC have their final values, since the main frame is given both for the
    // picture shared between pages.
    if (IsStatic()) {
        if (CMainFrameServices* frame = App().GetMainFrame())
            frame->SetStaticImages(GetAttribute("NAME"), src);
    }
    return 1;
}

void CImageScreen::OnClick() {
    // Made before the chooser opens, while the pictures still show their old state. If the user
    // cancels or TakeChange finds nothing to keep, the command is dropped and the history stays as
    // it was.
    auto change = std::make_unique<CPictureCommand>(IsStatic() ? "Change Banner" : "Change Picture",
                                                    PicturesChangedTogether());
    if (UploadImageFile() == 1 && change->TakeChange())
        RecordChange(GetMainFrame(), std::move(change));
}

// For a static picture these are the pictures of its name across the site, otherwise just this
// one. This picture is added if the search did not return it, so the list is never empty and holds
// it at least once.
std::vector<CImageScreen*> CImageScreen::PicturesChangedTogether() {
    std::vector<CImageScreen*> pictures;
    if (const CMainFrameServices* frame = IsStatic() ? GetMainFrame() : nullptr) {
        for (CScreen* each : frame->FindEveryInSite(GetAttribute("NAME"))) {
            if (auto* picture = dynamic_cast<CImageScreen*>(each))
                pictures.push_back(picture);
        }
    }
    if (std::find(pictures.begin(), pictures.end(), this) == pictures.end())
        pictures.push_back(this);
    return pictures;
}

// The state that Show puts back. The decoded picture is held by pointer only, so it must stay in
// the main frame's map for as long as the state may be shown again.
CImageScreen::Shown CImageScreen::GetShown() const {
    return {ReadAttribute("SRC"), ReadAttribute("NAME"), placeholder_, image_,
            QSize(width_, height_)};
}

void CImageScreen::Show(const Shown& shown) {
    SetAttribute("SRC", shown.src);
    SetAttribute("NAME", shown.name);
    placeholder_ = shown.placeholder;
    // The recorded size matters for a placeholder. With a picture, FitToSlot works the size out
    // anew, as the page may have another width by now.
    image_ = shown.image;
    width_ = shown.size.width();
    height_ = shown.size.height();
    FitToSlot();
    if (IPageDocument* document = GetDocument())
        document->MarkModified();
    if (IPageView* view = GetView())
        view->PostReshuffle(*this);
}

// Writes the attributes alone, so a placeholder never reaches the file, while an SRC that was
// refused or could not be read is kept as it was.
void CImageScreen::GenerateXML(std::ostream& out) {
    platform::WriteLog("IMAGE - GenerateXML");
    out << "<IMAGE NAME=\"" << AttributeText(GetAttribute("NAME")) << "\" SRC=\""
        << AttributeText(GetAttribute("SRC")) << "\" STATIC=\""
        << AttributeText(GetAttribute("STATIC")) << "\"/>\n";
}

void CImageScreen::Display(platform::CDC& dc, int x, int y) {
    platform::WriteLog("IMAGE " + AddressText(this) + " Display");
    if (image_) {
        dc.BitBlt(x + x_, y + y_, DrawnAt(dc.DevicePixelRatio()),
                  selected_ ? platform::CDC::RasterOp::Xor : platform::CDC::RasterOp::Copy);
        return;
    }
    platform::WriteLog("IMAGE display - NEW CBitmap");
    const QPixmap bitmap = PlaceholderBitmap(dc.DevicePixelRatio());
    if (bitmap.isNull()) {
        platform::WriteLog("Couldn't load bitmap resource");
        return;
    }
    const QSize size = bitmap.deviceIndependentSize().toSize();
    // The bitmap's true size replaces the one guessed when the placeholder was set, for instance
    // 300 by 150.
    SetPictureSize(size.width(), size.height());
    dc.BitBlt(x + x_, y + y_, bitmap);
}
