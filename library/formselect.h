#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TGameLibrary;
struct TNameEntry;

// The modal dialog that chooses a database folder, its game files and, optionally, tournaments
// and players. It reads the folder's file names and name files when it is created and whenever
// the folder changes; OK builds a new library from the choice and hands it to the library window.
// The name lists are sorted for display while the library numbers names by their place in the
// file, so PlayerOrder and TournamentOrder give each row's number.
//
// A click chooses a row or gives it up; typing a name moves to it without changing the choice
// (a blank within the name goes on with the search instead of choosing the row). The search
// boxes under the tournament and player lists show only the names containing their text; rows
// out of sight keep their choice, and the labels above the lists count what is chosen.
class TFormLib;

class TFormSelectGame : public QDialog {
    Q_OBJECT
public:
    // The chosen library goes to the library window; the data folder is kept in the settings file.
    explicit TFormSelectGame(TFormLib* library = nullptr, const std::string& settingsFile = {},
                             QWidget* parent = nullptr);
    ~TFormSelectGame() override;

    void RefreshLists();
    const std::string& GetDataDir() const { return DataDir; }

    // Handlers.
    void BtnChDirClick();
    void BtnOKClick();
    void BtnCancelClick();

    // Components.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* ListBox1 = nullptr; // game files
    QListWidget* ListBox2 = nullptr; // tournaments
    QListWidget* ListBox3 = nullptr; // players
    QLineEdit* EditDir = nullptr;
    QPushButton* BtnChDir = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QLineEdit* EditFindTournament = nullptr;
    QLineEdit* EditFindPlayer = nullptr;
    QLabel* LabelChosen1 = nullptr;
    QLabel* LabelChosen2 = nullptr;
    QLabel* LabelChosen3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormLib* LibraryWindow = nullptr;
    void CreateComponents();
    void FormCreate();
    void FillNameList(QListWidget* list, const std::vector<TNameEntry>& names,
                      std::vector<int32_t>& order);
    // Fills Library from the choice; false with the message to show.
    bool BuildLibrary(QString& failure);
    void Inform(const QString& text);
    void ShowChosenCounts();
    static void ShowMatchingRows(QListWidget* list, const QString& text);

    std::unique_ptr<TGameLibrary> Library;
    std::string SettingsPath;
    std::string DataDir;
    std::string PlayerNamesPath;
    std::string TournamentNamesPath;
    std::vector<int32_t> PlayerOrder;
    std::vector<int32_t> TournamentOrder;
    // The game files of ListBox1's rows, as the file system names them.
    std::vector<std::string> GameFiles;
    // When a name was last typed into a list, and which.
    QElapsedTimer LastTyped;
    const QObject* TypedInto = nullptr;
};
