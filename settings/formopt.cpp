#include "settings/formopt.h"

#include "about/programicon.h"
#include "engine/gameboard.h"
#include "platform/canvas.h"
#include "platform/language.h"
#include "platform/sjisconv.h"
#include "settings/optionlists.h"
#include "settings/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

constexpr int MaxNameBytes = 63;
constexpr int Version20 = 0;
constexpr int Version301 = 1;
constexpr int ModeAuto = 0;
constexpr int ModeByHand = 1;
constexpr int ModeShow = 2;
// The colour dialog offers the default board colour and the current one as its first two custom
// colours; the other places are white, as the platform's dialog leaves unused ones.
constexpr uint32_t DefaultBoardColour = 0xFF9900;
constexpr uint32_t UnusedCustomColour = 0xFFFFFF;
constexpr uint32_t ColourMask = 0xFFFFFF;
const QString DialogFace = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int DialogFontHeight = 12;
constexpr int WaitEditWidth = 64;
constexpr int ColumnGap = 12;

std::vector<std::string> ListItems(const QListWidget* list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        names.push_back(EntryBytes(item->text(), item->data(SjisBytesRole)));
    }
    return names;
}

void SetListItems(QListWidget* list, const std::vector<std::string>& names)
{
    list->clear();
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(FromSjis(name), list);
        item->setData(SjisBytesRole, KeptBytes(name));
    }
}

void DeleteSelected(QListWidget* list)
{
    QListWidgetItem* item = list->currentItem();
    if (item && item->isSelected()) delete list->takeItem(list->row(item));
}

// Appends the edit's text when the list may take it; true when it did.
bool AddFromEdit(QListWidget* list, const QLineEdit* edit)
{
    const std::string name = ToSjis(edit->text());
    if (!CanAddName(ListItems(list), name)) return false;
    list->addItem(FromSjis(name));
    return true;
}

template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

QLineEdit* NameEdit(QWidget* parent, const char* name)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setValidator(new SjisValidator(MaxNameBytes, edit));
    return edit;
}

} // namespace

TFormOpt::TFormOpt(TOptionsTarget* target, QWidget* parent) : QDialog(parent), Target(target)
{
    setObjectName("FormOpt");
    setWindowTitle(tr("オプション"));
    setWindowIcon(ProgramIcon());
    setModal(true);
    QFont font(SubstituteFontFace(DialogFace));
    font.setPixelSize(DialogFontHeight);
    setFont(font);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(CreateGeneralPage(), tr("全般"));
    PageControl1->addTab(CreateAppletPage(), tr("アプレット"));
    PageControl1->addTab(CreateListsPage(), tr("プレイヤ、場所"));

    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(tr("キャンセル"), this), "CancelBtn");
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TFormOpt::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFormOpt::CancelBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

