/*
 * Binds menu items to the windows they open modally. Each action sets the globals first and builds
 * the window after, because SetupFrm reads ActionTitle and CodeTableCaption in its constructor.
 */
#include "lookup/ui/menus.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/openers.h"
#include "lookup/codetables.h"
#include "lookup/ui/CompCodeFrm.h"
#include "lookup/ui/CompProfileFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "lookup/ui/SetupFrm.h"

void RegisterLookupMenuActions()
{
    for (const CodeTableKind& k : CodeTableKinds()) {
        // The action keeps its own copy of the kind's word and looks the kind up when chosen, so
        // it holds no reference to the loop variable.
        const QString kind = k.kind;
        RegisterMenuAction(k.menu, [kind] {
            const CodeTableKind* found = FindCodeTableKind(kind);
            ActionTitle = kind;
            CodeTableCaption = CodeTableCaptionFor(*found);
            SetupFrm f;
            ShowModal(f);
        });
    }
    // The lookup window for the screens that cannot include it.
    RegisterLookupOpener([](QWidget* parent, const LookupAsk& ask) {
        return PickFromLookup(parent, LookupRequest{ask.mode, ask.param1, ask.param2});
    });
    RegisterMenuAction(QStringLiteral("CompanyCodeMnu"), [] {
        ActionTitle = QString::fromLatin1(QT_TRANSLATE_NOOP("CompCodeFrm", "Company Code Setup"));
        CompCodeFrm f;
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("CompPro"), [] {
        ActionTitle = QString::fromLatin1(QT_TRANSLATE_NOOP("CompProfileFrm", "Vendor Information"));
        CompProfileFrm f;
        ShowModal(f);
    });
}
