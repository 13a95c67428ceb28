#pragma once
#include "core/globals.h"
// The main window's menu items: names, places, captions and what a click hands over; the
// visibility flags that sign-in and sign-out set, and the sets of items that grants show.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct MenuItemDef {
    enum Kind { Menu, Item, Separator };
    QString name;
    QString parent;              // empty for a top-level menu
    Kind kind = Item;
    QString caption;             // English, with its accelerator (MenuCaption translates it)
    bool designVisible = true;
    bool setsTitle = false;      // sets ActionTitle before the screen opens
    QString actionTitle;
    QString panelText;           // status-bar text when no ActionTitle is set
    bool panelKeepsTitle = false; // sets no ActionTitle; panel 1 shows the last one set
    QString handOverText;        // mode word for a record screen
    QString reportFile;          // report window: ReportFileName
    bool reportHasChinese = false; // the Chinese layout is the name with "C" before ".rpt"
    QString setupCaption;        // code-table entries: CodeTableCaption, English (SetupCaption translates it)
};

// Every item in menu order (a parent before its children).
const QList<MenuItemDef>& MainMenuItems();
const MenuItemDef* FindMenuItem(const QString& name);
// The top-level menus shown while somebody is signed in.
QStringList SignedInTopMenus();
// The top-level menu shown while nobody is signed in.
inline const QString SignedOutTopMenu = QStringLiteral("System2Mnu");
// The items only the built-in administrator's set shows; sign-out hides them again.
QStringList AdminOnlyMenus();

// The caption of an item in the language set, keeping its Alt+letter ("&System", "系统(&S)").
QString MenuCaption(const MenuItemDef& d);
// The CodeTableCaption of a code-table entry in the language set.
QString SetupCaption(const MenuItemDef& d);
// The report file of an item for the language: "X.rpt" or its Chinese layout "XC.rpt".
QString ReportFileFor(const MenuItemDef& d, bool chinese);


// Visibility and enabled flags of the menu items, by control name.
class MenuState {
public:
    virtual ~MenuState() = default;
    virtual void setMenuVisible(const QString& name, bool visible) = 0;
    virtual bool menuVisible(const QString& name) const = 0;
    virtual bool menuEnabled(const QString& name) const { Q_UNUSED(name); return true; }
};

// Flags in memory, starting from the design visibility (rules and tests).
class MenuFlags : public MenuState {
public:
    MenuFlags();
    void setMenuVisible(const QString& name, bool visible) override { visible_[name] = visible; }
    bool menuVisible(const QString& name) const override { return visible_.value(name, false); }
private:
    QHash<QString, bool> visible_;
};

// The built-in administrator's fixed set, in the order it is shown.
QStringList AllMenusSet();
// The items that a user's UserAccess grants show.
QStringList GrantedMenuItems();
// The items that a sign-in shows by a rule (AML/CFT, settings, files, maintenance user).
QStringList RuleMenuItems();
// Makes every item of the fixed set visible; hides nothing.
void ShowAllMenus(MenuState& m);
// Puts every item that a sign-in sets (the fixed set, the granted and the rule-based
// items) back to its visibility at start-up.
void ResetSignInMenus(MenuState& m);
