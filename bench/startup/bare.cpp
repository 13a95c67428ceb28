// A bare Qt widgets program shaped like Kestrel's start: a main window with a menu bar,
// a banner and a status bar, then a modal sign-in dialog (two labels, a user box, a
// password box, two buttons). Prints "painted" at the dialog's first paint and quits.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!done_ && e->type() == QEvent::Paint && o->isWidgetType()
            && static_cast<QWidget*>(o)->window()->objectName() == QLatin1String("SignIn")) {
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
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Bare"));
    for (const char* m : {"&System", "&Customer", "&Loan", "&Payment", "&Reports", "&Utilities", "&About"}) {
        QMenu* menu = main.menuBar()->addMenu(QString::fromLatin1(m));
        for (int i = 0; i < 8; ++i) menu->addAction(QStringLiteral("Item %1").arg(i + 1));
    }
    auto* banner = new QLabel(QStringLiteral("Bare"), &main);
    banner->setAlignment(Qt::AlignCenter);
    main.setCentralWidget(banner);
    for (int i = 0; i < 3; ++i) main.statusBar()->addWidget(new QLabel(QStringLiteral("Panel %1").arg(i + 1), &main), i == 0);
    main.resize(800, 600);
    main.show();
    QTimer::singleShot(0, &main, [&main] {
        QDialog d(&main);
        d.setObjectName(QStringLiteral("SignIn"));
        d.setWindowTitle(QStringLiteral("Sign In"));
        auto* box = new QVBoxLayout(&d);
        box->addWidget(new QLabel(QStringLiteral("Please sign in"), &d));
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("User ID"), new QLineEdit(&d));
        auto* password = new QLineEdit(&d);
        password->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("Password"), password);
        box->addLayout(form);
        box->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d));
        d.exec();
    });
    return app.exec();
}
