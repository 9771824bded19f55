#pragma once
// Registers the customer component with the template loader and hooks the spawning into the
// homestead's day and night. Safe to call more than once.
void RegisterNPC();
