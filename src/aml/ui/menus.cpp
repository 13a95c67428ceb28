#include "aml/ui/menus.h"
#include "aml/amla.h"
#include "aml/ui/AMLADescFrm.h"
#include "aml/ui/AMLAFrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/openers.h"
#include <QApplication>

void RegisterAmlMenuActions()
{
    RegisterMenuAction(QStringLiteral("AMLADescMnu"), [] {
        AMLADescFrm f(QApplication::activeWindow());
        ShowModal(f);
    });
    // The STR screen has no menu entry: the loan and payment screens open it.
    RegisterStrOpener([](QWidget* parent, const StrOpening& opening) {
        AMLAFrm f(opening, parent);
        ShowModal(f);
        return f.linkedId();
    });
}
