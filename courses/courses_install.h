#pragma once

// Joins the course service to the locator's creation table and reset list,
// and names the physics layer the ride's ground check casts against. Called
// once by the composition root.
void InstallCourses();
