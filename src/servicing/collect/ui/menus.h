/*
 * Declares the call that registers the collection screens' menu actions.
 */
#pragma once
void RegisterServicingCollectMenuActions();
