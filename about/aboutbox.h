#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The version dialog.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QPushButton* OKButton = nullptr;
};

// Opens "readme.txt" beside the program with the desktop's default action; the outcome is not
// checked.
void OpenHelp();
