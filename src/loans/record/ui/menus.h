#pragma once
// The loan screen's menu items, and "NewLoanFrm" for the screens that open it with their
// own hand-over values.
void RegisterLoanMenuActions();