QWidget* TFormOpt::CreateGeneralPage()
{
    auto* page = new QWidget;
    ChkAutoSaveData =
        Named(new QCheckBox(tr("プレイヤ、場所データを自動的に保存"), page), "ChkAutoSaveData");
    ChkGuide = Named(new QCheckBox(tr("打てる場所を表示"), page), "ChkGuide");
    LblBoardColor = Named(new QLabel(tr("盤の色："), page), "LblBoardColor");
    EditBoardColor = Named(new QLineEdit(page), "EditBoardColor");
    EditBoardColor->setEnabled(false);
    EditBoardColor->setFixedWidth(WaitEditWidth);
    BtnBoardColor = Named(new QPushButton(tr("変更"), page), "BtnBoardColor");
    connect(BtnBoardColor, &QPushButton::clicked, this, &TFormOpt::BtnBoardColorClick);

    LblAnalysisEmpties = Named(new QLabel(tr("解析する空きマス数："), page), "LblAnalysisEmpties");
    EditAnalysisEmpties = Named(new QSpinBox(page), "EditAnalysisEmpties");
    EditAnalysisEmpties->setRange(settings::AnalysisEmpties.Min, settings::AnalysisEmpties.Max);
    EditAnalysisEmpties->setSuffix(tr(" 以下"));
    LblAnalysisEmpties->setBuddy(EditAnalysisEmpties);
    LblAnalysisEmpties10 =
        Named(new QLabel(tr("パーフェクト・オクト："), page), "LblAnalysisEmpties10");
    EditAnalysisEmpties10 = Named(new QSpinBox(page), "EditAnalysisEmpties10");
    EditAnalysisEmpties10->setRange(settings::AnalysisEmpties10.Min,
                                    settings::AnalysisEmpties10.Max);
    EditAnalysisEmpties10->setSuffix(tr(" 以下"));
    LblAnalysisEmpties10->setBuddy(EditAnalysisEmpties10);
    LblAnalysisDepth = Named(new QLabel(tr("解析の深さ："), page), "LblAnalysisDepth");
    EditAnalysisDepth = Named(new QSpinBox(page), "EditAnalysisDepth");
    EditAnalysisDepth->setRange(settings::AnalysisDepth.Min, settings::AnalysisDepth.Max);
    EditAnalysisDepth->setSuffix(tr(" 手"));
    LblAnalysisDepth->setBuddy(EditAnalysisDepth);
    LblMistakeLoss = Named(new QLabel(tr("悪手とする損失："), page), "LblMistakeLoss");
    EditMistakeLoss = Named(new QSpinBox(page), "EditMistakeLoss");
    EditMistakeLoss->setRange(settings::MistakeLoss.Min, settings::MistakeLoss.Max);
    EditMistakeLoss->setSuffix(tr(" 石以上"));
    LblMistakeLoss->setBuddy(EditMistakeLoss);

    auto* colour = new QHBoxLayout;
    colour->addWidget(LblBoardColor);
    colour->addWidget(EditBoardColor);
    colour->addWidget(BtnBoardColor);
    colour->addStretch();
    auto* empties = new QHBoxLayout;
    empties->addWidget(LblAnalysisEmpties);
    empties->addWidget(EditAnalysisEmpties);
    empties->addSpacing(12);
    empties->addWidget(LblAnalysisEmpties10);
    empties->addWidget(EditAnalysisEmpties10);
    empties->addStretch();
    auto* review = new QHBoxLayout;
    review->addWidget(LblAnalysisDepth);
    review->addWidget(EditAnalysisDepth);
    review->addSpacing(12);
    review->addWidget(LblMistakeLoss);
    review->addWidget(EditMistakeLoss);
    review->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ChkAutoSaveData);
    layout->addWidget(ChkGuide);
    layout->addLayout(colour);
    layout->addLayout(empties);
    layout->addLayout(review);
    layout->addLayout(CreateLanguageRow(page));
    layout->addStretch();
    return page;
}

QLayout* TFormOpt::CreateLanguageRow(QWidget* page)
{
    LblLanguage = Named(new QLabel(tr("表示言語："), page), "LblLanguage");
    CBLanguage = Named(new QComboBox(page), "CBLanguage");
    // Each language under its own name, whichever language the windows show now; the items stand
    // in the order of the setting's values.
    CBLanguage->addItem(QStringLiteral("日本語"));
    CBLanguage->addItem(QStringLiteral("English"));
    LblLanguage->setBuddy(CBLanguage);
    LblLanguageNote =
        Named(new QLabel(tr("（次回の起動から有効になります）"), page), "LblLanguageNote");
    auto* row = new QHBoxLayout;
    row->addWidget(LblLanguage);
    row->addWidget(CBLanguage);
    row->addWidget(LblLanguageNote);
    row->addStretch();
    return row;
}

QWidget* TFormOpt::CreateAppletPage()
{
    auto* page = new QWidget;
    RadioGroupVersion = Named(new QGroupBox(tr("バージョン"), page), "RadioGroupVersion");
    RadioGroupVersionItems = new QButtonGroup(RadioGroupVersion);
    auto* versions = new QHBoxLayout(RadioGroupVersion);
    for (const QString& caption : {QStringLiteral("2.0"), QStringLiteral("3.01")}) {
        auto* item = new QRadioButton(caption, RadioGroupVersion);
        RadioGroupVersionItems->addButton(item, RadioGroupVersionItems->buttons().size());
        versions->addWidget(item);
    }
    versions->addStretch();
    connect(RadioGroupVersionItems, &QButtonGroup::idClicked, this,
            &TFormOpt::RadioGroupVersionClick);

    GroupBox1 = Named(new QGroupBox(tr("表示モード"), page), "GroupBox1");
    RadioAuto = Named(new QRadioButton(tr("自動棋譜再生モード"), GroupBox1), "RadioAuto");
    RadioByHand = Named(new QRadioButton(tr("手動棋譜再生モード"), GroupBox1), "RadioByHand");
    RadioShow = Named(new QRadioButton(tr("棋譜表示モード"), GroupBox1), "RadioShow");
    auto* modes = new QVBoxLayout(GroupBox1);
    for (QRadioButton* b : {RadioAuto, RadioByHand, RadioShow}) modes->addWidget(b);

    auto* waits = new QGridLayout;
    auto waitRow = [&](QLineEdit*& edit, const char* name, const QString& caption) {
        const int row = waits->rowCount();
        waits->addWidget(new QLabel(caption, page), row, 0);
        edit = Named(new QLineEdit(page), name);
        edit->setFixedWidth(WaitEditWidth);
        waits->addWidget(edit, row, 1);
    };
    waitRow(EditSWait, "EditSWait", tr("棋譜再生開始待ち時間"));
    waitRow(EditEWait, "EditEWait", tr("棋譜終局盤面表示保持時間"));
    waitRow(EditPWait, "EditPWait", tr("棋譜再生石置き間隔"));
    waitRow(EditTWait, "EditTWait", tr("石１つを裏返す間隔"));
    waitRow(EditFWait, "EditFWait", tr("石裏返り表示時間"));
    waits->setColumnStretch(2, 1);

    CheckLastMoveNumber =
        Named(new QCheckBox(tr("最後に打った石に手順番号を表示"), page), "CheckLastMoveNumber");
    CheckNextMoveNumber =
        Named(new QCheckBox(tr("次に打つ場所に手順番号を表示"), page), "CheckNextMoveNumber");

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(RadioGroupVersion);
    left->addWidget(GroupBox1);
    left->addStretch();
    top->addLayout(left);
    top->addSpacing(ColumnGap);
    top->addLayout(waits);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(CheckLastMoveNumber);
    layout->addWidget(CheckNextMoveNumber);
    layout->addStretch();
    return page;
}

