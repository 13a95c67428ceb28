#pragma once
// Registers the customer screen's menu items (NewCustMnu, EditCustMnu, DelCustMnu).
void RegisterCustomerMenuActions();
