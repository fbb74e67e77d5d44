// Pictures on a page: read from the site's images folder, decoded once per
// path, chosen with a click, and sample pictures wherever none can be shown.
#include "elements/ImageScreen.h"
#include "model/AppServices.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace {

// Compared whole with the message box's text, so the line break and the wording both count.
const char kCorrupted[] = "The Image is corrupted or is a type that is not currently "
                          "supported.\nPlease try another image.";

// Each test writes its picture files under the site first and opens a page afterwards, because the
// picture is expected to be loaded as soon as the page is open.
class Images : public PageFixture {
protected:
    void SetUp() override {
        // The base goes first, before its folder and App() are used. The site is one level below
        // the folder, which leaves room beside it for files that are outside the site.
        PageFixture::SetUp();
        site = folder.filePath("site");
        QDir().mkpath(site + "/images");
        App().SetSiteFolder(site.toStdString());
        // DATASOURCE has to match the NAME of the page's IMAGE element, or the slot is filled
        // without the page's data.
        WriteLayout("picture.xml", "<LAYOUT>\n<IMAGE DATASOURCE=\"picture\"/>\n</LAYOUT>\n");
    }
    // A page whose picture element holds the given SRC.
    CImageScreen& OpenPictureWith(const std::string& src) {
        // The SRC is pasted in unescaped, so it must hold no quotes or other characters that have
        // a meaning in markup.
        OpenPage("<PAGE NAME=\"p\" TITLE=\"p\" >\r\n"
                 "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/picture.xml\">\r\n"
                 "<IMAGE NAME=\"picture\" SRC=\"" +
                 src +
                 "\" STATIC=\"\"/>\r\n"
                 "</LAYOUT>\r\n</PAGE>\r\n");
        return Picture();
    }
    // Call this only once a page with an image element named "picture" is open, as the result of
    // the cast is dereferenced at once. It looks the element up afresh, so after another page is
    // opened it gives that page's picture.
    CImageScreen& Picture() { return *dynamic_cast<CImageScreen*>(page->FindObject("picture")); }

    QString site;
};

TEST_F(Images, PageFilePictureShownAtItsSizeAndWrittenBack) {
    ASSERT_TRUE(testpictures::WriteJpeg(site + "/images/shop.jpg", QSize(120, 90)));
    CImageScreen& picture = OpenPictureWith("images/shop.jpg");
    ASSERT_NE(picture.GetImage(), nullptr);
    EXPECT_EQ(picture.GetSize(), QSize(120, 90));
    // The whole list is compared: opening the page reports one reshuffle, for this picture.
    EXPECT_EQ(document->view.reshuffled, std::vector<CScreen*>{&picture});
    EXPECT_NE(
        SaveText(*page).find("<IMAGE NAME=\"picture\" SRC=\"images/shop.jpg\" STATIC=\"\"/>\r\n"),
        std::string::npos);
}

TEST_F(Images, DecodedOncePerPathWhicheverSlash) {
    ASSERT_TRUE(testpictures::WriteGif(site + "/images/a.gif", QSize(40, 30)));
    CImageScreen forward;
    CImageScreen backward;
    CImageScreen full;
    // The pointers are compared, not just the pixels: getting the same QImage back shows that the
    // second request was served from the first decoding.
    const QImage* first = forward.SetImage("images/a.gif");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(backward.SetImage("images\\a.gif"), first);
    EXPECT_EQ(backward.GetAttribute("SRC"), "images\\a.gif"); // kept as written
    // The full path leads to the same file but counts as another path, so it gives a second image
    // with equal pixels.
    const QImage* again = full.SetImage((site + "/images/a.gif").toStdString());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(*again, *first);
}

TEST_F(Images, LayoutPictureWithoutDataShowsTheSample) {
    // The page has no IMAGE element at all, yet the layout asks for one named "picture". The
    // element is still made, and is saved with an empty SRC.
    OpenPage("<PAGE NAME=\"p\" TITLE=\"p\" >\r\n"
             "<LAYOUT NAME=\"mainlayout\" VALUE=\"/layouts/picture.xml\">\r\n</LAYOUT>\r\n"
             "</PAGE>\r\n");
    EXPECT_EQ(Picture().GetPlaceholder(), CImageScreen::kSamplePicture);
    Paint();
    EXPECT_EQ(Picture().GetSize(), QSize(300, 150)); // the sample's own size
    EXPECT_NE(SaveText(*page).find("<IMAGE NAME=\"picture\" SRC=\"\" STATIC=\"\"/>"),
              std::string::npos);
}

