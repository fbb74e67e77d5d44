#pragma once

#include <string>
#include <vector>

class CMainFrame;

// The Upload Site command: saves the site, checks that it has the pages a
// shop needs, asks for the password and sends the site's files by FTP. The
// transfers run off the GUI thread, which keeps the window painting and shows
// the progress and a Cancel button in the status bar; every message is shown
// by the GUI thread. At the end it offers the published site, but only when
// every file was sent.
class CSiteUpload {
public:
    explicit CSiteUpload(CMainFrame& frame) : frame_(frame) {}

    void Run();

private:
    // The pages a shop needs: a basket with a catalogue, and a home page.
    bool PagesAreComplete();
    // Tells how the upload ended; true when every file of the site was sent.
    bool ReportEnd(const std::vector<std::string>& notSent, bool cancelled, bool listedAll,
                   int sent, int total);

    CMainFrame& frame_;
};
