#pragma once
// Registers the homestead's world and main panel with the template loader, the panel manager and
// the start-up chain. Safe to call more than once.
void RegisterHomestead();
