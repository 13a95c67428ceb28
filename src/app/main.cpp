#include "shell/ui/kestrelapp.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    return RunKestrel(QApplication::arguments());
}
