#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// A window's widget, action or menu found by its component name (its objectName), as a test
// reaches every part of a window; a missing one fails the test.
template <typename T> T* Child(const QObject* window, const char* name)
{
    T* child = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!child) ADD_FAILURE() << "no child named " << name;
    return child;
}
