#pragma once

// Joins the avatar portrait service to the service table and its reset to
// the reset list.
void InstallAvatar();
