#pragma once

// Joins the game-state services and start-up steps to the locator's table
// and to the root's start-up. Called once by the composition root.
void InstallGameState();
