#pragma once

#include "model/Screen.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>
#include <vector>

// A picture on a page: a photograph, a product picture or the site's banner.
// Until a picture is chosen it shows a sample that invites a click; a click
// asks for a file, copies it into the site's images folder and shows it.
// Decoded pictures belong to the main frame, which decodes each path once;
// the banner ("STATIC") is shared by all pages of a site.
class CImageScreen : public CScreen {
public:
    // The sample pictures shown while there is no picture.
    enum Placeholder {
        kNoPlaceholder = 0,
        kSamplePicture = 131,
        kSampleBanner = 154,
        kSampleProduct = 164,
        kEmptyBasket = 178
    };
    // What UploadImageFile answers when nothing was loaded.
    static constexpr int kNotLoaded = -1;

    CImageScreen();
    ~CImageScreen() override;

    void Initialise(IPageDocument* document) override;
    void GenerateXML(std::ostream& out) override;
    // Never less than 65 high.
    QSize GetSize() const override;
    // The banner's room above it; any other picture's, as a figure's.
    Margins GetMargins() const override;
    // The banner stands in the middle of the page.
    void ResizeTree() override;
    std::string GetClassName() const override { return "Image"; }
    void OnClick() override;
    void Display(platform::CDC& dc, int x, int y) override;

    // Shows the picture file at path (relative to the site folder, or
    // absolute); null when it could not be read.
    const QImage* SetImage(const std::string& path);
    // Shows the same decoded picture as other.
    void SetImage(CImageScreen& other);
    // Asks for a picture file and shows it: 1 when one was loaded, kNotLoaded
    // when the dialog was cancelled or the file could not be read.
    int UploadImageFile();
    void SetPlaceholder(int placeholder);
    int GetPlaceholder() const { return placeholder_; }
    const QImage* GetImage() const { return image_; }

    // What the element shows, as Undo brings it back.
    struct Shown {
        std::string src;
        std::string name;
        int placeholder = kNoPlaceholder;
        const QImage* image = nullptr; // the main frame's, kept while the site is open
        QSize size;
        bool operator==(const Shown& other) const {
            return src == other.src && name == other.name && placeholder == other.placeholder &&
                   image == other.image && size == other.size;
        }
    };
    Shown GetShown() const;
    void Show(const Shown& shown);

    // The folder the file dialog opens in; the user's pictures folder until
    // a file has been chosen. The program's start resets it.
    static void ResetLastImageFolder();

private:
    // Keeps the element at least 65 high, as GetSize reports it.
    void SetPictureSize(int width, int height);
    void ShowPlaceholder(int placeholder, int width, int height);
    // Sizes the element to the width visitors see the picture at, never
    // wider than the picture, and finds the copy drawn at that size.
    void FitToSlot();
    // The width the published page gives the picture: the page's for the
    // banner, its place's for any other.
    int ShownSlot() const;
    // The placeholder's bitmap as drawn at that device pixel ratio: no wider
    // than the slot, as a phone's page is narrower than the sample banner.
    QPixmap PlaceholderBitmap(qreal ratio) const;
    // The picture as drawn at that device pixel ratio: one fitted to its slot
    // is fitted from the original at the slot's size in device pixels, not
    // blown up from the copy fitted for one device pixel to a logical pixel.
    const QImage& DrawnAt(qreal ratio);
    void InitialiseStatic(IPageDocument* document, int pageCount);
    static constexpr char kBannerName[] = "stdmain1_logo";
    bool IsBanner() { return GetAttribute("NAME") == kBannerName; }
    bool IsStatic() { return GetAttribute("STATIC") == "TRUE"; }
    QString StartFolder() const;
    // This picture and, for the shared banner, every page's copy of it.
    std::vector<CImageScreen*> PicturesChangedTogether();

    int placeholder_ = kNoPlaceholder;
    int fittedSlot_ = 0;            // the slot FitToSlot last fitted the picture to
    const QImage* image_ = nullptr; // not owned: the main frame's decoded pictures
    const QImage* drawn_ =
        nullptr; // not owned: image_ or the main frame's copy at the slot's width
};
