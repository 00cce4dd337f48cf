#pragma once

#include "platform/windowservices.h"
#include "session/gamesession.h"
#include "settings/appletsettings.h"

#include <QImage>

#include <string>

// What the export commands ask of the window besides its common services.
class TExportWindow : public virtual TWindowServices {
public:
    virtual TDialogFolders& DialogFolders() = 0;
    virtual const TAppletData& GetAppletData() const = 0;
    // Gives the engine the window's board panels and disc sprites to draw with.
    virtual void LendBoardImages(TGameBoard& engine) = 0;
    // The template file the applet page is made from.
    virtual const std::string& AppletTemplateFile() const = 0;
};

// The export commands: the replay applet's HTML page and its code on the clipboard, and the game
// diagram as an 8-bit bitmap.
class TExportCommands {
public:
    TExportCommands(TGameSession& session, TExportWindow& window);

    void AppletPage();
    void CopyApplet();
    void Bitmap();
    // The 256-colour picture of the last bitmap export.
    const QImage& BitmapImage() const { return Picture; }

private:
    TGameSession& Session;
    TExportWindow& Window;
    QImage Picture;
};
