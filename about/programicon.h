#pragma once

#include <QIcon>

// The program's icon, drawn from data/velmora.svg (built into the program) at the sizes task bars
// and window frames ask for. Every window of the program carries it.
const QIcon& ProgramIcon();
