/*
 * Switches the program's texts between English and Chinese by installing Qt translators in the
 * application, and keeps them in one static list so that the next switch can take them out before
 * loading others.
 */
#include "core/language.h"
#include "core/globals.h"
#include "core/logs.h"
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> t;
    return t;
}

bool install(const QString& name, const QString& folder)
{
    auto t = std::make_unique<QTranslator>();
    if (!t->load(name, folder)) {
        WriteDayLogLine(QStringLiteral("Chinese texts not found: ") +
                        QDir::toNativeSeparators(QDir(folder).filePath(name + QStringLiteral(".qm"))));
        return false;
    }
    // Qt keeps just the pointer, so the list has to own the translator for as long as it is
    // installed.
    QCoreApplication::installTranslator(t.get());
    installed().push_back(std::move(t));
    return true;
}
}

bool SetLanguage(bool chinese)
{
    ChineseLanguage = chinese;
    for (auto& t : installed()) QCoreApplication::removeTranslator(t.get());
    installed().clear();
    if (!chinese) return true;
    // Both are tried before the results are joined, so one that loads stays installed even when
    // the other makes the result false.
    const bool own = install(QStringLiteral("kestrel_zh_CN"), QStringLiteral(":/i18n"));
    const bool qt = install(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return own && qt;
}

QStringList TranslatedTexts(const char* context, std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts) out << QCoreApplication::translate(context, t);
    return out;
}