QWidget* TFormOpt::CreateListsPage()
{
    auto* page = new QWidget;
    auto column = [&](const QString& caption, QListWidget*& list, const char* listName,
                      QLineEdit*& edit, const char* editName, QPushButton*& add,
                      const char* addName, QPushButton*& del, const char* delName) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(caption, page));
        list = Named(new QListWidget(page), listName);
        box->addWidget(list);
        edit = NameEdit(page, editName);
        box->addWidget(edit);
        add = Named(new QPushButton(tr("追加"), page), addName);
        del = Named(new QPushButton(tr("削除"), page), delName);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(del);
        box->addLayout(buttons);
        return box;
    };
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(column(tr("プレイヤデータ"), ListPlayer, "ListPlayer", EditPlayer,
                             "EditPlayer", BtnAddPlayer, "BtnAddPlayer", BtnDeletePlayer,
                             "BtnDeletePlayer"));
    layout->addLayout(column(tr("場所データ"), ListTournament, "ListTournament", EditTournament,
                             "EditTournament", BtnAddTournament, "BtnAddTournament",
                             BtnDeleteTournament, "BtnDeleteTournament"));
    connect(BtnAddPlayer, &QPushButton::clicked, this, &TFormOpt::BtnAddPlayerClick);
    connect(BtnDeletePlayer, &QPushButton::clicked, this, &TFormOpt::BtnDeletePlayerClick);
    connect(BtnAddTournament, &QPushButton::clicked, this, &TFormOpt::BtnAddTournamentClick);
    connect(BtnDeleteTournament, &QPushButton::clicked, this, &TFormOpt::BtnDeleteTournamentClick);
    return page;
}

void TFormOpt::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormOpt::SetVersionControlsEnabled(bool version301)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{RadioShow, CheckLastMoveNumber, CheckNextMoveNumber})
        w->setEnabled(version301);
}

void TFormOpt::ShowBoardColor(int32_t colour)
{
    BoardColorChoice = colour;
    // The box is disabled, so its disabled colours are the ones seen.
    QPalette pal = EditBoardColor->palette();
    const QColor shown(ColorRefToRgb(colour & ColourMask));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, shown);
    EditBoardColor->setPalette(pal);
}

