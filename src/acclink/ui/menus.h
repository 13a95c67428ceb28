#pragma once
// Menu items of the accounting link: "Acc Link Setup" and "AutoCount Linked".
void RegisterAccLinkMenuActions();
