#pragma once

#include <QWidget>

class TFormLib : public QWidget {
    Q_OBJECT
public:
    explicit TFormLib(QWidget* parent = nullptr);
};

extern TFormLib* FormLib;
