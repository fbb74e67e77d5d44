#pragma once

#include "model/MainFrameServices.h"
#include "model/PageDocument.h"
#include "model/PageScreen.h"
#include "model/PageView.h"

#include <QWidget>

#include <optional>
#include <vector>

// A view with a real widget for the editors, doing what the program's view
// does when an editor asks for a new size.
class FakeView : public IPageView {
public:
    FakeView() {
        host.resize(700, 600);
        host.show();
    }
    // Makes the view the active window, so that editors can take the focus.
    bool Activate();
    QPoint GetScrollPosition() const override { return scroll; }
    void PostCloseFrame() override { ++closeRequests; }
    QWidget* GetEditorParent() override { return &host; }
    void OnRequestResize(CTextEditor& editor, const QRect& requested) override;
    void PostReshuffle(CScreen& element) override { reshuffled.push_back(&element); }
    void PostRelayout() override { ++relayouts; }
    QWidget* GetWindow() override { return &host; }
    // Texts are edited, as the program's view does; the rest is recorded.
    void FocusElement(CScreen& element) override;
    void StopEditing(CTextScreen& text) override;
    CScreen* GetFocusedElement() const override { return nullptr; }
    void ActivateElement(CScreen& element) override { activated.push_back(&element); }
    void ScrollByPage(bool down) override { pageScrolls.push_back(down); }

    QWidget host;
    std::vector<CScreen*> focused;
    std::vector<CScreen*> activated;
    std::vector<bool> pageScrolls;
    QPoint scroll;
    int closeRequests = 0;
    std::vector<CScreen*> reshuffled;
    int relayouts = 0;
};

// The site-wide services without the program's main window: as many pages
// open as the test says, the shared banner's changes recorded.
class FakeMainFrame : public CMainFrameServices {
public:
    int GetDocCount() const override { return docCount; }
    void SetStaticImages(const std::string& name, const std::string& file) override {
        staticImages.emplace_back(name, file);
    }

    int docCount = 1;
    std::vector<std::pair<std::string, std::string>> staticImages;
};

// A page document without windows: it records what reaches it and answers
// the style picker with whatever the test chose.
class FakeDocument : public IPageDocument {
public:
    void Notify(std::unique_ptr<CNotification> notification) override {
        notifications.push_back(*notification);
    }
    CScreen* FindObject(const std::string& name) override {
        return page ? page->FindObject(name) : nullptr;
    }
    CScreen* GetPageRoot() override { return page; }
    void MarkModified() override { ++modifications; }
    int PickBanner() override {
        ++bannerPickerShown;
        return bannerAnswer;
    }
    int GetStyle() const override { return style; }
    void SetStyle(int s) override { style = s; }
    void SetTitle(const std::string& text) override { title = text; }
    IPageView* GetFirstView() override { return &view; }
    bool PickStyleAndName(int& chosenStyle, std::string& name) override {
        ++pickerShown;
        if (!pick)
            return false;
        chosenStyle = pick->first;
        name = pick->second;
        return true;
    }

    CPageScreen* page = nullptr; // not owned
    FakeView view;
    std::vector<CNotification> notifications;
    int style = -1;
    std::string title;
    std::optional<std::pair<int, std::string>> pick; // what the picker answers
    int pickerShown = 0;
    int bannerAnswer = 0; // what the banner picker answers
    int bannerPickerShown = 0;
    int modifications = 0; // changes the elements reported
};
