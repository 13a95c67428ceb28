/*
 * Swaps the translator for Qt's own texts when the language changes. The one in use is owned by a
 * static pointer, because the application does not take ownership of it.
 */
#include "shell/ui/qtlanguage.h"
#include "core/logs.h"
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}
}

bool LoadQtTranslation(bool chinese)
{
    std::unique_ptr<QTranslator>& t = installed();
    if (t) {
        // Taken out of the application before it is deleted, also when Chinese is loaded a second
        // time.
        QCoreApplication::removeTranslator(t.get());
        t.reset();
    }
    if (!chinese) return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        WriteDayLogLine(QStringLiteral("Qt's Chinese texts not found: ") + QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("qtbase_zh_CN.qm"))));
        return false;
    }
    QCoreApplication::installTranslator(qt.get());
    t = std::move(qt);
    return true;
}
