#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <memory>

namespace {

struct Translators {
    std::unique_ptr<QTranslator> Program;
    std::unique_ptr<QTranslator> Qt;
    Language Current = Language::Japanese;
};

Translators& Installed()
{
    static Translators t;
    return t;
}

void Remove(std::unique_ptr<QTranslator>& translator)
{
    if (!translator) return;
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

std::unique_ptr<QTranslator> Loaded(const QString& name, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

Language LanguageOfSetting(int value)
{
    return value == SettingOfLanguage(Language::English) ? Language::English : Language::Japanese;
}

int SettingOfLanguage(Language language)
{
    return static_cast<int>(language);
}

bool UseLanguage(Language language, const std::string& programFolder)
{
    Translators& t = Installed();
    Remove(t.Program);
    Remove(t.Qt);
    t.Current = Language::Japanese;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::Japanese) {
        // Qt's file and colour dialogs, which speak English by themselves.
        t.Qt = Loaded(QStringLiteral("qtbase_ja"), qtFolder);
        return true;
    }
    t.Program = Loaded(QStringLiteral("velmora_en"), QString::fromStdString(programFolder));
    if (!t.Program) {
        t.Qt = Loaded(QStringLiteral("qtbase_ja"), qtFolder);
        return false;
    }
    t.Current = language;
    return true;
}

Language CurrentLanguage()
{
    return Installed().Current;
}

const char* ReadmeFileName()
{
    return CurrentLanguage() == Language::English ? "readme_en.txt" : "readme.txt";
}
