#pragma once
// Registers the menu items that open the SMS screen and the SMS template screen.
void RegisterSmsMenuActions();
