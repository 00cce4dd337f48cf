#include "problems/formsolitaire.h"

#include "about/programicon.h"
#include "gamefile/fileio.h"
#include "platform/canvas.h"
#include "platform/sjisconv.h"
#include "platform/system.h"
#include "settings/settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <charconv>

namespace {

constexpr int ClientWidth = 128;
constexpr int ClientHeight = 326;
constexpr int FontHeight = 12;
constexpr int Left = 8;
constexpr int FieldWidth = ClientWidth - 2 * Left;
constexpr int ButtonHeight = 28;
const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString Caption = QStringLiteral("Velmora");
const char* const DefaultProblemFile = "vprob.db";

enum SelectMethod { InOrder = 0, AtRandom = 1, ByNumber = 2 };

QString LoadErrorText(TProblemFileError error)
{
    switch (error) {
    case TProblemFileError::CannotOpen:
        return QStringLiteral("データファイルを開けません");
    case TProblemFileError::Invalid:
        return QStringLiteral("不正なデータファイルです");
    case TProblemFileError::TenByTenBoard:
        return QStringLiteral("10x10盤の問題には対応していません");
    case TProblemFileError::OctoBoard:
        return QStringLiteral("オクト盤の問題には対応していません");
    case TProblemFileError::UnknownBoard:
        return QStringLiteral("対応していない盤の種類です");
    case TProblemFileError::UnknownGameType:
        return QStringLiteral("このゲームタイプには対応していません");
    case TProblemFileError::ReadFailed:
    case TProblemFileError::None:
        break;
    }
    return QStringLiteral("データファイルの読み込みに失敗しました");
}

} // namespace

int ParseProblemNumber(const std::string& text, int count)
{
    int number = 1;
    const char* end = text.data() + text.size();
    const char* from = text.data();
    if (from != end && *from == '+') ++from; // a sign the platform's reader takes too
    const auto [ptr, ec] = std::from_chars(from, end, number);
    if (ec != std::errc() || ptr != end || from == end) number = 1;
    return std::clamp(number, 1, std::max(count, 1));
}

TFormSol::TFormSol(TProblemPlay* play, TGameSession* session, QWidget* parent)
    : QWidget(parent), Play(play), Session(session)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setObjectName("FormSol");
    setWindowTitle(QStringLiteral("終盤問題"));
    setWindowIcon(ProgramIcon());
    QFont font(SubstituteFontFace(ProportionalFace));
    font.setPixelSize(FontHeight);
    setFont(font);
    CreateComponents();
    setFixedSize(ClientWidth, ClientHeight);
    FormCreate();
    if (Session) Session->AddListener(this);
}

// The problem file closes with DataFile.
TFormSol::~TFormSol()
{
    if (Session) Session->RemoveListener(this);
}

void TFormSol::CreateComponents()
{
    auto label = [this](QLabel*& field, const char* name, const QString& text, int y) {
        field = new QLabel(text, this);
        field->setObjectName(name);
        field->setGeometry(Left, y, FieldWidth, 16);
    };
    auto list = [this](QComboBox*& field, const char* name, int y) {
        field = new QComboBox(this);
        field->setObjectName(name);
        field->setEditable(false);
        field->setGeometry(Left, y, FieldWidth, 22);
    };
    auto button = [this](QPushButton*& field, const char* name, const QString& text, int y,
                         void (TFormSol::*handler)()) {
        field = new QPushButton(text, this);
        field->setObjectName(name);
        field->setGeometry(Left, y, FieldWidth, ButtonHeight);
        field->setAutoDefault(false);
        connect(field, &QPushButton::clicked, this, handler);
    };
    label(Label1, "Label1", QStringLiteral("空き数"), 8);
    list(CBEmpty, "CBEmpty", 26);
    label(Label2, "Label2", QStringLiteral("選択方法"), 56);
    list(CBSelect, "CBSelect", 74);
    CBSelect->addItems(
        {QStringLiteral("順次"), QStringLiteral("ランダム"), QStringLiteral("選択")});
    label(Label3, "Label3", QStringLiteral("問題番号"), 104);
    LabelNumber = new QLabel(this);
    LabelNumber->setObjectName("LabelNumber");
    LabelNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelNumber->setGeometry(Left, 120, FieldWidth, 16);
    button(BtnNew, "BtnNew", QStringLiteral("新規問題"), 146, &TFormSol::BtnNewClick);
    button(BtnStart, "BtnStart", QStringLiteral("再表示"), 180, &TFormSol::BtnStartClick);
    button(BtnAnswer, "BtnAnswer", QStringLiteral("解答"), 214, &TFormSol::BtnAnswerClick);
    button(BtnHistory, "BtnHistory", QStringLiteral("鑑賞"), 248, &TFormSol::BtnHistoryClick);
    button(BtnLoad, "BtnLoad", QStringLiteral("読込"), 290, &TFormSol::BtnLoadClick);

    // Below the buttons, shown only after a problem ended unsolved; the window grows to hold it.
    LabelResult = new QLabel(this);
    LabelResult->setObjectName("LabelResult");
    LabelResult->setWordWrap(true);
    LabelResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelResult->hide();

    OpenDialog1.Filter = QStringLiteral("問題ﾌｧｲﾙ(*.db)|*.db|全てのﾌｧｲﾙ(*.*)|*.*");
    OpenDialog1.DefaultExt = "db";
}

