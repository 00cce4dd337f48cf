#pragma once

#include <QIcon>

// The pictures of the main window's tool bar, drawn in code so they show on any desktop.
enum class TToolIcon {
    NewCross,
    NewParallel,
    NewOriginal,
    ChangeBoard,
    Open,
    Save,
    ReflectDown,
    ReflectUp,
    ReflectCenter,
    GoStart,
    GoBack,
    GoForward,
    GoLast,
};

QIcon ToolIcon(TToolIcon kind);
