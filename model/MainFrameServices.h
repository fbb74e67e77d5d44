#pragma once

#include "platform/ColourRef.h"

#include <QImage>
#include <QUndoStack>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CScreen;

// The site-wide settings that the main window holds for every page: the
// background, text, link and visited-link colours and the meta keywords;
// and the site's history of changes, which Undo and Redo walk.
class CMainFrameServices {
public:
    virtual ~CMainFrameServices() = default;

    platform::ColourRef GetBackgroundColour() const { return background_; }
    platform::ColourRef GetTextColour() const { return text_; }
    platform::ColourRef GetLinkColour() const { return link_; }
    platform::ColourRef GetVisitedLinkColour() const { return visitedLink_; }
    const std::string& GetMetaKeys() const { return metaKeys_; }

    // These two repaint every open page in the new colours; setting the
    // colour a site already has changes nothing.
    void SetBackgroundColour(platform::ColourRef colour);
    void SetTextColour(platform::ColourRef colour);
    void SetLinkColour(platform::ColourRef colour) { link_ = colour; }
    void SetVisitedLinkColour(platform::ColourRef colour) { visitedLink_ = colour; }
    void SetMetaKeys(const std::string& keys) { metaKeys_ = keys; }

    // How many pages the site has open.
    virtual int GetDocCount() const { return 0; }
    // Whether the site is open read-only, because another Webloom has it open.
    virtual bool IsReadOnly() const { return false; }
    // Nothing is written into a site folder open read-only: true then, once
    // the user has been told why what they asked for cannot be done
    // (refused: "it cannot be saved from this window.").
    bool RefusedWhileReadOnly(const std::string& refused) const;
    // Every open page's image element of that NAME shows the file.
    virtual void SetStaticImages(const std::string& name, const std::string& file);
    // Every open page's element of that NAME, oldest page first.
    virtual std::vector<CScreen*> FindEveryInSite(const std::string&) const { return {}; }

    // Every change the user makes to the site is a command pushed here, from
    // the site's opening to its closing.
    QUndoStack& GetHistory() { return history_; }
    const QUndoStack& GetHistory() const { return history_; }

    // Pictures are decoded once per path while a site is open; the decoded
    // pictures belong to the main frame and go when the site closes.
    const QImage* GetMappedImage(const std::string& path) const;
    const QImage* SetMappedImage(const std::string& path, QImage image);
    void DeleteMappedImages();

protected:
    // Applies the colours to every listed page and updates its views.
    virtual void ApplyColoursToPages() {}

private:
    platform::ColourRef background_ = platform::MakeRGB(255, 255, 255);
    platform::ColourRef text_ = platform::MakeRGB(0, 0, 0);
    platform::ColourRef link_ = platform::MakeRGB(0, 0, 255);
    platform::ColourRef visitedLink_ = platform::MakeRGB(0, 0, 255);
    std::string metaKeys_;
    QUndoStack history_;
    std::map<std::string, std::unique_ptr<const QImage>> mappedImages_;
};