void TFormOpt::FormShow()
{
    TOptionsTarget* board = Target;
    if (!board) return;
    AppletCopy = board->GetAppletData();

    const bool version301 = AppletCopy.Version == Version301;
    RadioGroupVersionItems->button(version301 ? Version301 : Version20)->setChecked(true);
    SetVersionControlsEnabled(version301);

    if (AppletCopy.Mode == ModeAuto)
        RadioAuto->setChecked(true);
    else if (AppletCopy.Mode == ModeShow && version301)
        RadioShow->setChecked(true);
    else
        RadioByHand->setChecked(true);

    EditSWait->setText(QString::number(AppletCopy.SWait));
    EditEWait->setText(QString::number(AppletCopy.EWait));
    EditPWait->setText(QString::number(AppletCopy.PWait));
    EditTWait->setText(QString::number(AppletCopy.TWait));
    EditFWait->setText(QString::number(AppletCopy.FWait));

    const TMoveNumberChoice numbers = MoveNumberChoice(AppletCopy.Number);
    CheckLastMoveNumber->setChecked(numbers.LastMove);
    CheckNextMoveNumber->setChecked(numbers.NextMove);

    const int32_t colour = board->GetBoardColour();
    ColorDialog1Custom.fill(UnusedCustomColour);
    ColorDialog1Custom[0] = DefaultBoardColour;
    ColorDialog1Custom[1] = static_cast<uint32_t>(colour) & ColourMask;

    ChkGuide->setChecked(board->GetGuide());
    ChkAutoSaveData->setChecked(board->GetAutoSave());
    ShowBoardColor(colour);
    EditAnalysisEmpties->setValue(board->GetAnalysisEmpties());
    EditAnalysisEmpties10->setValue(board->GetAnalysisEmpties10());
    EditAnalysisDepth->setValue(board->GetAnalysisDepth());
    EditMistakeLoss->setValue(board->GetMistakeLoss());
    CBLanguage->setCurrentIndex(
        SettingOfLanguage(LanguageOfSetting(settings::DisplayLanguage.Read(board->GetIniFile()))));

    SetListItems(ListPlayer, board->GetPlayerList());
    SetListItems(ListTournament, board->GetPlaceList());
    EditPlayer->clear();
    EditTournament->clear();
}

void TFormOpt::RadioGroupVersionClick()
{
    const bool version301 = RadioGroupVersionItems->checkedId() == Version301;
    if (!version301 && RadioShow->isChecked()) RadioAuto->setChecked(true);
    SetVersionControlsEnabled(version301);
}

void TFormOpt::BtnBoardColorClick()
{
    const auto chosen = AppDialogs().ColorDialog(ColorDialog1Color, ColorDialog1Custom, this);
    if (!chosen) return;
    ColorDialog1Color = *chosen;
    ShowBoardColor(static_cast<int32_t>(*chosen));
}

void TFormOpt::BtnAddPlayerClick()
{
    if (AddFromEdit(ListPlayer, EditPlayer)) EditPlayer->clear();
}

void TFormOpt::BtnAddTournamentClick()
{
    AddFromEdit(ListTournament, EditTournament);
    EditTournament->clear();
}

void TFormOpt::BtnDeletePlayerClick()
{
    DeleteSelected(ListPlayer);
}

void TFormOpt::BtnDeleteTournamentClick()
{
    DeleteSelected(ListTournament);
}

int TFormOpt::ReadWait(QLineEdit* edit)
{
    if (const auto value = ParseWholeNumber(ToSjis(edit->text()))) return *value;
    edit->setText(QStringLiteral("0"));
    return 0;
}

void TFormOpt::OKBtnClick()
{
    TOptionsTarget* board = Target;
    if (!board) return;
    TAppletData data = AppletCopy;
    data.Version = RadioGroupVersionItems->checkedId() == Version301 ? Version301 : Version20;
    data.Mode = RadioAuto->isChecked()     ? ModeAuto
                : RadioByHand->isChecked() ? ModeByHand
                                           : ModeShow;
    data.SWait = ReadWait(EditSWait);
    data.EWait = ReadWait(EditEWait);
    data.PWait = ReadWait(EditPWait);
    data.TWait = ReadWait(EditTWait);
    data.FWait = ReadWait(EditFWait);
    data.Number =
        NumberOfChoice({CheckLastMoveNumber->isChecked(), CheckNextMoveNumber->isChecked()});

    board->SetGuideOption(ChkGuide->isChecked());
    board->SetAutoSave(ChkAutoSaveData->isChecked());
    board->SetAppletData(data);
    board->ChangeBoardColor(BoardColorChoice);
    board->SetAnalysisEmpties(EditAnalysisEmpties->value());
    board->SetAnalysisEmpties10(EditAnalysisEmpties10->value());
    board->SetAnalysisDepth(EditAnalysisDepth->value());
    board->SetMistakeLoss(EditMistakeLoss->value());
    // A settings file that cannot be written loses the section; the values still hold this run.
    WriteAppletData(board->GetIniFile(), data);
    // Read at the next start (platform/language.h).
    settings::DisplayLanguage.Write(
        board->GetIniFile(), SettingOfLanguage(LanguageOfSetting(CBLanguage->currentIndex())));
    board->SetPlayerList(ListItems(ListPlayer));
    board->SetPlaceList(ListItems(ListTournament));
    accept();
}

void TFormOpt::CancelBtnClick()
{
    reject();
}
