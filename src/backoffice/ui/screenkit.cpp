#include "backoffice/ui/screenkit.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "users/ui/frmUserSignIn.h"
#include <QAbstractItemView>
#include <QApplication>

QString BoText(const char* en, const char* zh)
{
    return ChineseLanguage ? QString::fromUtf8(zh) : QString::fromUtf8(en);
}

bool BoCoSignEdit(QWidget* parent, const QString& record)
{
    SupervisorApproved = false;
    frmUserSignIn sign(parent);
    ShowModal(sign);
    if (SupervisorApproved) return true;
    MsgBox(ChineseLanguage ? CurrentUserID + QStringLiteral(" 用户不可更改或删除资料")
                           : QStringLiteral("User ") + CurrentUserID + QStringLiteral(" Level not allow to edit or delete ") + record,
           MsgCritical, ActionTitle);
    return false;
}

bool BoCommitCellEditor(QAbstractItemView* grid)
{
    // An open editor holds the focus inside the grid.
    const QWidget* editor = QApplication::focusWidget();
    if (!grid || !editor || editor == grid || !grid->isAncestorOf(editor)) return true;
    const int shown = MessagesShown();
    // The editor commits what it holds as it loses the focus to its grid.
    grid->setFocus(Qt::OtherFocusReason);
    return MessagesShown() == shown;
}