void TFormSol::ShowUnsolved(const QString& result)
{
    LabelResult->setText(result + QStringLiteral("\n「解答」で答えを見られます"));
    const int height = LabelResult->heightForWidth(FieldWidth);
    LabelResult->setGeometry(Left, ClientHeight, FieldWidth, height);
    setFixedSize(ClientWidth, ClientHeight + height + Left);
    LabelResult->show();
}

void TFormSol::GameReplaced()
{
    if (LabelResult->isVisible() || !LabelResult->text().isEmpty()) {
        LabelResult->clear();
        LabelResult->hide();
        setFixedSize(ClientWidth, ClientHeight);
    }
    UpdateButtons();
}

void TFormSol::FormCreate()
{
    CBSelect->setCurrentIndex(InOrder);
    AppSystem().Randomize();
    const std::string programFolder = AppSystem().ProgramFolder() + "/";
    SettingsPath =
        Play ? Play->GetIniFile() : AppSystem().Folders().UserFile(settings::SettingsFileName);
    const profile::Document ini = profile::Document::Load(SettingsPath);
    ProblemPath = settings::SolFile.Read(ini, programFolder + DefaultProblemFile);
    Empties = settings::SolEmpty.Read(ini);
    const int select = settings::SolSelect.Read(ini);
    CBSelect->setCurrentIndex(select >= InOrder && select <= ByNumber ? select : InOrder);
    UpdateButtons();
}

void TFormSol::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFormSol::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TFormSol::FormShow()
{
    if (Loaded) return;
    PlaceBesideMainWindow();
    LoadProblemFile(false);
}

void TFormSol::PlaceBesideMainWindow()
{
    if (!Play || !Play->BoardWindow()) return;
    const QRect main = Play->BoardWindow()->frameGeometry();
    const QScreen* screen = Play->BoardWindow()->screen();
    const int screenRight = screen ? screen->geometry().right() + 1 : main.right() + 1 + width();
    const int w = frameGeometry().width();
    const int besideRight = main.right() + 1;
    move(besideRight + w < screenRight ? besideRight : main.left() - w, main.top());
}

void TFormSol::FormClose()
{
    if (!Loaded) return;
    profile::Document ini = profile::Document::Load(SettingsPath);
    settings::SolFile.Write(ini, ProblemPath);
    // A file without problems leaves no number to remember; the earlier preference stays.
    if (CBEmpty->currentIndex() >= 0) settings::SolEmpty.Write(ini, CBEmpty->currentText().toInt());
    settings::SolSelect.Write(ini, CBSelect->currentIndex());
    ini.Save();
}

bool TFormSol::LoadProblemFile(bool showMessages)
{
    auto file = std::make_unique<TProblemFile>();
    const TProblemFileError error = file->Open(ProblemPath);
    if (error != TProblemFileError::None) {
        if (showMessages)
            AppDialogs().MessageBox(LoadErrorText(error), Caption, MsgIcon::Warning, MsgButtons::Ok,
                                    this);
        return false;
    }
    DataFile = std::move(file);
    CBEmpty->clear();
    for (int e : DataFile->AvailableEmpties()) CBEmpty->addItem(QString::number(e));
    CurrentProblem = -1;
    LabelNumber->clear(); // no problem of this file is shown yet
    const int preferred = CBEmpty->findText(QString::number(Empties));
    CBEmpty->setCurrentIndex(preferred >= 0 ? preferred : 0);
    Loaded = true;
    UpdateButtons();
    return true;
}

