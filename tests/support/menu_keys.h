#pragma once

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <map>

// Every menu under the window whose items share an access key: "menu: key (item, item)". Two
// items with one key make Alt+menu key only move between them instead of choosing one.
inline QStringList SharedAccessKeys(const QWidget& window)
{
    static const QRegularExpression key("\\(&(.)\\)");
    QStringList shared;
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        std::map<QChar, QStringList> items;
        for (const QAction* a : menu->actions()) {
            const QRegularExpressionMatch m = key.match(a->text());
            if (a->isVisible() && m.hasMatch()) items[m.captured(1).at(0).toUpper()] << a->text();
        }
        for (const auto& [letter, texts] : items)
            if (texts.size() > 1)
                shared << QStringLiteral("%1: %2 (%3)")
                              .arg(menu->title(), letter, texts.join(QStringLiteral(", ")));
    }
    return shared;
}
