#pragma once

#include <QDialog>

class TFormOpt : public QDialog {
    Q_OBJECT
public:
    explicit TFormOpt(QWidget* parent = nullptr);
};

extern TFormOpt* FormOpt;
