#pragma once

#include "platform/windowservices.h"
#include "session/gamesession.h"

#include <QString>

#include <string>
#include <vector>

// What the file commands ask of the window besides its common services: the dialogs' folders,
// the name lists of its header boxes and the header texts as the user typed them.
class TFileWindow : public virtual TWindowServices {
public:
    virtual TDialogFolders& DialogFolders() = 0;
    virtual bool GetAutoSave() const = 0;
    // Shift-JIS names, in list order.
    virtual std::vector<std::string> GetPlayerList() const = 0;
    virtual void SetPlayerList(const std::vector<std::string>& names) = 0;
    virtual std::vector<std::string> GetPlaceList() const = 0;
    virtual void SetPlaceList(const std::vector<std::string>& names) = 0;
    // Hands the session the header fields' texts, each as its list entry holds it when it is one.
    virtual void TakeHeaderFromFields() = 0;
    // Shows the header texts the session holds.
    virtual void ShowHeader() = 0;
    // A pasted transcript's header names the players only.
    virtual void ShowPlayerNames(const std::string& black, const std::string& white) = 0;
    // A line that says what a command did, left for the user to read without stopping them.
    virtual void ShowNote(const QString& text) = 0;
};

// The commands of game files and transcripts: open, save and save as, a file named on the command
// line, and the game's moves or the position shown to and from the clipboard as text. Each asks
// the dialogs what it must, then changes the session; failures are told, never thrown.
class TFileCommands {
public:
    TFileCommands(TGameSession& session, TFileWindow& window);

    bool Load(const std::string& path);
    bool Save(const std::string& path);
    void Open();
    void SaveAs();
    // Saves under the current file, or asks for a name when there is none.
    void SaveCurrent();
    // Opens the game file named after the program's name (argv[1]), warning when it cannot be
    // opened. The name is taken byte for byte, since a game from a Windows archive often has a
    // Shift-JIS name.
    void OpenCommandLineFile(int argc, char** argv);

    void CopyTranscript();
    void Paste();
    void CopyBoard();

private:
    TGameSession& Session;
    TFileWindow& Window;
};
