#pragma once

// The application's identity: its name keeps the user's data folder apart from other
// programs'. No display name is set, so that no box or dialog gets the program's name
// added to its caption.
void ConfigureApplication();
