#pragma once

#include "app/formboard.h"
#include "tests/platform/fakedialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Given: a main window on a fresh, empty program folder, with scripted dialogs installed before it
// is created (so any prompt not expected by the test fails it).
class MainWindowTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TFormBoard> form;
    TFormBoard* f = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VELMORA_PROGRAM_DIR", dir.path().toUtf8());
        dialogs = std::make_unique<FakeDialogs>();
        form = std::make_unique<TFormBoard>();
        f = form.get();
    }
    void TearDown() override
    {
        form.reset();
        dialogs.reset();
        qunsetenv("VELMORA_PROGRAM_DIR");
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
};
