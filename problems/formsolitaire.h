#pragma once

#include <QWidget>

class TFormSol : public QWidget {
    Q_OBJECT
public:
    explicit TFormSol(QWidget* parent = nullptr);

    // Poses the next problem on the main board.
    void NewProblem();
};

extern TFormSol* FormSol;
