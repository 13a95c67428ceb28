/*
 * Loads the camera module on first use and opens a feed from it. The static in loadModule runs the
 * folder search once per process, so its outcome, good or bad, holds until the program ends. After
 * a failure, later calls get the same kept text without another search.
 */
#include "identity/ui/camerafeed.h"
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {
OpenCameraFn loadModule(QString* error)
{
    static QString why;
    static const OpenCameraFn open = [] {
        // Beside the program, else where the build put it.
        QStringList failures;
        for (const QString& folder : {QCoreApplication::applicationDirPath(), QStringLiteral(KESTREL_MODULE_DIR)}) {
            QLibrary lib(QDir(folder).filePath(QStringLiteral("kestrel_camera")));
            if (!lib.load()) {
                failures << lib.errorString();
                continue;
            }
            // The QLibrary destructor does not unload the module, so the function pointer stays
            // valid after lib goes.
            if (auto fn = reinterpret_cast<OpenCameraFn>(lib.resolve(kOpenCameraSymbol))) return fn;
            failures << lib.errorString();
        }
        why = QStringLiteral("The camera module cannot be loaded: ") + failures.join(QStringLiteral("; "));
        return OpenCameraFn(nullptr);
    }();
    if (!open && error) *error = why;
    return open;
}
}

std::unique_ptr<CameraFeed> OpenFirstCamera(QStringList* names, QString* error)
{
    if (names) names->clear();
    const OpenCameraFn open = loadModule(error);
    if (!open) return nullptr;
    QStringList found;
    std::unique_ptr<CameraFeed> feed(open(&found));
    if (names) *names = found;
    return feed;
}
