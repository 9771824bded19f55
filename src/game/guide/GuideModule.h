#pragma once
// Registers the tutorial with the game: its panel and overlay types for templates, and the
// start-up and homestead hooks (GameHooks) that reach it without linking it.
void RegisterGuide();