void TFormSol::NewProblem()
{
    if (!DataFile || CBEmpty->currentIndex() < 0) return;
    const int e = CBEmpty->currentText().toInt();
    const int g = e - TProblemHeader::MinEmpties;
    if (DataFile->GroupSize(e) <= 0 || DataFile->PlayableIndices(g).empty()) return;
    const std::optional<int64_t> chosen = ChooseProblem(g);
    if (!chosen || *chosen < 0) return;

    CurrentProblem = *chosen;
    DataFile->ReadProblem(CurrentProblem, Problem);
    Empties = e;
    if (Play)
        Play->SetUpProblem(DataFile->GetHeader(), Problem, Empties, DataFile->GetPlayers(),
                           DataFile->GetTournaments());
    LabelNumber->setText(
        QString::number((CurrentProblem - DataFile->GroupStart(g)) / TProblemRecord::Size + 1));
    UpdateButtons();
}

std::optional<int64_t> TFormSol::ChooseProblem(int g)
{
    const int64_t first = DataFile->GroupStart(g), end = DataFile->GroupStart(g + 1);
    const int count = DataFile->GetHeader().Counts[g];
    const bool inGroup = CurrentProblem >= first && CurrentProblem < end;
    // Bad records are stepped over: a choice that lands on one takes the next playable problem.
    switch (CBSelect->currentIndex()) {
    case InOrder:
        return DataFile->PlayableFrom(g, inGroup ? IndexInGroup(g, CurrentProblem) + 1 : 0);
    case AtRandom:
        return ChooseRandom(g);
    case ByNumber:
        if (const std::optional<int> number = AskProblemNumber(count))
            return DataFile->PlayableFrom(g, *number - 1);
        return std::nullopt;
    default:
        AppDialogs().MessageBox(QStringLiteral("選択方法が選択されていません。"), Caption,
                                MsgIcon::NoIcon, MsgButtons::Ok, this);
        return std::nullopt;
    }
}

int TFormSol::IndexInGroup(int g, int64_t offset) const
{
    return static_cast<int>((offset - DataFile->GroupStart(g)) / TProblemRecord::Size);
}

int64_t TFormSol::ChooseRandom(int g) const
{
    const std::vector<int>& playable = DataFile->PlayableIndices(g);
    const int count = static_cast<int>(playable.size());
    const int64_t first = DataFile->GroupStart(g);
    const auto offsetOf = [&](int k) {
        return first + int64_t{TProblemRecord::Size} * playable[k];
    };
    const bool inGroup = CurrentProblem >= first && CurrentProblem < DataFile->GroupStart(g + 1);
    const auto current =
        inGroup ? std::find(playable.begin(), playable.end(), IndexInGroup(g, CurrentProblem))
                : playable.end();
    if (current == playable.end()) return offsetOf(AppSystem().Random() % count);
    if (count == 1) return CurrentProblem;
    // One of the other problems, each as likely: skip over the current one.
    const int at = static_cast<int>(current - playable.begin());
    int k = AppSystem().Random() % (count - 1);
    if (k >= at) ++k;
    return offsetOf(k);
}

std::optional<int> TFormSol::AskProblemNumber(int count)
{
    const QString prompt =
        QStringLiteral("問題番号を選んでください。（1-") + QString::number(count) + ")";
    const std::optional<std::string> answer = AppDialogs().InputBox(QString(), prompt, "", this);
    if (!answer) return std::nullopt;
    return ParseProblemNumber(*answer, count);
}

void TFormSol::Redisplay()
{
    if (!DataFile || CurrentProblem < 0 || !Play) return;
    Play->SetUpProblem(DataFile->GetHeader(), Problem, Empties, DataFile->GetPlayers(),
                       DataFile->GetTournaments());
}

void TFormSol::BtnAnswerClick()
{
    if (Play) Play->ToggleAnswer();
}

void TFormSol::BtnHistoryClick()
{
    if (!DataFile || Problem.StoresPosition() || !Play) return;
    Play->ShowProblemGame(DataFile->GetHeader(), Problem, DataFile->GetPlayers(),
                          DataFile->GetTournaments());
}

void TFormSol::BtnLoadClick()
{
    FileDialogOptions options = OpenDialog1;
    options.InitialDir = FolderOfPath(ProblemPath);
    const std::optional<std::string> path = AppDialogs().OpenFile(options, this);
    if (!path) return;
    // A refused file leaves the one in use, and the path remembered for the next start, as they
    // were.
    const std::string previous = ProblemPath;
    ProblemPath = *path;
    if (!LoadProblemFile(true)) ProblemPath = previous;
}

void TFormSol::UpdateButtons()
{
    const bool answering = Session && Session->IsAnswering();
    const bool shown = Loaded && CurrentProblem >= 0;
    BtnNew->setEnabled(Loaded && !answering);
    BtnStart->setEnabled(shown && !answering);
    BtnAnswer->setEnabled(shown);
    BtnHistory->setEnabled(shown && !Problem.StoresPosition() && !answering);
    BtnLoad->setEnabled(!answering);
}
