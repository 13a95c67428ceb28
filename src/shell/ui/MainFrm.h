#pragma once
#include "core/menus.h"
#include <QHash>
#include <QMainWindow>
#include <memory>
namespace Ui { class MainFrm; }
class QAction;
class QLabel;
class QMenu;
class QTimer;

// The main window: menus, status bar (action, user, server date) and banner.
class MainFrm : public QMainWindow, public MenuState {
    Q_OBJECT
public:
    explicit MainFrm(QWidget* parent = nullptr);
    ~MainFrm() override;

    // MenuState: the visibility flags the sign-in rules set. An item is shown when its flag
    // is set and its screen is there (a registered action); a menu when it shows an item.
    void setMenuVisible(const QString& name, bool visible) override;
    bool menuVisible(const QString& name) const override;
    bool menuEnabled(const QString& name) const override;
    void setMenuEnabled(const QString& name, bool enabled);
    // What the window actually shows.
    bool menuShown(const QString& name) const;
    QAction* menuAction(const QString& name) const { return actions_.value(name); }
    void refreshMenus();

    void retranslateMenus(); // the menu captions in the language set
    // Title, banner texts and panel 1 from the installation values.
    void showInstallation();
    // Runs a menu item as a click does: title, hand-over values, the action, clean-up.
    void runMenuItem(const QString& name);
    // The sign-in screen, then the menus of the sign-in state and the follow-up screen.
    void showSignIn();
    void afterSignInWindow();
    // Status bar: panel 1 text, and the user and server-date panels.
    void setPanel1(const QString& text);
    QString panelText(int panel) const;
    void updateStatusPanels();
    QString applicationTitle() const;
    QTimer* statusTimer() const { return timer_; }

private:
    void buildMenus();
    std::unique_ptr<Ui::MainFrm> ui;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, bool> flags_;
    QHash<QString, bool> disabled_;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    QTimer* timer_ = nullptr;
};

// The main window of the run (null before it is made).
MainFrm* MainWindow();
