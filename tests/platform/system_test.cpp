#include "platform/system.h"

#include <QCoreApplication>
#include <QDate>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* Variable = "VELMORA_PROGRAM_DIR";

// Restores the variable as the test found it.
class ProgramFolderVariable {
public:
    ProgramFolderVariable()
    {
        if (const char* value = std::getenv(Variable)) Saved = value;
    }
    ~ProgramFolderVariable()
    {
        if (Saved) {
            setenv(Variable, Saved->c_str(), 1);
        } else {
            unsetenv(Variable);
        }
    }

private:
    std::optional<std::string> Saved;
};

} // namespace

TEST(System, ProgramFolderIsTheExecutablesUnlessTheVariableNamesOne)
{
    ProgramFolderVariable restore;
    SystemServices system;

    unsetenv(Variable);
    EXPECT_EQ(system.ProgramFolder(), QCoreApplication::applicationDirPath().toStdString());
    setenv(Variable, "", 1);
    EXPECT_EQ(system.ProgramFolder(), QCoreApplication::applicationDirPath().toStdString());

    setenv(Variable, "/tmp/velmora-portable", 1);
    EXPECT_EQ(system.ProgramFolder(), "/tmp/velmora-portable");
    setenv(Variable, "/tmp/velmora-portable//", 1);
    EXPECT_EQ(system.ProgramFolder(), "/tmp/velmora-portable");
    setenv(Variable, "/", 1);
    EXPECT_EQ(system.ProgramFolder(), "/");
}

TEST(System, TodayIsTheLocalDate)
{
    const QDate qtToday = QDate::currentDate();
    const CalendarDate today = SystemServices().Today();
    EXPECT_EQ(today.Year, qtToday.year());
    EXPECT_EQ(today.Month, qtToday.month());
    EXPECT_EQ(today.Day, qtToday.day());
    EXPECT_EQ(today.Weekday, qtToday.dayOfWeek() % 7); // Qt counts Sunday as 7
}

TEST(System, RandomIsThePlatformsGenerator)
{
    SystemServices system;
    // The first values of the C runtime's rand() after srand(1), the state a program starts in.
    for (const int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(system.Random(), expected);

    system.SeedRandom(12345);
    const int first = system.Random();
    system.SeedRandom(12345);
    EXPECT_EQ(system.Random(), first);
    for (int i = 0; i < 1000; ++i) {
        const int value = system.Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RandomMax);
    }
}

TEST(System, TestsReplaceTheServicesAndGetTheDefaultsBack)
{
    struct FixedDay : SystemServices {
        CalendarDate Today() override { return {2001, 5, 12, 6}; }
        void Sleep(int milliseconds) override { Slept += milliseconds; }
        int Slept = 0;
    } fixed;

    SystemServices* previous = SetAppSystem(&fixed);
    EXPECT_EQ(AppSystem().Today().Year, 2001);
    EXPECT_EQ(AppSystem().Today().Weekday, 6);
    AppSystem().Sleep(350);
    AppSystem().Sleep(350);
    EXPECT_EQ(fixed.Slept, 700);
    EXPECT_EQ(SetAppSystem(previous), &fixed);
    EXPECT_NE(&AppSystem(), &fixed);
    EXPECT_EQ(AppSystem().Today().Year, QDate::currentDate().year());
}
