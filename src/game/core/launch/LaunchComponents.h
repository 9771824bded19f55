#pragma once
// Registration of the start-up chain with the template loader and the game states: the first
// scene's components ("Launcher", "Timer"), the panels of the chain and the states' entry actions.
// Call once before the first scene is instantiated.
void RegisterLaunch();