TEST_F(Images, ShortPictureReportsHeightOf65) {
    ASSERT_TRUE(testpictures::WriteGif(site + "/images/logo.gif", QSize(200, 40)));
    CImageScreen banner;
    ASSERT_NE(banner.SetImage("images/logo.gif"), nullptr);
    // The height of 40 is raised to 65 while the width stays 200. Taller pictures, such as the 120
    // by 90 one above, keep their height.
    EXPECT_EQ(banner.GetSize(), QSize(200, 65));
}

struct SlotCase {
    const char* name;
    const char* layout; // holds one IMAGE DATASOURCE="picture"
    QSize picture;
    // The size expected on the page. Fitting keeps the proportions: 1200 by 600 in a slot 960 wide
    // becomes 600 * 960 / 1200 = 480 high.
    QSize drawn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SlotCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SlotCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureSlots : public Images, public ::testing::WithParamInterface<SlotCase> {};

// Visitors see a picture no wider than the slot the published page gives it.
TEST_P(PictureSlots, DrawnAtTheWidthVisitorsSeeAndSavedAsTheyAre) {
    const SlotCase& slot = GetParam();
    // Replaces the layout written by SetUp, which has to happen before the page that uses it is
    // opened.
    WriteLayout("picture.xml", slot.layout);
    const QString file = site + "/images/shop.jpg";
    ASSERT_TRUE(testpictures::WriteJpeg(file, slot.picture, Qt::red));
    // Read before the page is opened, for comparison at the end: fitting a picture to its slot
    // must not rewrite the file.
    const QByteArray bytes = testpictures::ReadBytes(file);
    CImageScreen& picture = OpenPictureWith("images/shop.jpg");
    ASSERT_NE(picture.GetImage(), nullptr);
    // The decoded picture keeps all its pixels; the element's size alone is fitted.
    EXPECT_EQ(picture.GetImage()->size(), slot.picture);
    EXPECT_EQ(picture.GetSize(), slot.drawn);

    // Larger than any of the expected sizes, so that the points just outside the picture can still
    // be read.
    const QImage drawn = Paint(QSize(1400, 1200));
    const QPoint at = picture.GetAbsoluteOffset();
    // JPEG does not keep colours exactly, so red is a range and not one value.
    const auto isRed = [&](int x, int y) {
        const QColor colour = drawn.pixelColor(at + QPoint(x, y));
        return colour.red() > 200 && colour.green() < 60;
    };
    // Two pixels either side of an edge leave room for smoothing. For 960 by 480, the point (958,
    // 240) must be red and (962, 240) must not.
    EXPECT_TRUE(isRed(slot.drawn.width() - 2, slot.drawn.height() / 2));
    EXPECT_TRUE(isRed(slot.drawn.width() / 2, slot.drawn.height() - 2));
    EXPECT_FALSE(isRed(slot.drawn.width() + 2, slot.drawn.height() / 2));
    EXPECT_FALSE(isRed(slot.drawn.width() / 2, slot.drawn.height() + 2));

    EXPECT_NE(SaveText(*page).find("SRC=\"images/shop.jpg\""), std::string::npos);
    EXPECT_EQ(testpictures::ReadBytes(file), bytes);
}

const char kOneColumn[] = "<LAYOUT>\n<IMAGE DATASOURCE=\"picture\"/>\n</LAYOUT>\n";
// The picture shares the row with a text, so its slot is a column: 1200 by 900 is fitted to 468
// wide and 900 * 468 / 1200 = 351 high.
const char kTwoColumns[] = "<LAYOUT>\n<TABLE><TR><TD><TEXT DATASOURCE=\"left\"/></TD>"
                           "<TD><IMAGE DATASOURCE=\"picture\"/></TD></TR></TABLE>\n</LAYOUT>\n";

INSTANTIATE_TEST_SUITE_P(
    Widths, PictureSlots,
    ::testing::Values(SlotCase{"wider than the page", kOneColumn, {1200, 600}, {960, 480}},
                      SlotCase{"smaller than the page", kOneColumn, {120, 90}, {120, 90}},
                      SlotCase{"wider than a column", kTwoColumns, {1200, 900}, {468, 351}},
                      SlotCase{"smaller than a column", kTwoColumns, {400, 300}, {400, 300}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "wider than a
        // column" becomes "wider_than_a_column".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A photograph's corners are rounded as on the published page, smoothly at
// every scale, whether it was fitted to its slot or shown at its own size:
// the corner shows the page behind, the edges and the middle the picture.
TEST_F(Images, PictureCornersAreRoundedAsPublished) {
    // The first size is wider than the page and gets fitted; the second is shown as it is.
    for (const QSize size : {QSize(1200, 600), QSize(120, 90)}) {
        ASSERT_TRUE(testpictures::WriteJpeg(site + "/images/shop.jpg", size, Qt::red));
        CImageScreen& picture = OpenPictureWith("images/shop.jpg");
        const QSize shown = picture.GetSize();
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const QImage drawn = Paint(QSize(1000, 600), ratio);
            // The element's offset and size are in logical pixels, while the painted image is read
            // in device pixels, hence the factor.
            const QPointF at = QPointF(picture.GetAbsoluteOffset()) * ratio;
            // The last device pixel of the picture: 960 by 480 at 1.5 covers 1440 by 720, so this
            // is (1439, 719).
            const QPointF far = QPointF(shown.width(), shown.height()) * ratio - QPointF(1, 1);
            const auto colour = [&](qreal x, qreal y) {
                return drawn.pixelColor((at + QPointF(x, y)).toPoint());
            };
            // The background is taken from the same painting, so the test does not depend on what
            // colour the page has.
            const QColor page = colour(far.x() / 2, -4 * ratio); // above the picture
            const auto isRed = [](const QColor& c) {
                return c.red() > 200 && c.green() < 60;
            };
            const std::string where = std::to_string(size.width()) + " at " + std::to_string(ratio);
            for (const QPointF corner :
                 {QPointF(0, 0), QPointF(far.x(), 0), QPointF(0, far.y()), far})
                EXPECT_EQ(colour(corner.x(), corner.y()), page) << where;
            EXPECT_TRUE(isRed(colour(far.x() / 2, far.y() / 2))) << where;
            // The middles of the top and left edges must be red right up to the first pixel, so a
            // margin around the picture would not pass for rounded corners.
            EXPECT_TRUE(isRed(colour(far.x() / 2, 0))) << where;
            EXPECT_TRUE(isRed(colour(0, far.y() / 2))) << where;
            // On the curve the picture shows: the corner is rounded, not cut square.
            EXPECT_NE(colour(1.76 * ratio, 1.76 * ratio), page) << where;
        }
    }
}

// On a screen of twice the pixels a picture wider than its slot is drawn from
// the original, at the slot's size in device pixels: a checkerboard of single
// pixels keeps every square, where a copy made for the plain screen and blown
// up would be grey.
TEST_F(Images, PictureFittedToItsSlotKeepsItsDetailAtScale2) {
    QImage checkers(1920, 960, QImage::Format_RGB32);
    for (int y = 0; y < checkers.height(); ++y) {
        for (int x = 0; x < checkers.width(); ++x)
            checkers.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    // PNG is lossless. JPEG would blur squares of one pixel before anything was drawn.
    ASSERT_TRUE(checkers.save(site + "/images/checkers.png"));
    CImageScreen& picture = OpenPictureWith("images/checkers.png");
    ASSERT_EQ(picture.GetSize(), QSize(960, 480));
    const auto squaresShown = [&](qreal ratio) {
        const QImage drawn = Paint(QSize(1000, 600), ratio);
        // Starting 20 device pixels in keeps the sampled area clear of the rounded corners.
        const QPoint at = picture.GetAbsoluteOffset() * ratio + QPoint(20, 20);
        int sharp = 0;
        for (int y = 0; y < 100; ++y) {
            // Counts neighbours that differ by more than half the grey range. Black beside white
            // differs by 255, while two evenly mixed greys hardly differ. The last step reads
            // column 100, so 101 columns are needed.
            for (int x = 0; x < 100; ++x)
                sharp += std::abs(qGray(drawn.pixel(at + QPoint(x, y))) -
                                  qGray(drawn.pixel(at + QPoint(x + 1, y)))) > 128
                             ? 1
                             : 0;
        }
        return sharp;
    };
    // At scale 1 each drawn pixel stands for two by two squares, two black and two white. At scale
    // 2 the 960 logical pixels are 1920 device pixels, one for each square, so all 10,000
    // comparisons are sharp.
    EXPECT_EQ(squaresShown(1), 0); // halved: grey
    EXPECT_EQ(squaresShown(2), 100 * 100);
    EXPECT_EQ(picture.GetSize(), QSize(960, 480));
}

// A picture named as a designer names one for finer screens keeps its own
// pixels on the page, as visitors see it.
TEST_F(Images, PictureNamedForFinerScreensIsDrawnAtItsOwnSize) {
    // Qt takes "@2x" at the end of a file's base name to mean two pixels per logical pixel, which
    // would show this picture at 60 by 45.
    ASSERT_TRUE(testpictures::WriteJpeg(site + "/images/logo@2x.jpg", QSize(120, 90), Qt::red));
    CImageScreen& picture = OpenPictureWith("images/logo@2x.jpg");
    ASSERT_EQ(picture.GetSize(), QSize(120, 90));
    const QImage drawn = Paint();
    // Three pixels inside the lower right corner of 120 by 90. A picture drawn at half size would
    // end far short of it.
    const QColor corner = drawn.pixelColor(picture.GetAbsoluteOffset() + QPoint(117, 87));
    EXPECT_TRUE(corner.red() > 200 && corner.green() < 60) << corner.name().toStdString();
}

struct BadPicture {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const BadPicture& c, std::ostream* out) {
    *out << c.name;
}

class BadPictures : public Images, public ::testing::WithParamInterface<BadPicture> {};

// A file that cannot be shown costs the page nothing: the sample stands in, the user is told once,
// and the SRC is saved as it was.
TEST_P(BadPictures, ShowTheSampleAndKeepTheirName) {
    ASSERT_TRUE(testpictures::WriteBytes(site + "/images/bad.jpg", GetParam().bytes));
    CImageScreen& picture = OpenPictureWith("images/bad.jpg");
    EXPECT_EQ(picture.GetImage(), nullptr);
    EXPECT_EQ(picture.GetPlaceholder(), CImageScreen::kSamplePicture);
    EXPECT_EQ(modal.MessageTexts(), QStringList{kCorrupted});
    EXPECT_NE(SaveText(*page).find("SRC=\"images/bad.jpg\""), std::string::npos);
    modal.ClearMessages();
}

// The bytes a picture writer gives.
template <typename Writer> QByteArray BytesOf(Writer write) {
    // The parameter values are made while GoogleTest registers the tests, before any fixture and
    // its folder exist, so the system's temporary folder is used. The file is removed once it has
    // been read.
    const QString path = QDir::temp().filePath("webloom-test-picture");
    write(path);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

QByteArray TruncatedJpeg() {
    const QByteArray whole =
        BytesOf([](const QString& path) { testpictures::WriteJpeg(path, QSize(64, 64)); });
    // The first third still begins as a JPEG does but breaks off early, so the failure comes after
    // a plausible start.
    return whole.left(whole.size() / 3);
}

QByteArray HugeGif() {
    // At four bytes a pixel, 65000 by 65000 would take about 17 GB, so this case must end in the
    // same message and sample without such an image being made.
    return BytesOf(
        [](const QString& path) { testpictures::WriteGifHeader(path, QSize(65000, 65000)); });
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictures,
    ::testing::Values(BadPicture{"NotAPicture", "Dear customer, this is a letter."},
                      BadPicture{"Empty", ""}, BadPicture{"TruncatedJpeg", TruncatedJpeg()},
                      BadPicture{"HugeClaimedSize", HugeGif()}),
    [](const auto& info) { return std::string(info.param.name); });

class SourcesOutsideTheSite : public Images, public ::testing::WithParamInterface<const char*> {};

TEST_P(SourcesOutsideTheSite, AreNotReadButKept) {
    // A real picture where the name points, to show that it is not read.
    ASSERT_TRUE(testpictures::WriteJpeg(folder.filePath("secret.jpg"), QSize(20, 20)));
    // The temporary folder's path is known only at run time, so the parameter holds a marker for
    // it.
    const std::string src = QString(GetParam()).replace("%FOLDER%", folder.path()).toStdString();
    CImageScreen& picture = OpenPictureWith(src);
    // The file exists and is a proper JPEG, so a missing image here means that the name was
    // refused, not that decoding failed.
    EXPECT_EQ(picture.GetImage(), nullptr);
    EXPECT_EQ(picture.GetPlaceholder(), CImageScreen::kSamplePicture);
    EXPECT_NE(SaveText(*page).find("SRC=\"" + src + "\""), std::string::npos);
}

// The names lead out of the site directly, by way of the images folder, with backslashes, and by a
// full path.
INSTANTIATE_TEST_SUITE_P(Names, SourcesOutsideTheSite,
                         ::testing::Values("../secret.jpg", "images/../../secret.jpg",
                                           "images\\..\\..\\secret.jpg", "%FOLDER%/secret.jpg"));

TEST_F(Images, ChosenPictureIsCopiedIntoTheSite) {
    const QString chosen = folder.filePath("camera/teapot.jpg");
    ASSERT_TRUE(testpictures::WriteJpeg(chosen, QSize(80, 60)));
    QFile::setPermissions(chosen, QFile::ReadOwner); // as from a CD
    CImageScreen& picture = OpenPictureWith("");
    // The dialog's answer has to be queued before the click, which asks for the file at once.
    modal.QueueFile(chosen);
    picture.OnClick();
    ASSERT_EQ(modal.FileRequests().size(), 1u);
    EXPECT_EQ(modal.FileRequests()[0].caption, "Open Image File");
    ASSERT_NE(picture.GetImage(), nullptr);
    EXPECT_EQ(picture.GetAttribute("SRC"), "images/teapot.jpg");
    // QFile::copy gives the copy the permissions of its source, so a read-only original would
    // leave a read-only file in the site unless that is changed.
    EXPECT_TRUE(QFileInfo(site + "/images/teapot.jpg").isWritable());

    // The next dialog opens where this file came from.
    modal.QueueFile("");
    picture.OnClick();
    ASSERT_EQ(modal.FileRequests().size(), 2u);
    EXPECT_EQ(modal.FileRequests()[1].folder, folder.filePath("camera"));
}

TEST_F(Images, CancelledChoiceLeavesThePicture) {
    ASSERT_TRUE(testpictures::WriteJpeg(site + "/images/shop.jpg", QSize(50, 70)));
    CImageScreen& picture = OpenPictureWith("images/shop.jpg");
    const QImage* shown = picture.GetImage();
    // An empty name stands for a dialog closed without a choice.
    modal.QueueFile("");
    picture.OnClick();
    EXPECT_EQ(picture.GetImage(), shown);
    EXPECT_EQ(picture.GetAttribute("SRC"), "images/shop.jpg");
}

TEST_F(Images, RefusedPictureIsNotCopiedAndTheSlotKeepsWhatItShowed) {
    ASSERT_TRUE(testpictures::WriteJpeg(site + "/images/shop.jpg", QSize(50, 70)));
    const QString notes = folder.filePath("camera/notes.jpg");
    ASSERT_TRUE(testpictures::WriteBytes(notes, "Tea order for Tuesday\n"));
    // Tried on a slot that shows a picture and on one that shows the sample, since both must come
    // through a refusal unchanged.
    for (const std::string& src : {std::string("images/shop.jpg"), std::string()}) {
        CImageScreen& picture = OpenPictureWith(src);
        const QImage* shown = picture.GetImage();
        const int placeholder = picture.GetPlaceholder();
        const QSize size = picture.GetSize();
        // Drops anything reported while the page was opened, so that the check below sees the
        // refusal alone.
        modal.ClearMessages();
        modal.QueueFile(notes);
        EXPECT_EQ(picture.UploadImageFile(), CImageScreen::kNotLoaded);
        EXPECT_EQ(modal.MessageTexts(), QStringList{kCorrupted});
        EXPECT_EQ(picture.GetImage(), shown) << src;
        EXPECT_EQ(picture.GetPlaceholder(), placeholder) << src;
        EXPECT_EQ(picture.GetSize(), size) << src;
        EXPECT_EQ(picture.GetAttribute("SRC"), src);
        // The file must be found unreadable before it is copied, or the site would be left with a
        // useless file.
        EXPECT_FALSE(QFile::exists(site + "/images/notes.jpg"));
    }
}

// Two cameras both call their first photo IMG_0001.jpg.
TEST_F(Images, ChosenPictureNeverReplacesAnotherOfTheSameName) {
    const QString first = folder.filePath("camera1/IMG_0001.jpg");
    const QString second = folder.filePath("camera2/IMG_0001.jpg");
    const QString again = folder.filePath("backup/IMG_0001.jpg");
    ASSERT_TRUE(testpictures::WriteJpeg(first, QSize(40, 30), Qt::red));
    ASSERT_TRUE(testpictures::WriteJpeg(second, QSize(40, 30), Qt::blue));
    // QFile::copy does not create folders, so the backup folder has to be made first.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("backup")) && QFile::copy(first, again));
    // The order matters, as each choice meets the files left by those before it. The last one must
    // find its bytes under the "-2" name again instead of taking a third name.
    const struct {
        QString chosen;
        std::string src;
    } choices[] = {
        {first, "images/IMG_0001.jpg"},
        {second, "images/IMG_0001-2.jpg"}, // other bytes: a free name
        {again, "images/IMG_0001.jpg"},    // the same bytes: used where they are
        {second, "images/IMG_0001-2.jpg"},
    };
    for (const auto& choice : choices) {
        // A fresh page with an empty slot for each choice, while the site's images folder carries
        // over.
        CImageScreen& picture = OpenPictureWith("");
        modal.QueueFile(choice.chosen);
        ASSERT_EQ(picture.UploadImageFile(), 1);
        EXPECT_EQ(picture.GetAttribute("SRC"), choice.src) << choice.chosen.toStdString();
    }
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    QFile inSite(site + "/images/IMG_0001.jpg");
    ASSERT_TRUE(inSite.open(QIODevice::ReadOnly));
    EXPECT_EQ(inSite.readAll(), kept.readAll());
    // The whole list is compared, so a stray extra copy would fail too. It is sorted by name, and
    // "-" comes before ".".
    EXPECT_EQ(QDir(site + "/images").entryList(QDir::Files),
              (QStringList{"IMG_0001-2.jpg", "IMG_0001.jpg"}));
}

TEST_F(Images, PictureNamedWithABackslashGetsAStorableName) {
    // Where a backslash is allowed in a file name, it would still be read as a folder separator
    // once in an SRC, so the copy gets an underscore in its place.
    const QString chosen = folder.filePath("camera/tea\\pot.jpg");
    ASSERT_TRUE(testpictures::WriteJpeg(chosen, QSize(20, 20)));
    CImageScreen& picture = OpenPictureWith("");
    modal.QueueFile(chosen);
    ASSERT_EQ(picture.UploadImageFile(), 1);
    EXPECT_EQ(picture.GetAttribute("SRC"), "images/tea_pot.jpg");
    EXPECT_TRUE(QFile::exists(site + "/images/tea_pot.jpg"));
}

TEST_F(Images, PictureAlreadyInTheSiteIsUsedWhereItIs) {
    const QString inSite = site + "/images/shop.jpg";
    ASSERT_TRUE(testpictures::WriteJpeg(inSite, QSize(50, 70)));
    const qint64 size = QFileInfo(inSite).size();
    CImageScreen& picture = OpenPictureWith("");
    modal.QueueFile(inSite);
    picture.OnClick();
    // An unchanged size shows that the file was not emptied by being copied onto itself.
    EXPECT_EQ(QFileInfo(inSite).size(), size);
    ASSERT_NE(picture.GetImage(), nullptr);
    EXPECT_EQ(picture.GetSize(), QSize(50, 70));
}

} // namespace
