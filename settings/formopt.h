#pragma once

#include "settings/optionstarget.h"

#include "platform/dialogs.h"
#include "settings/appletsettings.h"

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The options dialog: the general options, the applet export settings, the board colour and the
// player and place lists. Every showing loads copies of the main window's values (FormShow); only
// OK hands them back, writes the "Applet" section of the settings file and replaces the lists.
// The windows' language is written to the settings file on OK and used from the next start.
// Cancel, Esc and the close box drop every change. The options are the target's, handed in by
// the application (settings/optionstarget.h).
class TFormOpt : public QDialog {
    Q_OBJECT
public:
    explicit TFormOpt(TOptionsTarget* target = nullptr, QWidget* parent = nullptr);

    // Handlers.
    void FormShow();
    void RadioGroupVersionClick();
    void BtnBoardColorClick();
    void BtnAddPlayerClick();
    void BtnDeletePlayerClick();
    void BtnAddTournamentClick();
    void BtnDeleteTournamentClick();
    void OKBtnClick();
    void CancelBtnClick();

    // The colour EditBoardColor shows, which OK hands to the main window.
    int32_t BoardColorShown() const { return BoardColorChoice; }

    // Components, under the names the rest of the program uses.
    QTabWidget* PageControl1 = nullptr;
    QCheckBox* ChkAutoSaveData = nullptr;
    QCheckBox* ChkGuide = nullptr;
    QLabel* LblBoardColor = nullptr;
    QLineEdit* EditBoardColor = nullptr;
    QPushButton* BtnBoardColor = nullptr;
    QLabel* LblAnalysisEmpties = nullptr;
    QSpinBox* EditAnalysisEmpties = nullptr; // the most empty squares the analysis solves
    QLabel* LblAnalysisEmpties10 = nullptr;
    QSpinBox* EditAnalysisEmpties10 = nullptr; // the same on the Perfect and Octo boards
    QLabel* LblLanguage = nullptr;
    QComboBox* CBLanguage = nullptr; // item 0 Japanese, 1 English: the "Language" setting's values
    QLabel* LblLanguageNote = nullptr; // that the choice is used from the next start
    QLabel* LblAnalysisDepth = nullptr;
    QSpinBox* EditAnalysisDepth = nullptr; // the midgame estimates' depth
    QLabel* LblMistakeLoss = nullptr;
    QSpinBox* EditMistakeLoss = nullptr; // the review's mistake threshold
    QGroupBox* RadioGroupVersion = nullptr;
    QButtonGroup* RadioGroupVersionItems = nullptr; // item 0 "2.0", item 1 "3.01"
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioAuto = nullptr;
    QRadioButton* RadioByHand = nullptr;
    QRadioButton* RadioShow = nullptr;
    QLineEdit* EditSWait = nullptr;
    QLineEdit* EditEWait = nullptr;
    QLineEdit* EditPWait = nullptr;
    QLineEdit* EditTWait = nullptr;
    QLineEdit* EditFWait = nullptr;
    QCheckBox* CheckLastMoveNumber = nullptr;
    QCheckBox* CheckNextMoveNumber = nullptr;
    QListWidget* ListPlayer = nullptr;
    QLineEdit* EditPlayer = nullptr;
    QPushButton* BtnAddPlayer = nullptr;
    QPushButton* BtnDeletePlayer = nullptr;
    QListWidget* ListTournament = nullptr;
    QLineEdit* EditTournament = nullptr;
    QPushButton* BtnAddTournament = nullptr;
    QPushButton* BtnDeleteTournament = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // ColorDialog1: the colour last chosen in it this run and its custom colours.
    uint32_t ColorDialog1Color = 0;
    CustomColours ColorDialog1Custom{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    TOptionsTarget* Target = nullptr;
    QWidget* CreateGeneralPage();
    QWidget* CreateAppletPage();
    QWidget* CreateListsPage();
    QLayout* CreateLanguageRow(QWidget* page);
    void SetVersionControlsEnabled(bool version301);
    void ShowBoardColor(int32_t colour);
    int ReadWait(QLineEdit* edit);

    TAppletData AppletCopy;
    int32_t BoardColorChoice = 0;
};
