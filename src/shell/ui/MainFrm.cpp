/*
 * Builds the main window's menus from the MainMenuItems table, decides which entries show, and
 * runs the chosen one. The wanted state is kept by item name in flags_ and disabled_, and
 * refreshMenus combines the flags with the registered actions into what the user sees. A menu
 * click and the sign-in at start-up both go through runMenuItem, which hands values to the screens
 * through globals and then resets panel 1. The status timer is made here but left stopped until
 * the start-up has a database to ask for the time.
 */
#include "shell/ui/MainFrm.h"
#include "ui_mainfrm.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "shell/menus.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace {
MainFrm* g_main = nullptr;
}

MainFrm* MainWindow() { return g_main; }

MainFrm::MainFrm(QWidget* parent) : QMainWindow(parent), ui(new Ui::MainFrm)
{
    ui->setupUi(this);
    g_main = this;
    // The designed size is a minimum: the window opens over the whole working area of its screen.
    setWindowState(windowState() | Qt::WindowMaximized);
    QFont banner = ui->BannerLbl->font();
    banner.setPointSize(28);
    banner.setBold(true);
    ui->BannerLbl->setFont(banner);
    QFont company = ui->CompanyLbl->font();
    company.setPointSize(16);
    ui->CompanyLbl->setFont(company);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i == 0 ? 300 : 180);
        if (i == 0) statusBar()->addWidget(panels_[i], 1);
        else statusBar()->addPermanentWidget(panels_[i]);
    }
    // Writes to panels_[0], so the panels have to exist by now.
    showInstallation();
    buildMenus();
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &MainFrm::updateStatusPanels);
}

MainFrm::~MainFrm()
{
    // The check keeps the pointer of a newer window when an older one is destroyed.
    if (g_main == this) g_main = nullptr;
}

void MainFrm::showInstallation()
{
    setWindowTitle(applicationTitle());
    ui->CompanyLbl->setText(CompanyName);
    ui->InstalledLbl->setText(InstalledAt);
    panels_[0]->setText(applicationTitle());
}

QString MainFrm::applicationTitle() const
{
    return CompanyName.isEmpty() ? QStringLiteral("Kestrel") : QStringLiteral("Kestrel - ") + CompanyName;
}

void MainFrm::buildMenus()
{
    for (const MenuItemDef& d : MainMenuItems()) {
        // The table must list a menu before its children, since the parent is looked up among the
        // menus made so far. Items and separators use parentMenu unchecked and so need a known
        // parent; only a menu may stand at the top level.
        QMenu* parentMenu = d.parent.isEmpty() ? nullptr : menus_.value(d.parent);
        QAction* a = nullptr;
        if (d.kind == MenuItemDef::Menu) {
            QMenu* m = parentMenu ? parentMenu->addMenu(MenuCaption(d)) : menuBar()->addMenu(MenuCaption(d));
            m->setObjectName(d.name);
            menus_.insert(d.name, m);
            a = m->menuAction();
        } else if (d.kind == MenuItemDef::Separator) {
            a = parentMenu->addSeparator();
        } else {
            a = parentMenu->addAction(MenuCaption(d));
            const QString name = d.name;
            // Only the name is captured, so the action and the table entry are looked up afresh at
            // each click.
            connect(a, &QAction::triggered, this, [this, name] { runMenuItem(name); });
        }
        a->setObjectName(d.name);
        actions_.insert(d.name, a);
        flags_.insert(d.name, d.designVisible);
    }
    refreshMenus();
}

void MainFrm::refreshMenus()
{
    QHash<QString, bool> shown;
    const auto& items = MainMenuItems();
    // Children come after their parent: walk backwards so that a menu sees its items.
    QHash<QString, bool> hasItem;
    for (int i = items.size() - 1; i >= 0; --i) {
        const MenuItemDef& d = items.at(i);
        bool s = flags_.value(d.name);
        // An item whose screen is not registered stays hidden even when its flag is set.
        if (d.kind == MenuItemDef::Item) s = s && bool(FindMenuAction(d.name));
        else if (d.kind == MenuItemDef::Menu) s = s && hasItem.value(d.name);
        shown.insert(d.name, s);
        // Separators do not count as content. A submenu with no shown item is itself hidden and so
        // gives its parent nothing: hiding the last item can hide a whole chain of menus.
        if (s && d.kind != MenuItemDef::Separator && !d.parent.isEmpty()) hasItem[d.parent] = true;
    }
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (QAction* a = actions_.value(it.key())) {
            a->setVisible(it.value());
            // A hidden entry is left alone; disabled_ remembers the wish until the entry shows
            // again.
            if (it.value()) a->setEnabled(!disabled_.value(it.key()));
        }
}

