#pragma once

#include <string>

class QWidget;

// The initial folders of the file dialogs, as the settings file keeps them.
struct TDialogFolders {
    std::string Save, Applet, Bitmap, Load;
};

// What a feature's commands may ask of the window that shows the game: where its dialogs belong,
// and to show the session again. Each feature adds the few services of its own.
class TWindowServices {
public:
    virtual ~TWindowServices() = default;
    // The window the dialogs and messages belong to.
    virtual QWidget* DialogOwner() = 0;
    // The board, the disc counts, the turn marker and the analysis status, from the session.
    virtual void Redraw() = 0;
    // The move list brought to the session's lines and selection.
    virtual void ShowMoveList() = 0;
    // Shows, raises and activates the window.
    virtual void BringForward() = 0;
};
