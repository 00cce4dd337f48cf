#pragma once

#include "platform/profile.h"

#include <optional>
#include <string>
#include <string_view>

// Settings of the replay applet export, kept by the main window and edited in the options dialog;
// their keys and defaults come with their declarations in settings/settings.h. The integers go into
// the exported HTML exactly as held: no unit and no range belongs to them here. The three colour
// texts are carried along for the applet but neither edited nor exported.
struct TAppletData {
    int Version = 0; // 0 = applet "2.0", 1 = "3.01"
    int Mode = 0;    // 0 = automatic replay, 1 = manual replay, 2 = record display
    int SWait = 0;
    int EWait = 0;
    int PWait = 0;
    int TWait = 0;
    int FWait = 0;
    int Number = 0; // bit 0: number on the disc played last; bit 1: on the square of the next move
    std::string BDColor, BGColor, AHColor;
};

// Reads every key of the "Applet" section, each with its default when missing.
TAppletData ReadAppletData(const std::string& iniFile);
TAppletData ReadAppletData(const profile::Document& ini);

// Writes every key of the "Applet" section, the integers as decimal numbers, in the order
// Version, Mode, SWait, EWait, PWait, TWait, FWait, Number, BDColor, BGColor, AHColor. False when
// any of the writes failed; the others are still made.
bool WriteAppletData(const std::string& iniFile, const TAppletData& data);
// The same into a batch of writes, saved by the caller.
bool WriteAppletData(profile::Document& ini, const TAppletData& data);

// The options dialog's reading of a wait box: a whole decimal number with an optional sign, blanks
// around it allowed. Nothing for any other text, the empty text included, and for a number that
// an int cannot hold.
std::optional<int> ParseWholeNumber(std::string_view text);

// The two move-number choices that Number holds in its two lowest bits. The remainder keeps the
// sign of Number, so a negative Number chooses neither.
struct TMoveNumberChoice {
    bool LastMove = false;
    bool NextMove = false;
};
TMoveNumberChoice MoveNumberChoice(int number);
int NumberOfChoice(const TMoveNumberChoice& choice);