void MainFrm::setMenuVisible(const QString& name, bool visible)
{
    // Unknown names are dropped, so flags_ holds just the names of the table.
    if (!actions_.contains(name)) return;
    flags_[name] = visible;
    refreshMenus();
}

// Returns the wanted flag, not the screen state: an item without a registered action can be true
// here and false in menuShown.
bool MainFrm::menuVisible(const QString& name) const { return flags_.value(name, false); }

bool MainFrm::menuEnabled(const QString& name) const
{
    return actions_.contains(name) && !disabled_.value(name);
}

void MainFrm::setMenuEnabled(const QString& name, bool enabled)
{
    QAction* a = actions_.value(name);
    if (!a) return;
    disabled_[name] = !enabled;
    if (a->isVisible()) a->setEnabled(enabled);
}

bool MainFrm::menuShown(const QString& name) const
{
    const QAction* a = actions_.value(name);
    return a && a->isVisible();
}

void MainFrm::retranslateMenus()
{
    for (const MenuItemDef& d : MainMenuItems()) {
        if (d.kind == MenuItemDef::Separator) continue;
        // A menu has an entry in both maps, so it is tried as a menu first and its title is set
        // there.
        if (QMenu* m = menus_.value(d.name)) m->setTitle(MenuCaption(d));
        else if (QAction* a = actions_.value(d.name)) a->setText(MenuCaption(d));
    }
}

void MainFrm::setPanel1(const QString& text) { panels_[0]->setText(text); }

QString MainFrm::panelText(int panel) const
{
    // Panels are numbered from 1 here and from 0 in the array; a number outside 1 to 3 gives an
    // empty text.
    return panel >= 1 && panel <= 3 ? panels_[panel - 1]->text() : QString();
}

void MainFrm::updateStatusPanels()
{
    panels_[1]->setText(CurrentUserID.isEmpty() ? QString() : tr("User: %1").arg(CurrentUserID));
    // Runs on every timer tick, so a failed database read must not leave the slot: the date goes
    // blank and the next tick tries again.
    try {
        const QDateTime now = ServerNow();
        panels_[2]->setText(now.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') + FormatLogTime(now));
    } catch (const DbError&) {
        panels_[2]->clear();
    }
}

void MainFrm::runMenuItem(const QString& name)
{
    const MenuAction action = FindMenuAction(name);
    if (!action) return;
    const MenuItemDef* d = FindMenuItem(name);
    if (d) {
        // The first case that applies wins: a new title is stored and shown, a panel text is shown
        // without touching ActionTitle, and otherwise the title of an earlier item may be shown
        // again.
        if (d->setsTitle) {
            ActionTitle = d->actionTitle;
            setPanel1(ActionTitle);
        } else if (!d->panelText.isEmpty()) {
            setPanel1(d->panelText);
        } else if (d->panelKeepsTitle) {
            setPanel1(ActionTitle);
        }
        // The identifiers are emptied before the screen opens, so it cannot pick up a customer or
        // loan left by an earlier one.
        if (!d->handOverText.isEmpty()) {
            HandOverText = d->handOverText;
            HandOverCustID.clear();
            HandOverLoanID.clear();
            HandOverPayID.clear();
            HandOverAppID.clear();
            DataChanged = false;
        }
        if (!d->reportFile.isEmpty()) ReportFileName = ReportFileFor(*d, ChineseLanguage);
        if (!d->setupCaption.isEmpty()) CodeTableCaption = SetupCaption(*d);
    }
    action();
    // Clears what the screen may have left in the globals. The two named items are cleaned up as
    // well, even if their table entry has no hand-over text.
    if (d && (!d->handOverText.isEmpty() || name == QLatin1String("LoanCalcMnu") || name == QLatin1String("CheckICMnu"))) {
        HandOverText.clear();
        HandOverCustID.clear();
        HandOverLoanID.clear();
        HandOverPayID.clear();
        HandOverAppID.clear();
    }
    // g_main is a file-level variable and can still be read after the window is destroyed; the
    // lines below use members and cannot run then.
    if (!g_main) return; // the window closed meanwhile
    setPanel1(applicationTitle());
    // Handled here so that a click on the item and showSignIn end the same way.
    if (name == QLatin1String("UserLoginMnu")) afterSignInWindow();
    updateStatusPanels();
}

void MainFrm::showSignIn() { runMenuItem(QStringLiteral("UserLoginMnu")); }

void MainFrm::afterSignInWindow()
{
    ShowMenusBySignIn(*this);
    updateStatusPanels();
    // An empty CurrentUserID means nobody signed in. The nested runMenuItem call has another name,
    // so it does not come back here.
    if (!CurrentUserID.isEmpty() && UserFollowUpFlag && menuEnabled(QStringLiteral("FolloUpMnu"))
        && bool(FindMenuAction(QStringLiteral("FolloUpMnu"))))
        runMenuItem(QStringLiteral("FolloUpMnu"));
}
