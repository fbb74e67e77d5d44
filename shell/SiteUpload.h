#pragma once

#include "shop/PublishPlan.h"
#include "shop/UploadMessages.h"

#include <string>
#include <vector>

class CMainFrame;
class CUploader;

// The Upload Site command: saves the site, checks that it has the pages a
// shop needs, asks for the password and makes the server equal to the site:
// only new and changed files are sent, and the files sent before that the
// site no longer has are removed. The transfers run off the GUI thread, which
// keeps the window painting and shows the progress and a Cancel button in the
// status bar; every message is shown by the GUI thread. At the end it offers
// the published site, but only when everything was done.
class CSiteUpload {
public:
    explicit CSiteUpload(CMainFrame& frame) : frame_(frame) {}

    void Run() { Publish(false); }
    // Also lists the server's files and sends again what is missing there or
    // differs in size from what was sent.
    void CheckServer() { Publish(true); }

private:
    struct Outcome {
        std::vector<std::string> notSent;
        std::vector<std::string> notRemoved;
        // Named as sent by a manifest, or listed by the server, and not
        // removed (PublishPlan::leftAlone): named once in the report.
        std::vector<std::string> leftAlone;
        int done = 0;
        int total = 0;
        bool cancelled = false;
        bool listedAll = true;
        std::string finishError; // the manifest could not be stored
    };

    void Publish(bool check);
    // The pages a shop needs: a basket with a catalogue, and a home page.
    bool PagesAreComplete();
    // Logs in, asking whether to trust an SFTP server met for the first time.
    bool Connect(CUploader& uploader, const std::string& secret, const UploadPeer& peer);
    // Tells how the upload ended; true when everything was done.
    bool ReportEnd(const Outcome& outcome);

    CMainFrame& frame_;
};
