#pragma once

// The main window and the problem window on a fresh program folder, with scripted dialogs and a
// system whose pauses a test controls.

#include "app/formboard.h"
#include "endgame/endgame.h"
#include "engine/gameboard.h"
#include "platform/system.h"
#include "problems/formsolitaire.h"
#include "problems/problemfile.h"
#include "tests/platform/fakedialogs.h"
#include "tests/problems/problem_fixtures.h"
#include "tests/support/boardviewprobe.h"
#include "tests/support/children.h"
#include "tests/support/run_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// Pauses that cost no time, or, with the gate closed, last until the test grants them: the
// answer's worker then plays exactly the moves granted. Random numbers come from a script.
class TScriptedSystem : public SystemServices {
public:
    void Sleep(int ms) override
    {
        Slept += ms;
        std::unique_lock<std::mutex> hold(Lock);
        Changed.wait(hold, [&] { return Open || Budget >= ms; });
        if (!Open) Budget -= ms;
    }
    void Randomize() override {}
    int Random() override
    {
        if (Randoms.empty()) return 0;
        const int v = Randoms.front();
        Randoms.pop_front();
        return v;
    }
    // From now on only granted pauses pass.
    void CloseGate()
    {
        std::lock_guard<std::mutex> hold(Lock);
        Open = false;
        Budget = 0;
    }
    void GrantMoves(int moves)
    {
        std::lock_guard<std::mutex> hold(Lock);
        Budget += moves * TAnswerWorker::PauseMs;
        Changed.notify_all();
    }
    void OpenGate()
    {
        std::lock_guard<std::mutex> hold(Lock);
        Open = true;
        Changed.notify_all();
    }

    std::atomic<int> Slept{0};
    std::deque<int> Randoms;

private:
    std::mutex Lock;
    std::condition_variable Changed;
    bool Open = true;
    int Budget = 0;
};

class ProblemWindowsTest : public testing::Test {
protected:
    QTemporaryDir dir;
    TScriptedSystem system;
    SystemServices* previousSystem = nullptr;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TFormBoard> board;
    std::unique_ptr<TFormSol> sol;
    TFormBoard* f = nullptr;

    void SetUp() override
    {
        qputenv("VELMORA_PROGRAM_DIR", dir.path().toUtf8());
        previousSystem = SetAppSystem(&system);
        endgame::SetDiagnosticOutput(nullptr);
        dialogs = std::make_unique<FakeDialogs>();
    }
    void TearDown() override
    {
        system.OpenGate(); // a worker waiting in a pause may end
        if (board) board->SetWindows({});
        sol.reset();
        board.reset();
        dialogs.reset();
        SetAppSystem(previousSystem);
        qunsetenv("VELMORA_PROGRAM_DIR");
    }

    // The windows in the program's order of creation (the others play no part here).
    void CreateWindows()
    {
        board = std::make_unique<TFormBoard>();
        f = board.get();
        sol = std::make_unique<TFormSol>(f, &f->GetSession());
        board->SetWindows({.Problems = sol.get()});
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    std::string ProblemFile() const { return Path("vprob.db"); }
    void WriteProblems(const TProblemSet& set, const std::string& path)
    {
        ASSERT_TRUE(WriteProblemFile(path, set));
    }
    // Writes the default problem file and loads it in the problem window, opening the windows
    // first if need be.
    void OpenWith(const TProblemSet& set)
    {
        WriteProblems(set, ProblemFile());
        if (!board) CreateWindows();
        ASSERT_TRUE(sol->LoadProblemFile(true));
    }

    TGameBoard& E() { return f->GetEngine(); }
    void ClickSquare(int square)
    {
        const int w = E().GetWidth();
        QTest::mouseClick(Child<TBoardView>(f, "ImageGameBoard"), Qt::LeftButton, {},
                          QPoint(28 + (square % w) * 28 + 14, 28 + (square / w) * 28 + 14));
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < Child<QListWidget>(f, "ListMoves")->count(); ++i)
            lines << Child<QListWidget>(f, "ListMoves")->item(i)->text();
        return lines;
    }
    bool AnswerEnds()
    {
        return RunUntil([&] { return !f->IsAnswering(); });
    }
};
