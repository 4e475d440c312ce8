#pragma once

// Joins the appearance catalogue and the creature roster to the service
// table, and the roster's reset to the reset list.
void InstallCreatures();
