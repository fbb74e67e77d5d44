#pragma once

#include "model/MainFrameServices.h"

#include <QMainWindow>

// The program's main window, holding the site-wide settings.
class CMainFrame : public QMainWindow, public CMainFrameServices {
public:
    CMainFrame();
};
