#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>

// Root may write into a folder whatever its mode says, so a test about a folder its user cannot
// write to means nothing as root (and CI runs as root). Such a test starts with
// VELMORA_RUN_UNPRIVILEGED(): run by root, it runs this one test again in a child process as the
// user "nobody" (through setpriv, else runuser) and takes the child's verdict; run by anyone else,
// it goes on in the body. Where root cannot become another user the test is skipped, saying why.

enum class UnprivilegedRun { Here, InChild, Unavailable };

namespace unprivileged {

inline QStringList DropCommand(const passwd& user, QString& program)
{
    program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!program.isEmpty())
        return {QStringLiteral("--reuid=%1").arg(user.pw_uid),
                QStringLiteral("--regid=%1").arg(user.pw_gid), QStringLiteral("--clear-groups"),
                QStringLiteral("--")};
    program = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (!program.isEmpty())
        return {QStringLiteral("-u"), QString::fromLocal8Bit(user.pw_name), QStringLiteral("--")};
    return {};
}

// The exit codes of setpriv and runuser when the command itself could not be started.
inline bool CouldNotStart(int code)
{
    return code == 126 || code == 127;
}

} // namespace unprivileged

inline UnprivilegedRun RunTestUnprivileged(std::string& why)
{
    if (geteuid() != 0) return UnprivilegedRun::Here;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) {
        why = "no unprivileged user \"nobody\" on this machine";
        return UnprivilegedRun::Unavailable;
    }
    QString program;
    QStringList arguments = unprivileged::DropCommand(*nobody, program);
    if (program.isEmpty()) {
        why = "neither setpriv nor runuser is installed";
        return UnprivilegedRun::Unavailable;
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    arguments << QCoreApplication::applicationFilePath()
              << QString::fromStdString("--gtest_filter=" + name);

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    const bool finished = child.waitForStarted() && child.waitForFinished(120000);
    const std::string output = child.readAll().toStdString();
    if (!finished || child.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the unprivileged run did not finish:\n" << output;
        return UnprivilegedRun::InChild;
    }
    if (unprivileged::CouldNotStart(child.exitCode())) {
        why = "root could not start the test as \"nobody\": " + output;
        return UnprivilegedRun::Unavailable;
    }
    EXPECT_EQ(child.exitCode(), 0) << output;
    // A filter that matched nothing would pass without running anything.
    EXPECT_NE(output.find("[       OK ] " + name), std::string::npos) << output;
    return UnprivilegedRun::InChild;
}

#define VELMORA_RUN_UNPRIVILEGED()                                                                 \
    do {                                                                                           \
        std::string whyNot;                                                                        \
        const UnprivilegedRun where = RunTestUnprivileged(whyNot);                                 \
        if (where == UnprivilegedRun::Unavailable) {                                               \
            GTEST_SKIP() << whyNot;                                                                \
        }                                                                                          \
        if (where == UnprivilegedRun::InChild) return;                                             \
    } while (false)
