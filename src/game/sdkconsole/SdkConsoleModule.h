#pragma once
// The SDK test console's component types for its template. Safe to call more than once.
void RegisterSdkConsole();
