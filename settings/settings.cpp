#include "settings/settings.h"

#include "platform/profile.h"

#include <algorithm>

namespace settings {

int IntSetting::Read(const std::string& iniFile) const
{
    return std::clamp(profile::ReadInteger(iniFile, Section, Key, Default), Min, Max);
}

bool IntSetting::Write(const std::string& iniFile, int value) const
{
    return profile::WriteText(iniFile, Section, Key, std::to_string(value));
}

bool FlagSetting::Read(const std::string& iniFile) const
{
    return profile::ReadInteger(iniFile, Section, Key, Default ? 1 : 0) != 0;
}

bool FlagSetting::Write(const std::string& iniFile, bool on) const
{
    return profile::WriteText(iniFile, Section, Key, on ? "1" : "0");
}

std::string TextSetting::Read(const std::string& iniFile, std::string_view defaultText) const
{
    return profile::ReadText(iniFile, Section, Key, defaultText);
}

bool TextSetting::Write(const std::string& iniFile, std::string_view value) const
{
    return profile::WriteText(iniFile, Section, Key, value);
}

} // namespace settings
