/*
 * Checks the sample MenuList.ini against the menu code in both directions: each entry must resolve
 * through FindMenuItem and carry both captions, and each name from GrantedMenuItems must have an
 * entry.
 */
#include "shell/menus.h"
#include "shell/profile.h"
#include "shell/ui/kestrelapp.h"
#include "users/rights.h"
#include <QSet>
#include <gtest/gtest.h>

// The shipped catalogue lists every item a grant can show, so that every one can be granted.
TEST(MenuCatalogFile, ShipsEveryGrantableItem)
{
    InitShellResources();
    QList<MenuCatalogEntry> cat;
    QString err;
    ASSERT_TRUE(ReadMenuCatalog(QString::fromLatin1(SampleFilesFolder) + QStringLiteral("/MenuList.ini"), &cat, &err))
        << err.toStdString();
    QSet<QString> names;
    for (const MenuCatalogEntry& e : cat) {
        EXPECT_FALSE(names.contains(e.controlName)) << e.controlName.toStdString();
        names.insert(e.controlName);
        EXPECT_NE(FindMenuItem(e.controlName), nullptr) << e.controlName.toStdString();
        EXPECT_FALSE(e.english.isEmpty()) << e.controlName.toStdString();
        EXPECT_FALSE(e.chinese.isEmpty()) << e.controlName.toStdString();
    }
    const QStringList granted = GrantedMenuItems();
    EXPECT_EQ(granted.size(), 114);
    for (const QString& n : granted) EXPECT_TRUE(names.contains(n)) << n.toStdString();
    // Catalogue names are unique and include each granted name, so equal sizes rule out an entry
    // that no grant can show.
    EXPECT_EQ(names.size(), granted.size());
}
