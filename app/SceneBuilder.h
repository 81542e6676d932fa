// Creates every object of the scene state in its fixed order; ends the process when the
// city cannot be loaded.
#pragma once

void buildScene();

// Parts of it for programs that set up the city and the vehicles their own way: the sky
// box with its faces and the help image (loads logged); the seven cameras, the last one
// added current, the third-person camera following the list's head.
void buildSky();
void addCameras();
