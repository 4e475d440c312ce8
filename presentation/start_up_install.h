#pragma once

// Joins the root's start-up steps that start the game: the scene changer
// attaches (8), the music player is enabled when the root has one (9), and
// the first scene is requested (10, 11). Called once by the composition root.
void InstallStartUp();
