#include "aml/ui/menus.h"
#include "aml/amla.h"
#include "aml/ui/AMLADescFrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include <QApplication>

void RegisterAmlMenuActions()
{
    RegisterMenuAction(QStringLiteral("AMLADescMnu"), [] {
        AMLADescFrm f(QApplication::activeWindow());
        ShowModal(f);
    });
}
