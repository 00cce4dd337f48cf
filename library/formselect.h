#pragma once

#include <QDialog>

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
class TFormSelectGame : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectGame(QWidget* parent = nullptr);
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

private:
    void CreateComponents();
    void FormCreate();
    void FillNameList(QListWidget* list, const std::vector<TNameEntry>& names,
                      std::vector<int32_t>& order);
    // Fills Library from the choice; false with the message to show.
    bool BuildLibrary(QString& failure);
    void Inform(const QString& text);

    std::unique_ptr<TGameLibrary> Library;
    std::string SettingsPath;
    std::string DataDir;
    std::string PlayerNamesPath;
    std::string TournamentNamesPath;
    std::vector<int32_t> PlayerOrder;
    std::vector<int32_t> TournamentOrder;
    // The game files of ListBox1's rows, as the file system names them.
    std::vector<std::string> GameFiles;
};

extern TFormSelectGame* FormSelectGame;
