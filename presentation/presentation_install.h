#pragma once

// Joins the presentation services to the locator's creation table. Called
// once by the composition root.
void InstallPresentation();
