#pragma once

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

    QWidget host;
    QPoint scroll;
    int closeRequests = 0;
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
};
