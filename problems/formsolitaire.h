#pragma once

#include "platform/dialogs.h"
#include "problems/problemfile.h"
#include "problems/problemplay.h"
#include "session/gamesession.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

// The problem window "終盤問題": chooses endgame problems from a problem file and has the main
// window set them up, play their answer and show the games they came from.
//
// It owns the open problem file (DataFile) with its header and name tables; a file that fails its
// checks never replaces the one in use. The buttons follow the state: not loaded (only "読込"),
// loaded ("新規問題"), a problem shown ("再表示", "解答", and "鑑賞" for a problem stored as a
// game); while the main window plays an answer only "解答" (showing "中止") stays usable.
class TFormSol : public QWidget, private TSessionListener {
    Q_OBJECT
public:
    // The problems are played on the board of play; the session says when its answer runs.
    explicit TFormSol(TProblemPlay* play = nullptr, TGameSession* session = nullptr,
                      QWidget* parent = nullptr);
    ~TFormSol() override;

    bool LoadProblemFile(bool showMessages);
    // Chooses the next problem by CBEmpty and CBSelect and sets it up on the main board.
    void NewProblem();
    // Sets the problem shown last up again, from its start.
    void Redisplay();
    // The enabled state of every button, from this window's state and the session's answer.
    void UpdateButtons();
    // The problem shown ended unsolved: the result, and that "解答" shows the answer, until the
    // next game is set up.
    void ShowUnsolved(const QString& result);

    void BtnNewClick() { NewProblem(); }
    void BtnStartClick() { Redisplay(); }
    void BtnAnswerClick();
    void BtnHistoryClick();
    void BtnLoadClick();

    bool IsLoaded() const { return Loaded; }
    const std::string& GetProblemPath() const { return ProblemPath; }
    const TProblemRecord& GetProblem() const { return Problem; }
    int64_t GetCurrentProblem() const { return CurrentProblem; }

    QLabel* Label1 = nullptr;
    QComboBox* CBEmpty = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CBSelect = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelNumber = nullptr;
    QLabel* LabelResult = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnAnswer = nullptr;
    QPushButton* BtnHistory = nullptr;
    QPushButton* BtnLoad = nullptr;
    FileDialogOptions OpenDialog1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The buttons follow every change of mode and game.
    void GameReplaced() override;
    void ModeChanged() override { UpdateButtons(); }
    TProblemPlay* Play = nullptr;
    TGameSession* Session = nullptr;
    void CreateComponents();
    void FormCreate();
    void FormShow();
    void FormClose();
    void PlaceBesideMainWindow();
    // The offset of the problem to show from group g, or nothing when the user cancelled.
    std::optional<int64_t> ChooseProblem(int g);
    int64_t ChooseRandom(int g) const;
    // The number the user asks for, in 1 .. count, or nothing when the user cancelled.
    std::optional<int> AskProblemNumber(int count);
    int IndexInGroup(int g, int64_t offset) const;

    std::unique_ptr<TProblemFile> DataFile;
    int64_t CurrentProblem = -1;
    int Empties = 8;
    TProblemRecord Problem;
    bool Loaded = false;
    std::string SettingsPath;
    std::string ProblemPath;
};

// The problem number the user typed: not a number counts as 1, and the result lies in 1 .. count.
int ParseProblemNumber(const std::string& text, int count);
