#include "model/MainFrameServices.h"

#include "platform/Log.h"
#include "platform/Modal.h"

// Each text takes the site's colours when its editor is made, so the open
// pages need them again only when one really changes: opening a site sets the
// same colours once for every page it opens.
void CMainFrameServices::SetBackgroundColour(platform::ColourRef colour) {
    if (colour == background_)
        return;
    background_ = colour;
    ApplyColoursToPages();
}

void CMainFrameServices::SetTextColour(platform::ColourRef colour) {
    if (colour == text_)
        return;
    text_ = colour;
    ApplyColoursToPages();
}

bool CMainFrameServices::RefusedWhileReadOnly(const std::string& refused) const {
    if (!IsReadOnly())
        return false;
    platform::MessageBox("This site is open read-only here, as another Webloom has it open: " +
                         refused);
    return true;
}

void CMainFrameServices::SetStaticImages(const std::string&, const std::string&) {
    platform::WriteLog("SetStaticImages");
}

const QImage* CMainFrameServices::GetMappedImage(const std::string& path) const {
    const auto found = mappedImages_.find(path);
    return found == mappedImages_.end() ? nullptr : found->second.get();
}

const QImage* CMainFrameServices::SetMappedImage(const std::string& path, QImage image) {
    std::unique_ptr<const QImage>& slot = mappedImages_[path];
    slot = std::make_unique<const QImage>(std::move(image));
    return slot.get();
}

void CMainFrameServices::DeleteMappedImages() {
    platform::WriteLog("MAINFRAME - Deleting mapped Images");
    mappedImages_.clear();
}
