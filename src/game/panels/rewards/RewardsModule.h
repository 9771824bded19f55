#pragma once
// Registers the daily reward panels (clock-in, quests, wish gift, piggy bank, surprise, offline
// reward) and their list cells with the template loader and the panel manager. Safe to call more
// than once.
void RegisterRewards();
