#pragma once

#include <QWidget>

class TFormFileInfo : public QWidget {
    Q_OBJECT
public:
    explicit TFormFileInfo(QWidget* parent = nullptr);
};

extern TFormFileInfo* FormFileInfo;
