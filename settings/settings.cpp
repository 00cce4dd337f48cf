#include "settings/settings.h"

#include <algorithm>

namespace settings {

namespace {

// One write that reaches the disk before the call returns.
template <class Setting, class Value>
bool WriteNow(const Setting& setting, const std::string& iniFile, const Value& value)
{
    profile::Document ini = profile::Document::Load(iniFile);
    return setting.Write(ini, value) && ini.Save();
}

} // namespace

int IntSetting::Read(const profile::Document& ini) const
{
    return std::clamp(ini.ReadInteger(Section, Key, Default), Min, Max);
}

bool IntSetting::Write(profile::Document& ini, int value) const
{
    return ini.WriteText(Section, Key, std::to_string(value));
}

int IntSetting::Read(const std::string& iniFile) const
{
    return Read(profile::Document::Load(iniFile));
}

bool IntSetting::Write(const std::string& iniFile, int value) const
{
    return WriteNow(*this, iniFile, value);
}

bool FlagSetting::Read(const profile::Document& ini) const
{
    return ini.ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

bool FlagSetting::Write(profile::Document& ini, bool on) const
{
    return ini.WriteText(Section, Key, on ? "1" : "0");
}

bool FlagSetting::Read(const std::string& iniFile) const
{
    return Read(profile::Document::Load(iniFile));
}

bool FlagSetting::Write(const std::string& iniFile, bool on) const
{
    return WriteNow(*this, iniFile, on);
}

std::string TextSetting::Read(const profile::Document& ini, std::string_view defaultText) const
{
    return ini.ReadText(Section, Key, defaultText);
}

bool TextSetting::Write(profile::Document& ini, std::string_view value) const
{
    return ini.WriteText(Section, Key, value);
}

std::string TextSetting::Read(const std::string& iniFile, std::string_view defaultText) const
{
    return Read(profile::Document::Load(iniFile), defaultText);
}

bool TextSetting::Write(const std::string& iniFile, std::string_view value) const
{
    return WriteNow(*this, iniFile, value);
}

} // namespace settings
