#pragma once

#include <string>

// The language of the windows. The texts in the code are Japanese, the source language; another
// language is a translation file "velmora_<code>.qm" beside the program. Qt's own dialogs follow
// with Qt's translations of the same language (none is needed for English, Qt's source language).
// The language is chosen once, before the first window is made: windows take their texts when
// they are built, so a change in the options is used from the next start.
enum class Language { Japanese = 0, English = 1 };

// The language a setting's value names; an unknown value is Japanese, the default.
Language LanguageOfSetting(int value);
int SettingOfLanguage(Language language);

// Installs the translators of language for the whole application: the program's file from
// programFolder and Qt's own from Qt's translations folder. Replaces what an earlier call
// installed. False when the program's translation file could not be loaded; the windows then
// stay Japanese.
bool UseLanguage(Language language, const std::string& programFolder);

// The language the last UseLanguage call put in place (Japanese before any).
Language CurrentLanguage();

// The file name of the readme in the current language, in the program's folder.
const char* ReadmeFileName();
