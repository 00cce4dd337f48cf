#pragma once

#include "settings/appletsettings.h"

#include <cstdint>
#include <string>
#include <vector>

// What the options dialog reads and sets: the main window's options, the name lists of its
// header boxes and the settings file they are kept in.
class TOptionsTarget {
public:
    virtual ~TOptionsTarget() = default;
    virtual const std::string& GetIniFile() const = 0;
    virtual const TAppletData& GetAppletData() const = 0;
    virtual void SetAppletData(const TAppletData& data) = 0;
    virtual int32_t GetBoardColour() const = 0;
    // Sets the board colour and draws the board panels again in it.
    virtual void ChangeBoardColor(int32_t colour) = 0;
    virtual bool GetGuide() const = 0;
    virtual void SetGuideOption(bool on) = 0;
    virtual bool GetAutoSave() const = 0;
    virtual void SetAutoSave(bool on) = 0;
    virtual int GetAnalysisEmpties() const = 0;
    virtual void SetAnalysisEmpties(int empties) = 0;
    virtual int GetAnalysisEmpties10() const = 0;
    virtual void SetAnalysisEmpties10(int empties) = 0;
    // The midgame estimates' depth, and the loss from which the review calls a move a mistake.
    virtual int GetAnalysisDepth() const = 0;
    virtual void SetAnalysisDepth(int depth) = 0;
    virtual int GetMistakeLoss() const = 0;
    virtual void SetMistakeLoss(int loss) = 0;
    // Shift-JIS names.
    virtual std::vector<std::string> GetPlayerList() const = 0;
    virtual void SetPlayerList(const std::vector<std::string>& names) = 0;
    virtual std::vector<std::string> GetPlaceList() const = 0;
    virtual void SetPlaceList(const std::vector<std::string>& names) = 0;
};
