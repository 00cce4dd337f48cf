#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest show a QString in a failure message as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
