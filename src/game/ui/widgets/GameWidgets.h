#pragma once

// Registers the game's widget component types for templates (AdaptiveCanvas, OutlineSelector, …).
void RegisterGameWidgets();
