#pragma once

// Joins the advertising service to the locator's creation table. Called once
// by the composition root.
void InstallAds();
