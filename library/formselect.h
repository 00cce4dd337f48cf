#pragma once

#include <QDialog>

class TFormSelectGame : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectGame(QWidget* parent = nullptr);
};

extern TFormSelectGame* FormSelectGame;
