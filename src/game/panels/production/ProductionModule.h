#pragma once
// Registers the planting and order panels, their list cells and the customers with the template
// loader and the panel manager. Safe to call more than once.
void RegisterProduction();
