#include "app/application.h"

#include "about/aboutbox.h"
#include "app/formboard.h"
#include "gamefile/formfileinfo.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "problems/formsolitaire.h"
#include "settings/formopt.h"

TApplication::TApplication()
{
    Board = std::make_unique<TFormBoard>(nullptr, &GameSession);
    Library = std::make_unique<TFormLib>(Board.get(), &GameSession);
    FileInfo = std::make_unique<TFormFileInfo>(Board.get());
    Options = std::make_unique<TFormOpt>(Board.get());
    SelectGame = std::make_unique<TFormSelectGame>(Library.get(), Board->GetIniFile());
    Library->SetSelectDialog(SelectGame.get());
    About = std::make_unique<TAboutBox>();
    Problems = std::make_unique<TFormSol>(Board.get(), &GameSession);
    Board->SetWindows({FileInfo.get(), Library.get(), SelectGame.get(), Problems.get(),
                       Options.get(), About.get()});
}

TApplication::~TApplication()
{
    // The main window closes the others it knows; none is left to reach a closed one.
    Board->SetWindows({});
    Problems.reset();
    About.reset();
    SelectGame.reset();
    Options.reset();
    FileInfo.reset();
    Library.reset();
    Board.reset();
}
