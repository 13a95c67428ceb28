// Kestrel's own start (KestrelMain, as src/app/main.cpp runs it) with a probe that prints
// "painted" at the first paint of the sign-in window and then quits the program.
#include "app/wiring.h"
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!done_ && e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window()->inherits("UserLogin")) {
            done_ = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
private:
    bool done_ = false;
};

// Runs from QCoreApplication's constructor, inside KestrelMain.
void installProbe() { qApp->installEventFilter(new FirstPaint); }
}

int main(int argc, char** argv)
{
    qAddPreRoutine(installProbe);
    return KestrelMain(argc, argv);
}
